#!/usr/bin/env bash
# The web build's image libraries (zlib, libspng, libjpeg-turbo for wasm):
# scripts/build-cross-libs builds them, as it does for every cross target.
#
#   web/build-libs.sh CACHE-DIR       (installs into CACHE-DIR/prefix)
set -euo pipefail
exec "$(dirname "$0")/../scripts/build-cross-libs" web "$1"

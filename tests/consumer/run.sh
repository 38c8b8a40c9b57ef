#!/usr/bin/env bash
# Installs the built tree into a scratch prefix and checks the consumer
# project against it (check.sh: find_package and pkg-config, no
# LD_LIBRARY_PATH).
#
# Usage: run.sh <build dir> <source dir of the consumer>
set -euo pipefail
build_dir=$1
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build_dir" --prefix "$work/prefix" >/dev/null
"$source_dir/check.sh" "$work/prefix"

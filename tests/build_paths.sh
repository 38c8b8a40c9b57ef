#!/usr/bin/env bash
# A shipped binary holds no path of the machine that built it: neither the
# source tree (diagnostics name src/..., debug information names files
# from the project's root) nor the build tree. Each binary is read as
# strings would show it.
#
#   tests/build_paths.sh SOURCE_DIR BUILD_DIR BINARY...
set -euo pipefail
source_dir=$1
build_dir=$2
shift 2
status=0
for binary in "$@"; do
  found=$(strings -a "$binary" | grep -F -e "$source_dir" -e "$build_dir" | sort -u || true)
  if [ -n "$found" ]; then
    echo "$binary holds paths of the build machine:"
    echo "$found" | head -20
    status=1
  else
    echo "$(basename "$binary"): no path of the source or build tree"
  fi
done
exit $status

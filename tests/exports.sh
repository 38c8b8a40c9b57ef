#!/usr/bin/env bash
# libKrondel.so (or Krondel.dll) exports exactly the names its public
# headers declare with KR_API (functions KR..., variables gKR...), nothing
# more and nothing less. OBJDUMP names the objdump that reads a DLL.
set -euo pipefail
library=$1
include_dir=$2
declared=$(cat "$include_dir"/*.h | tr '\n' ' ' | tr ';' '\n' |
  grep -E '(^|[^A-Za-z_])KR_API[^A-Za-z_]' |
  sed -E 's/.*KR_API[[:space:]]//; s/\(.*//; s/\[.*//' | grep -oE '\bg?KR[A-Za-z0-9_]+\s*$' |
  tr -d ' ' | sort -u)
case "$library" in
  *.dll)
    # The PE export table's name list, as objdump prints it.
    objdump=${OBJDUMP:-objdump}
    exported=$("$objdump" -p "$library" |
      sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' |
      sed -nE 's/^[[:space:]]*\[ *[0-9]+\] (.*)$/\1/p' | sort -u) ;;
  *)
    exported=$(nm -D --defined-only "$library" | awk '{print $3}' | sort -u) ;;
esac
if [ "$declared" != "$exported" ]; then
  echo "declared but not exported:"
  comm -23 <(echo "$declared") <(echo "$exported")
  echo "exported but not declared:"
  comm -13 <(echo "$declared") <(echo "$exported")
  exit 1
fi
echo "$(echo "$exported" | wc -l) exported names, all declared"

#!/usr/bin/env bash
# Names that are one function share one address in Krondel.dll's export
# table too: KRSysReset and KRFrameRateControllerReset; KRMathInit,
# KRGfxUpdate and KRGfxCone (the empty operation).
# Usage: shared_addresses.sh <objdump> <Krondel.dll>
set -euo pipefail
table=$("$1" -p "$2")
names=$(echo "$table" | sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p')
addresses=$(echo "$table" | sed -n '/^Export Address Table -- Ordinal Base/,/^$/p')

# The export address of a name: its slot in the name table indexes the
# address table.
address() {
  local slot
  slot=$(echo "$names" | sed -nE "s/^[[:space:]]*\[ *([0-9]+)\] $1\$/\1/p")
  [ -n "$slot" ] || { echo "FAIL: $1 is not exported" >&2; exit 1; }
  echo "$addresses" | sed -nE "s/^[[:space:]]*\[ *$slot\] \+base\[ *[0-9]+\] ([0-9a-f]+) Export RVA$/\1/p"
}

same() {
  local first second
  first=$(address "$1")
  second=$(address "$2")
  [ -n "$first" ] && [ "$first" = "$second" ] ||
    { echo "FAIL: $1 at ${first:-?}, $2 at ${second:-?}"; exit 1; }
}
same KRSysReset KRFrameRateControllerReset
same KRGfxUpdate KRMathInit
same KRGfxCone KRMathInit
# And no two other names share one.
[ "$(echo "$addresses" | grep -c 'Export RVA')" -eq \
  "$(($(echo "$addresses" | grep 'Export RVA' | awk '{print $(NF-2)}' | sort -u | wc -l) + 3))" ] ||
  { echo "FAIL: other exports share an address"; exit 1; }
echo "shared addresses hold in the export table"

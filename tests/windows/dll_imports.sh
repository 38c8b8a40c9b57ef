#!/usr/bin/env bash
# Krondel.dll needs exactly the DLLs every Windows from 7 on has: no DirectX
# runtime (D3DX is Krondel's own, over d3d9) and no compiler runtime
# (libgcc, libstdc++ and winpthread are linked in), so a game ships
# Krondel.dll alone and its players install nothing.
# Usage: dll_imports.sh <objdump> <Krondel.dll>
set -euo pipefail
expected="d3d9.dll dinput8.dll gdi32.dll kernel32.dll msvcrt.dll user32.dll"
imports=$("$1" -p "$2" | sed -nE 's/^[[:space:]]*DLL Name: (.*)$/\1/p' |
          tr 'A-Z' 'a-z' | sort -u | tr '\n' ' ' | sed 's/ $//')
if [ "$imports" != "$expected" ]; then
  echo "FAIL: Krondel.dll imports: $imports"
  echo "      expected exactly:   $expected"
  exit 1
fi
echo "imports: $imports"

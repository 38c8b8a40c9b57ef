#!/usr/bin/env bash
# Krondel.dll needs only Windows' own DLLs and the DirectX runtime's
# d3dx9_43.dll: the compiler's runtime (libgcc, libstdc++, winpthread) is
# linked in, so a game ships Krondel.dll alone.
# Usage: dll_imports.sh <objdump> <Krondel.dll>
set -euo pipefail
allowed=" d3d9.dll d3dx9_43.dll dinput8.dll gdi32.dll kernel32.dll msvcrt.dll user32.dll "
imports=$("$1" -p "$2" | sed -nE 's/^[[:space:]]*DLL Name: (.*)$/\1/p' | tr 'A-Z' 'a-z')
for dll in $imports; do
  case "$allowed" in
    *" $dll "*) ;;
    *) echo "FAIL: Krondel.dll needs $dll"; exit 1 ;;
  esac
done
echo "imports:" $imports

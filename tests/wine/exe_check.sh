#!/usr/bin/env bash
# pisica.exe needs nothing installed: it is a console program (so that a failed start can say so) whose
# imports are Windows' own DLLs only — no libstdc++, libgcc or winpthread DLL beside it.
# Usage: exe_check.sh PISICA_EXE
set -uo pipefail
exe=$1
objdump=x86_64-w64-mingw32-objdump
command -v $objdump >/dev/null || { echo "FAIL: no $objdump: run 'bash scripts/deps.sh windows'"; exit 1; }
[ -f "$exe" ] || { echo "FAIL: no $exe: build it with 'make windows'"; exit 1; }
headers=$($objdump -p "$exe") || { echo "FAIL: $objdump cannot read $exe"; exit 1; }

status=0
subsystem=$(awk '$1 == "Subsystem" {print $2}' <<<"$headers")
if [ "$subsystem" = 00000003 ]; then
    echo "subsystem: Windows CUI (console)"
else
    echo "FAIL: subsystem $subsystem, not 00000003 (Windows CUI, console)"
    status=1
fi

dlls=$(awk '/DLL Name:/ {print $3}' <<<"$headers")
[ -n "$dlls" ] || { echo "FAIL: no imports found"; exit 1; }
for dll in $dlls; do
    case ${dll,,} in
        kernel32.dll | user32.dll | gdi32.dll | msvcrt.dll) echo "imports $dll: part of Windows" ;;
        *) echo "FAIL: imports $dll, which Windows does not have"; status=1 ;;
    esac
done
exit $status

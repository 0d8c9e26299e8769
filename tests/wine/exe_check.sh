#!/usr/bin/env bash
# pisica.exe needs nothing installed: it is a console program (so that a failed start can say so) whose
# imports are Windows' own DLLs only — no libstdc++, libgcc or winpthread DLL beside it. It carries its
# icon, in the four sizes Windows shows (16, 32, 48 and 256 pixels), its version, and its manifest:
# per-monitor DPI awareness (v2), asInvoker, the supported versions. It is at most 1 MiB (1,048,576
# bytes), as the Windows download promises.
# Usage: exe_check.sh PISICA_EXE VERSION LICENSE
set -uo pipefail
exe=$1 version=$2 license=$3
here=$(dirname "$0")
source "$here/../kit/skip.sh"
objdump=x86_64-w64-mingw32-objdump
[ -f "$exe" ] || e2e_skip "no $exe: make windows builds it"
E2E_DEPS=windows e2e_need $objdump wrestool icotool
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
size=$(stat -c %s "$exe")
if [ "$size" -le 1048576 ]; then
    echo "size: $size bytes"
else
    echo "FAIL: $size bytes, more than 1,048,576"
    status=1
fi

# The resources, read with icoutils' wrestool and icotool.
ico=$(mktemp --suffix=.ico)
trap 'rm -f "$ico"' EXIT
wrestool -x --type=14 "$exe" -o "$ico" 2>/dev/null
sizes=$(icotool -l "$ico" 2>/dev/null |
    sed -n 's/.*--width=\([0-9]*\) --height=\([0-9]*\).*/\1x\2/p' | sort -n | paste -sd' ')
if [ "$sizes" = "16x16 32x32 48x48 256x256" ]; then
    echo "icon: $sizes"
else
    echo "FAIL: the icon group holds [$sizes], not [16x16 32x32 48x48 256x256]"
    status=1
fi
# The committed pisica.ico is the one the icon's renders make now: the same drawing as on Linux.
bash "$here/../../packaging/windows/make-icon.sh" "$ico" 2>/dev/null
if cmp -s "$ico" "$here/../../packaging/windows/pisica.ico"; then
    echo "pisica.ico: made from the icon's renders"
else
    echo "FAIL: packaging/windows/pisica.ico is not what the renders make: run packaging/windows/make-icon.sh"
    status=1
fi
copyright=$(grep -m1 '^Copyright ' "$license")
strings=$(wrestool -x --raw --type=16 "$exe" 2>/dev/null | strings -el | paste -sd'|')
for want in "FileVersion|$version" "ProductVersion|$version" "ProductName|pisica" "LegalCopyright|$copyright"; do
    if [[ "|$strings|" == *"|$want|"* ]]; then
        echo "version resource: ${want/|/ = }"
    else
        echo "FAIL: the version resource lacks ${want/|/ = } (it holds: $strings)"
        status=1
    fi
done
# The manifest: resource 1 of type 24 (RT_MANIFEST), read with wrestool, the one Windows reads when it
# starts the program.
manifest=$(wrestool -x --raw --type=24 --name=1 "$exe" 2>/dev/null | tr -s ' \t\r\n' ' ')
for want in '<requestedExecutionLevel level="asInvoker"' \
    '<dpiAwareness xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">PerMonitorV2, PerMonitor</dpiAwareness>' \
    '<dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true/pm</dpiAware>' \
    '<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>'; do
    if [[ "$manifest" == *"$want"* ]]; then
        echo "manifest: $want"
    else
        echo "FAIL: the manifest lacks $want (it holds: ${manifest:-nothing})"
        status=1
    fi
done
exit $status

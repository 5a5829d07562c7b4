#!/bin/sh
# set_nvram.sh THEME
# Makes THEME the boot loader's theme, by the NVRAM variable Clover.Theme.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/rights.sh"
theme=$1

if [ -z "$theme" ] || [ "$(printf %s "$theme" | LC_ALL=C tr -cd ' -~')" != "$theme" ]; then
    echo "Error: the boot loader takes only a theme name in plain ASCII."
elif command -v nvram >/dev/null; then
    # The command reads %XX as a byte.
    answer_as_root nvram "Clover.Theme=$(printf %s "$theme" | sed 's/%/%25/g')"
elif variables=$(findmnt -fn -t efivarfs -o TARGET) && [ -n "$variables" ]; then
    answer_as_root /bin/sh "$here/write_efi_variable.sh" \
        "$variables/Clover.Theme-7c436110-ab2a-4bbb-a880-fe41995c9f82" "$theme"
else
    echo "Error: this computer's NVRAM cannot be reached; it may not have been started through UEFI."
fi

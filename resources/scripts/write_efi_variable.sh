#!/bin/sh
# write_efi_variable.sh FILE TEXT
# Run as root. Sets a non-volatile variable through its file in Linux's efivarfs.
set -eu
variable=$1

# The attributes and the value must arrive in one write, which printf alone does not promise.
content=$(mktemp)
trap 'rm -f "$content"' EXIT
printf '\007\000\000\000%s' "$2" >"$content"

# The kernel makes an existing variable immutable. If that cannot be lifted, the write says so.
[ ! -e "$variable" ] || chattr -i "$variable" 2>/dev/null || true
dd if="$content" of="$variable" bs=4096 status=none

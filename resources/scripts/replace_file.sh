#!/bin/sh
# replace_file.sh SOURCE TARGET
# Run as root, with absolute paths. Replaces or creates TARGET, all or nothing. A replaced file keeps its owner and
# group, every mode bit, its access list and its extended attributes, and gains none that it did not have.
set -eu
. "$(dirname "$0")/rights.sh"
source=$1
target=$2

# GNU's stat first, then BSD's.
owner_of() { stat -c %u:%g "$1" 2>/dev/null || stat -f %u:%g "$1"; }
mode_of() { stat -c %a "$1" 2>/dev/null || stat -f %Mp%Lp "$1"; }

if [ -L "$target" ]; then
    # The shell drops every newline at the end of a command's output, and a name may end in some: the mark keeps them.
    if ! target=$(readlink -f "$target" && echo /) || [ "$target" = / ]; then
        printf 'the link %s leads nowhere.\n' "$2" >&2
        exit 1
    fi
    target=${target%?/}
fi
if [ -e "$target" ] && [ ! -f "$target" ]; then
    printf '%s is not a file.\n' "$target" >&2
    exit 1
fi
folder=${target%/*}

# A run that was killed leaves its temporary behind, and one a minute old belongs to no run that is still going. Only
# plain files of exactly mktemp's form below are taken, never a name that a person may have chosen.
LC_ALL=C find "$folder/." ! -name . -prune -type f \
    -name '.ombrelin-[A-Za-z0-9][A-Za-z0-9][A-Za-z0-9][A-Za-z0-9][A-Za-z0-9][A-Za-z0-9]' -mmin +1 \
    -exec rm -f {} + 2>/dev/null || true

new=$(mktemp "$folder/.ombrelin-XXXXXX")
trap 'rm -f "$new"' EXIT
trap 'exit 1' HUP INT TERM

if [ ! -e "$target" ]; then
    cat "$source" >"$new"
    [ "$(mode_of "$new")" != 600 ] || chmod 644 "$new" 2>/dev/null || true
elif is_macos; then
    # The system's cp keeps all but the content, which then takes the place of the copied one.
    cp -p "$target" "$new"
    cat "$source" >"$new"
else
    cat "$source" >"$new"
    # Each kind named, GNU's cp fails when it cannot keep one that the file system holds, and passes over those that it
    # cannot hold, as on FAT. Keeping the mode sets the access list to exactly the earlier one, or to none, in place of
    # what the folder's default list gave the new file.
    cp --attributes-only --preserve=mode,ownership,xattr "$target" "$new"
fi
# cp passes over an owner that it may not give: GNU's when not run as root, macOS's always.
if [ -e "$target" ] && { [ "$(owner_of "$new")" != "$(owner_of "$target")" ] ||
    [ "$(mode_of "$new")" != "$(mode_of "$target")" ]; }; then
    printf 'the owner, group or mode of %s could not be kept.\n' "$target" >&2
    exit 1
fi
sync "$new"
cmp "$source" "$new" >&2

mv -f "$new" "$target"
# The file is in place by now; this only hurries the folder's entry onto the disk.
sync "$folder/" 2>/dev/null || true

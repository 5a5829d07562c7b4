#!/bin/sh
# replace_file.sh SOURCE TARGET
# Run as root, with absolute paths. Replaces or creates TARGET, all or nothing, and keeps its owner and mode.
set -eu
source=$1
target=$2

# GNU's stat first, then BSD's.
owner_of() { stat -c %u:%g "$1" 2>/dev/null || stat -f %u:%g "$1"; }
mode_of() { stat -c %a "$1" 2>/dev/null || stat -f %Lp "$1"; }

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

new=$(mktemp "${target%/*}/.ombrelin-XXXXXX")
trap 'rm -f "$new"' EXIT
trap 'exit 1' HUP INT TERM
cat "$source" >"$new"
sync "$new"
cmp "$source" "$new" >&2

# FAT has neither owners nor modes: there both files show the same ones, and setting them would fail.
if [ -e "$target" ]; then
    [ "$(owner_of "$new")" = "$(owner_of "$target")" ] || chown "$(owner_of "$target")" "$new"
    [ "$(mode_of "$new")" = "$(mode_of "$target")" ] || chmod "$(mode_of "$target")" "$new"
elif [ "$(mode_of "$new")" = 600 ]; then
    chmod 644 "$new" 2>/dev/null || true
fi

mv -f "$new" "$target"
# The file is in place by now; this only hurries the folder's entry onto the disk.
sync "${target%/*}/" 2>/dev/null || true

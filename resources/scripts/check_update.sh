#!/bin/sh
# Compares the installed boot loader with the newest release. Answers "0" if it is the newest,
# "1<installed>,<newest>" if it is older, "2<newest>" if none is found, and "Error: ..." if it cannot tell.
set -u

installer_record=/Library/Preferences/com.projectosx.clover.installer.plist
releases=https://github.com/CloverHackyColor/CloverBootloader/releases

volumes() {
    if [ -n "${OMBRELIN_VOLUMES_DIR:-}" ] || [ "$(uname)" = Darwin ]; then
        printf '%s\n' "${OMBRELIN_VOLUMES_DIR:-/Volumes}"/*
    else
        findmnt -ln -t vfat -o TARGET
    fi
}

installed_revisions() {
    if [ -f "$installer_record" ]; then
        plutil -extract CloverRevision xml1 -o - "$installer_record" | sed -n 's/.*<integer>\([0-9]*\)<.*/\1/p'
    fi
    volumes | while IFS= read -r volume; do
        loader=$volume/EFI/CLOVER/CLOVERX64.efi
        # Other computers than Macs may have 32-bit firmware, which starts the 32-bit build.
        [ -f "$loader" ] || [ "$(uname)" = Darwin ] || loader=$volume/EFI/CLOVER/CLOVERIA32.efi
        LC_ALL=C grep -aos 'Clover revision: [0-9][0-9]*' "$loader" | sed 's/.* //'
    done
}

# Revisions are compared as text, by how many digits they have and then digit by digit, so that no number is too
# long for the comparison. One beyond the range of the shell's arithmetic is taken for garbage, not for a release.
without_zeros() {
    printf %s "${1#"${1%%[!0]*}"}"
}

is_revision() {
    case $1 in
    '' | *[!0-9]*) return 1 ;;
    esac
    ! is_lower 9223372036854775807 "$1"
}

# Whether the digits $1 stand for a lower number than the digits $2.
is_lower() {
    set -- "$(without_zeros "$1")" "$(without_zeros "$2")"
    [ "${#1}" -lt "${#2}" ] ||
        { [ "${#1}" -eq "${#2}" ] && [ "$1" != "$2" ] &&
            [ "$(printf '%s\n' "$1" "$2" | LC_ALL=C sort | head -n 1)" = "$1" ]; }
}

# The address of the latest release leads to that of its tag.
latest=$(curl --silent --fail --head --location --proto =https --max-time 10 --output /dev/null \
    --write-out '%{url_effective}' "$releases/latest") || latest=
newest=${latest##*/tag/}
if ! is_revision "$newest"; then
    echo "Error: the newest revision of the boot loader could not be found."
    exit 0
fi

installed=
revisions=$(installed_revisions)
while IFS= read -r revision; do
    if [ -z "$revision" ]; then
        continue
    elif ! is_revision "$revision"; then
        echo "Error: the installed revision of the boot loader could not be read."
        exit 0
    elif [ -z "$installed" ] || is_lower "$installed" "$revision"; then
        installed=$revision
    fi
done <<EOF
$revisions
EOF

if [ -z "$installed" ]; then
    echo "2$newest"
elif is_lower "$installed" "$newest"; then
    echo "1$installed,$newest"
else
    echo 0
fi

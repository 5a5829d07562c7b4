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
        LC_ALL=C grep -aos 'Clover revision: [0-9][0-9]*' "$volume/EFI/CLOVER/CLOVERX64.efi" | sed 's/.* //'
    done
}

# The address of the latest release leads to that of its tag.
latest=$(curl --silent --fail --head --location --proto =https --max-time 10 --output /dev/null \
    --write-out '%{url_effective}' "$releases/latest") || latest=
newest=${latest##*/tag/}
case $newest in
'' | *[!0-9]*)
    echo "Error: the newest revision of the boot loader could not be found."
    exit 0
    ;;
esac

installed=$(installed_revisions | sort -n | tail -n 1)
if [ -z "$installed" ]; then
    echo "2$newest"
elif [ "$installed" -ge "$newest" ]; then
    echo 0
else
    echo "1$installed,$newest"
fi

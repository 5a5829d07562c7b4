#!/bin/sh
# Mounts the EFI system partitions. Answers "true" if one is mounted afterwards, and otherwise "false".
set -u
. "$(dirname "$0")/rights.sh"

# One name a line.
efi_partitions() {
    if is_macos; then
        diskutil list | awk '$2 == "EFI" { print $NF }'
    else
        lsblk -rno PATH,PARTTYPE | awk 'tolower($2) == "c12a7328-f81f-11d2-ba4b-00a0c93ec93b" { print $1 }'
    fi
}

mount_partition() {
    if is_macos; then
        diskutil info "$1" | grep -q 'Mounted: *Yes' || diskutil mount "$1" || as_root diskutil mount "$1"
    else
        findmnt --source "$1" || udisksctl mount --block-device "$1"
    fi
}

# Each line is one name as it stands. The commands read nothing of the list.
efi_partitions | {
    mounted=false
    while IFS= read -r partition; do
        if [ -n "$partition" ] && mount_partition "$partition" </dev/null >&2; then
            mounted=true
        fi
    done
    echo "$mounted"
}

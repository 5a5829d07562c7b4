#!/bin/sh
# copy_for_prot_config.sh TARGET DEVICE INODE UMASK
# For Save As into a protected place: DEVICE and INODE are those of the folder that was chosen, and a file that is not
# there yet is made as under the user's UMASK. Answers as copy_config.sh does.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/rights.sh"

answer_replacement new "$@"

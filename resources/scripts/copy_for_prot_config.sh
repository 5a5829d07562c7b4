#!/bin/sh
# copy_for_prot_config.sh TARGET FOLDER_DEVICE FOLDER_INODE UMASK LENGTH SHA256
# For Save As into a protected place: the folder is the one that was chosen, and a file that is not there yet is made
# as under the user's UMASK. Answers as copy_config.sh does.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/rights.sh"

answer_replacement new "$@"

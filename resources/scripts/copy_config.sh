#!/bin/sh
# copy_config.sh TARGET DEVICE INODE
# Puts what comes on standard input in the place of a file that the user may not write, and only of the file that he
# opened: the one at TARGET whose DEVICE and INODE are those given. Answers "Completed DEVICE INODE" of the new file,
# or "Error: " and the reason.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/rights.sh"

answer_replacement save "$@"

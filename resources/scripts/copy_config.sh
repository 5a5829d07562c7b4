#!/bin/sh
# copy_config.sh TARGET FOLDER_DEVICE FOLDER_INODE DEVICE INODE LENGTH SHA256
# Puts the document that comes on standard input, of LENGTH bytes and that SHA-256, in the place of a file that the
# user may not write, and only of the file that he opened: the one at TARGET whose DEVICE and INODE are those given,
# in the folder of FOLDER_DEVICE and FOLDER_INODE, reached by no link. Answers "Completed DEVICE INODE" of the new
# file, or "Error: " and the reason.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/rights.sh"

answer_replacement save "$@"

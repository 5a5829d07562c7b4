#!/bin/sh
# copy_config.sh WORKING_COPY TARGET
# Puts a working copy in the place of a file that the user may not write.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/rights.sh"

answer_as_root /bin/sh "$here/replace_file.sh" "$1" "$2"

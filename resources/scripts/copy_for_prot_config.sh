#!/bin/sh
# copy_for_prot_config.sh WORKING_COPY TARGET
# For Save As into a protected place. The target need not exist yet, which makes no difference to the copy.
exec /bin/sh "$(dirname "$0")/copy_config.sh" "$@"

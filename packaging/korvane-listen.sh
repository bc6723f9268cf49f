#!/bin/sh
# The korvane-listen user service: korvane-cli listen in the user's program
# folder, which is made ready first as the desktop program's start makes it.
set -eu
programs=$(dirname "$0")/../../bin
folder=$("$programs/korvane" --prepare-folder)
exec "$programs/korvane-cli" listen --workdir "$folder" "$@"

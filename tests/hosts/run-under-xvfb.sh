#!/usr/bin/env bash
# Runs a command on a virtual X server of its own (Xvfb without server resets), at a random server
# number so that servers started at the same moment by other runs do not race for one number.
set -euo pipefail
exec xvfb-run -n $((100 + RANDOM % 800)) -a -s "-screen 0 1280x1024x24 -noreset" "$@"

#!/usr/bin/env bash
# Starts the standalone app with its editor on show and saves a screenshot of its window. Without
# a display it runs itself under Xvfb.
#
#     scripts/screenshot-standalone.sh [build folder] [output png]
#
# Needs xvfb, xdotool, x11-utils (xprop) and imagemagick (import): scripts/install-deps.sh --tests.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
out="${2:-$root/docs/pictures/standalone.png}"
app="$build/source/NuboChord2_artefacts/Release/Standalone/nuboChord 2"

if [ ! -x "$app" ]; then
    echo "no standalone app at $app: build the NuboChord2_Standalone target first" >&2
    exit 1
fi

if [ -z "${DISPLAY:-}" ]; then
    # A server number of its own: two servers starting at once must not race for the same one.
    exec xvfb-run -n $((100 + RANDOM % 800)) -a -s "-screen 0 1280x1024x24 -noreset" "$0" "$build" "$out"
fi

# Wait for the server to answer.
for _ in $(seq 50); do
    xprop -root > /dev/null 2>&1 && break
    sleep 0.1
done

# A bare X server has no window manager: create the atoms JUCE only looks up.
for atom in WM_PROTOCOLS WM_TAKE_FOCUS WM_DELETE_WINDOW WM_CHANGE_STATE WM_STATE _NET_WM_PING _NET_WM_WINDOW_TYPE \
            _NET_WM_STATE _NET_WM_STATE_HIDDEN _NET_FRAME_EXTENTS _NET_WORKAREA _MOTIF_WM_HINTS \
            _NET_WM_WINDOW_TYPE_NORMAL _NET_WM_ALLOWED_ACTIONS; do
    xprop -root -f "$atom" 32c -set "$atom" 0
done

# Settings of its own, so that no earlier run's window position or audio set-up is used.
scratch="$(mktemp -d)"
HOME="$scratch" "$app" > "$scratch/app.log" 2>&1 &
pid=$!
trap 'kill "$pid" 2> /dev/null || true; wait "$pid" 2> /dev/null || true; rm -rf "$scratch"' EXIT

window="$(xdotool search --sync --onlyvisible --name "nuboChord 2" | head -n 1)"
sleep 3 # let it lay out and paint

mkdir -p "$(dirname "$out")"
import -window "$window" "$out"
echo "wrote $out ($(xdotool getwindowgeometry "$window" | tail -n 1 | tr -s ' '))"

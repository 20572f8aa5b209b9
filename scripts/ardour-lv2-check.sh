#!/usr/bin/env bash
# Loads the built LV2 plug-in in Ardour 7 without a GUI (ardour7-lua on the "None (Dummy)"
# backend): new session in a temporary folder, a MIDI track, the plug-in inserted on it by URI,
# its ports checked (no audio input, two audio outputs, MIDI in and out), the transport rolled
# for a few seconds with a note played in, the session saved. Prints Ardour's own messages and
# one line a check; exits 0 when everything passed, 1 when a check failed or Ardour died, 2 when
# something needed is missing.
#
#   bash scripts/ardour-lv2-check.sh [BUNDLE.lv2]
#
# BUNDLE defaults to the one the release build makes
# (build/source/NuboChord2_artefacts/Release/LV2/*.lv2). Needs `apt-get install ardour`.
# NUBO_ARDOUR_SECONDS sets how long the transport rolls (default 4); NUBO_ARDOUR_KEEP=1 keeps
# the temporary folder (session, Ardour's configuration) and says where it is.
set -uo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"
uri="https://github.com/nubochord/nuboChord2"
seconds="${NUBO_ARDOUR_SECONDS:-4}"

lua_tool="$(command -v ardour7-lua || true)"
if [[ -z "$lua_tool" ]]; then
    echo "ardour7-lua not found: apt-get install ardour" >&2
    exit 2
fi

bundle="${1:-}"
if [[ -z "$bundle" ]]; then
    shopt -s nullglob
    found=("$root"/build/source/NuboChord2_artefacts/Release/LV2/*.lv2)
    shopt -u nullglob
    if [[ ${#found[@]} -ne 1 ]]; then
        echo "no LV2 bundle under build/source/NuboChord2_artefacts/Release/LV2/:" \
             "build the NuboChord2_LV2 target, or name the bundle" >&2
        exit 2
    fi
    bundle="${found[0]}"
fi
bundle="$(cd "$bundle" 2>/dev/null && pwd)" || { echo "no such bundle: ${1:-}" >&2; exit 2; }
if [[ ! -f "$bundle/manifest.ttl" ]]; then
    echo "$bundle has no manifest.ttl" >&2
    exit 2
fi

tmp="$(mktemp -d /tmp/nubo-ardour-check.XXXXXX)"
# shellcheck disable=SC2317  # called by the EXIT trap
cleanup() {
    if [[ "${NUBO_ARDOUR_KEEP:-0}" == 1 ]]; then
        echo "kept $tmp"
    else
        rm -rf "$tmp"
    fi
}
trap cleanup EXIT

# Ardour sees this bundle alone (LV2_PATH replaces the default folders, so no installed copy
# can stand in for it), and keeps its configuration and caches in the temporary folder.
mkdir -p "$tmp/lv2" "$tmp/config" "$tmp/cache"
ln -s "$bundle" "$tmp/lv2/$(basename "$bundle")"
export LV2_PATH="$tmp/lv2"
export XDG_CONFIG_HOME="$tmp/config" XDG_CACHE_HOME="$tmp/cache"

echo "Ardour: $("$lua_tool" --version | head -n 1)"
echo "bundle: $bundle"
echo "LV2_PATH=$LV2_PATH"

# Line-buffered, so that what Ardour printed before a crash is not lost.
timeout --kill-after=10 180 stdbuf -oL -eL \
    "$lua_tool" "$here/ardour-lv2-check.lua" "$uri" "$tmp/session" "$seconds" 2>&1 \
    | tee "$tmp/run.log"
rc=${PIPESTATUS[0]}

if [[ $rc -eq 124 || $rc -eq 137 ]]; then
    echo "FAIL: ardour7-lua did not finish in 180 s"
    exit 1
fi
if [[ $rc -gt 128 ]]; then
    echo "FAIL: ardour7-lua died on signal $((rc - 128))"
    exit 1
fi
if [[ $rc -ne 0 ]] || ! grep -qx 'RESULT: OK' "$tmp/run.log"; then
    echo "FAIL: ardour7-lua exited $rc"
    exit 1
fi
echo "OK: Ardour loaded, ran and connected the LV2 plug-in"
exit 0

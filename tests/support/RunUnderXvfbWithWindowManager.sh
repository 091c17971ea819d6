#!/usr/bin/env bash
# Runs a test program under an X server of its own with a window manager (openbox) managing its
# windows, as on a user's desktop: frames, stacking, focus and modal transients are the window
# manager's. The program starts once openbox has claimed the screen, and openbox ends with it.
set -euo pipefail
if [ -z "${SPARVANE_UNDER_XVFB:-}" ]; then
  exec "$(dirname "$0")/RunUnderXvfb.sh" env SPARVANE_UNDER_XVFB=1 "$0" "$@"
fi

openbox --sm-disable >/dev/null 2>&1 &
manager=$!
trap 'kill "$manager" 2>/dev/null; wait "$manager" 2>/dev/null || true' EXIT
# A window manager announces itself on the root window once it manages windows.
for _ in $(seq 300); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  kill -0 "$manager" 2>/dev/null || { echo "openbox did not start" >&2; exit 1; }
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id" || { echo "openbox did not claim the screen" >&2; exit 1; }
"$@"

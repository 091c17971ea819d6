#!/usr/bin/env bash
# Runs a test program under an X server of its own with a window manager (openbox) managing its
# windows, as on a user's desktop: frames, stacking, focus and modal transients are the window
# manager's. The program starts once openbox has claimed the screen, and openbox ends with it.
set -euo pipefail
if [ -z "${SPARVANE_UNDER_XVFB:-}" ]; then
  exec "$(dirname "$0")/RunUnderXvfb.sh" env SPARVANE_UNDER_XVFB=1 "$0" "$@"
fi

manager_log="$(mktemp)"
manager=""
trap '[ -z "$manager" ] || kill "$manager" 2>/dev/null; wait 2>/dev/null || true; rm -f "$manager_log"' EXIT

# Whether openbox, just started, announces itself on the root window, as a window manager does
# once it manages windows.
start_manager() {
  openbox --sm-disable >"$manager_log" 2>&1 &
  manager=$!
  for _ in $(seq 300); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && return 0
    kill -0 "$manager" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

started=""
for attempt in 1 2 3; do
  if start_manager; then
    started=1
    break
  fi
  echo "openbox did not start (attempt $attempt):" >&2
  cat "$manager_log" >&2
  kill "$manager" 2>/dev/null || true
  wait "$manager" 2>/dev/null || true
done
[ -n "$started" ] || exit 1
"$@"

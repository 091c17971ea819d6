#!/usr/bin/env bash
# Runs a test program under an X server of its own: QOpenGLWidget does not run on Qt's offscreen
# platform. The server takes a free display itself (-displayfd) and names it once it listens, so
# test programs started at the same moment never end up on one display, as they could when each
# looked for a free number first and started its server after.
set -uo pipefail
display_file="$(mktemp)"
# Without -noreset the server starts over each time its last client leaves, and refuses the
# clients that connect meanwhile: the window manager or the test program after the probe below.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$display_file" >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -f "$display_file"' EXIT
for _ in $(seq 300); do
  [ -s "$display_file" ] && break
  kill -0 "$server" 2>/dev/null || { echo "Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done
display="$(head -n 1 "$display_file")"
[ -n "$display" ] || { echo "Xvfb named no display" >&2; exit 1; }
export DISPLAY=":$display"
# A server just named can still lose a client for a moment: one that used the same display number
# and is still ending holds its abstract socket, which clients try first.
for _ in $(seq 300); do
  xprop -root >/dev/null 2>&1 && break
  kill -0 "$server" 2>/dev/null || { echo "Xvfb ended before it took a client" >&2; exit 1; }
  sleep 0.1
done
xprop -root >/dev/null 2>&1 || { echo "Xvfb on $DISPLAY takes no client" >&2; exit 1; }
"$@"

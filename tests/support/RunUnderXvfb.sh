#!/usr/bin/env bash
# Runs a test program under an X server of its own: QOpenGLWidget does not run on Qt's offscreen
# platform. Each server takes a display number drawn at random from a wide range, and the server
# itself refuses a number another one holds (its lock), so test programs started at the same moment
# never share a display. A number just freed is rarely drawn again: a server still ending on it can
# take the new server's socket file with it when it goes, leaving the new one unreachable. A
# number that is taken, or whose server takes no client, is given up for another.
set -uo pipefail
display_file="$(mktemp)"
server=""
stop_server() {
  [ -z "$server" ] && return
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  server=""
}
trap 'stop_server; rm -f "$display_file"' EXIT

# Starts a server on display $1; true once it has taken a client.
start_server() {
  : >"$display_file"
  Xvfb ":$1" -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
  server=$!
  for _ in $(seq 300); do
    [ -s "$display_file" ] && break
    kill -0 "$server" 2>/dev/null || return 1
    sleep 0.1
  done
  [ -s "$display_file" ] || return 1
  for _ in $(seq 100); do
    DISPLAY=":$1" xprop -root >/dev/null 2>&1 && return 0
    kill -0 "$server" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

for attempt in $(seq 20); do
  display=$((100 + (RANDOM * 32768 + RANDOM) % 30000))
  if start_server "$display"; then
    export DISPLAY=":$display"
    "$@"
    exit
  fi
  stop_server
done
echo "no X server took a client after $attempt displays" >&2
exit 1

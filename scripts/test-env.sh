# Sourced by the test scripts: a private runtime folder and a throw-away configuration home,
# so tests never touch the user's settings or lock files.
SPARVANE_TEST_HOME="$(mktemp -d)"
chmod 700 "$SPARVANE_TEST_HOME"
mkdir -m 700 "$SPARVANE_TEST_HOME/runtime" "$SPARVANE_TEST_HOME/config" "$SPARVANE_TEST_HOME/data"
export XDG_RUNTIME_DIR="$SPARVANE_TEST_HOME/runtime"
export XDG_CONFIG_HOME="$SPARVANE_TEST_HOME/config"
export XDG_DATA_HOME="$SPARVANE_TEST_HOME/data"
trap 'rm -rf "$SPARVANE_TEST_HOME"' EXIT

#!/usr/bin/env bash
# Builds Sparvane and runs every test.
# Usage: scripts/test.sh [build-folder] [extra cmake arguments...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
shift || true
# Line tables are all the debug information the tests' stacks need, and the code compiled is the
# same: full debug information takes nearly a third of the compile time.
"$root/scripts/build.sh" "$build" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" "$@"
source "$root/scripts/test-env.sh"
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" ${CTEST_ARGS:-}

#!/usr/bin/env bash
# Builds Sparvane and starts it from the build tree.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build.sh" "$root/build"
exec "$root/build/app/sparvane" "$@"

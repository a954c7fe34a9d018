#!/usr/bin/env bash
# Sets up, builds and runs the game. Arguments go to the game, e.g. --headless.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup.sh"
build_dir=${BUILD_DIR:-$root/build}
cmake --build "$build_dir" --target vandrell
exec "$build_dir/app/vandrell/vandrell" "$@"

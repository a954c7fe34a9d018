#!/usr/bin/env bash
# Sets up, builds everything and runs every test. Rendering tests need a display: when there is
# none, the whole run goes under Xvfb.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# The test build treats warnings as errors, as CI does.
WERROR=${WERROR:-1} "$root/scripts/setup.sh"
build_dir=${BUILD_DIR:-$root/build}
# The programs find the content beside themselves; a build folder elsewhere needs telling.
export VANDRELL_CONTENT_DIR="$root/data"
cmake --build "$build_dir"
jobs=$(nproc)
cd "$build_dir"
if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 1280x720x24" ctest --output-on-failure -j "$jobs" "$@"
fi
exec ctest --output-on-failure -j "$jobs" "$@"

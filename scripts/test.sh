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
# The sanitizer build checks for leaks too; what the GL driver and D-Bus keep until exit is
# theirs, and the suppressions name only their libraries. Full stacks: the GL driver is unloaded
# before the report, so only the frames of the libraries that called it can be matched.
if grep -q '^VANDRELL_SANITIZE:BOOL=ON$' "$build_dir/CMakeCache.txt"; then
  export ASAN_OPTIONS="detect_leaks=1:fast_unwind_on_malloc=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
  export LSAN_OPTIONS="suppressions=$root/tests/support/leak_suppressions.txt:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
fi
jobs=$(nproc)
cd "$build_dir"
if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 1280x720x24" ctest --output-on-failure -j "$jobs" "$@"
fi
exec ctest --output-on-failure -j "$jobs" "$@"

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
# The sanitizer build checks for leaks too. Mesa unloads the GL driver before the report, and its
# memory then looks lost with nameless frames: the driver and its EGL loader are kept loaded from
# the start, so what they keep stays reachable and anything left names its library. The
# suppressions name only the GL driver's and D-Bus's libraries.
if grep -q '^VANDRELL_SANITIZE:BOOL=ON$' "$build_dir/CMakeCache.txt"; then
  glx=$(ldconfig -p | awk '/libGLX_mesa\.so\.0 / && !found {print $NF; found = 1}')
  driver=${glx:+$(dirname "$glx")/dri/swrast_dri.so}
  if [[ -n "$driver" && -f "$driver" ]]; then
    export LD_PRELOAD="$driver:libEGL_mesa.so.0${LD_PRELOAD:+:$LD_PRELOAD}"
  fi
  # The preloaded driver comes before the sanitizer's runtime; it defines no allocator, so the
  # runtime's order check is off.
  export ASAN_OPTIONS="detect_leaks=1:verify_asan_link_order=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
  export LSAN_OPTIONS="suppressions=$root/tests/support/leak_suppressions.txt:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
fi
jobs=$(nproc)
cd "$build_dir"
if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 1280x720x24" ctest --output-on-failure -j "$jobs" "$@"
fi
exec ctest --output-on-failure -j "$jobs" "$@"

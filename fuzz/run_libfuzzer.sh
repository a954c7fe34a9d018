#!/usr/bin/env bash
# Runs libFuzzer over every fuzz target (or the ones named) for a few minutes each, with the
# address and undefined-behaviour sanitizers, hang and memory limits and a corpus that grows
# between runs. Needs clang and its fuzzer runtime (Debian: clang, libclang-rt-14-dev).
#   fuzz/run_libfuzzer.sh [TARGET...]      FUZZ_SECONDS (default 180) a target
# Findings land in build-libfuzzer/artifacts/; each becomes a file in fuzz/regressions/TARGET/.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build-libfuzzer}
seconds=${FUZZ_SECONDS:-180}
targets=("$@")
if ((${#targets[@]} == 0)); then
  targets=(record stored_text json map_params input_axes button_map layout time_answer house_ads
           replay lane_edits workshop debug_tools poster)
fi
if [[ ! -f "$build/build.ninja" ]]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANDRELL_LIBFUZZER=ON
fi
cmake --build "$build" -j "${JOBS:-6}" --target vandrell_fuzz "${targets[@]/#/fuzz_}"
mkdir -p "$build/artifacts"
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
status=0
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  [[ -d "$corpus" ]] || "$build/fuzz/vandrell_fuzz" "$target" --save-seeds "$corpus"
  echo "== $target: $seconds s"
  # One input may take 10 s and 2 GB at most; past that it is a finding like a crash.
  if ! "$build/fuzz/fuzz_$target" "$corpus" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -malloc_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-" 2>"$build/$target.log"; then
    echo "   FINDING: see $build/$target.log and $build/artifacts/"
    status=1
  fi
  grep -E "^(stat::number_of_executed_units|stat::peak_rss_mb|#[0-9]+ +DONE)" "$build/$target.log" | sed 's/^/   /' || true
done
exit $status

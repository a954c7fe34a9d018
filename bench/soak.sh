#!/usr/bin/env bash
# Soak: the autopilot rides each city for MINUTES (default 30) paced to the wall clock, headless,
# both cities at once (each session makes a save folder of its own). Then the pacing report's reader turns
# each session file's samples into OUTDIR/soak-m<map>-s1.csv (minute, rssKiB, frameMsMedian,
# frameMsWorst, errors) and prints a verdict per city: it fails when resident memory grows by more
# than 1% over the second half of the ride or an error line appears.
#   bench/soak.sh [MINUTES] [OUTDIR]    (OUTDIR: soak)
# VANDRELL and PACING_REPORT name other programs to run instead of the build's (then nothing is
# built); the tests run it so with a stand-in for the game.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
minutes=${1:-30}
out=${2:-soak}
build_dir=${BUILD_DIR:-$root/build}
if [[ -z "${VANDRELL:-}" ]]; then
  cmake --build "$build_dir" --target vandrell pacing_report
fi
vandrell=${VANDRELL:-$build_dir/app/vandrell/vandrell}
report=${PACING_REPORT:-$build_dir/app/tools/pacing_report/vandrell-pacing-report}
mkdir -p "$out"
pids=()
for map in 0 1; do
  rm -f "$out/session-m$map-careful-s1.json"
  "$vandrell" --autopilot 1 --minutes "$minutes" --seed 1 --map "$map" --skill careful --real-time --no-report --out "$out" \
    >"$out/soak-m$map.log" 2>&1 &
  pids+=("$!")
done
status=0
for map in 0 1; do
  wait "${pids[$map]}" || { echo "soak: the ride of map $map ended with status $? (see $out/soak-m$map.log)"; status=1; }
done
sessions=()
for map in 0 1; do
  file="$out/session-m$map-careful-s1.json"
  if [[ -f "$file" ]]; then sessions+=("$file"); else echo "soak: map $map wrote no $file"; status=1; fi
done
if ((${#sessions[@]})); then
  "$report" --soak-csv "$out" "${sessions[@]}" || status=1
fi
if ((status == 0)); then
  echo "soak: pass"
else
  # The rides' own error lines, which a session file only counts.
  for map in 0 1; do
    grep -m 3 '^\[error\]' "$out/soak-m$map.log" | sed "s/^/soak: map $map: /" || true
  done
  echo "soak: FAIL"
fi
exit $status

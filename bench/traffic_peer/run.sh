#!/usr/bin/env bash
# Traffic per vehicle-step: our traffic inside the ride (bench/ride's traffic part) against
# the SUMO traffic simulator on the same lanes with the same number of cars, in one run, on
# one core. Installs Debian's sumo package (bench only: bench/packages.txt) when missing, and
# needs a Release build of the benches (scripts/setup.sh, then cmake --build build).
#
#   bench/traffic_peer/run.sh [CORE] [ROUNDS]
#
# Each round runs, for 300 and 1,000 cars: the ride bench's wide-street map 1
# (BM_RideFrameCars), then SUMO on that map's lanes exported by traffic_peer_export for
# 3,000 steps of 0.1 s. SUMO's cost is its own duration log (vehicle updates a second,
# loading left out), checked by the wall time of the run minus that of a zero-step run; ours
# is the traffic's time a frame (one traffic step) over the cars.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${BUILD_DIR:-$root/build}
core=${1:-13}
rounds=${2:-3}
steps=3000
export VANDRELL_CONTENT_DIR=${VANDRELL_CONTENT_DIR:-$root/data}
export SUMO_HOME=${SUMO_HOME:-/usr/share/sumo}
"$root/scripts/install_packages.sh" "$root/bench/packages.txt"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for cars in 300 1000; do
  "$build/bench/traffic_peer/traffic_peer_export" "$work/$cars" --cars "$cars" --wide-streets >/dev/null
  netconvert --node-files "$work/$cars/city.nod.xml" --edge-files "$work/$cars/city.edg.xml" \
    --connection-files "$work/$cars/city.con.xml" --no-turnarounds true --no-warnings true \
    -o "$work/$cars/city.net.xml" >/dev/null
done

printf '%-5s %-5s %12s %12s %12s %10s %12s %8s %8s\n' round cars ours_us sumo_us sumo_wall_us ratio yardstick_ms running far_cars
for ((round = 1; round <= rounds; ++round)); do
  for cars in 300 1000; do
    taskset -c "$core" "$build/bench/ride/ride_bench" --benchmark_filter="BM_RideFrameCars/1/$cars/1/" \
      --benchmark_format=json >"$work/ride.json" 2>/dev/null
    sumo_run() {
      taskset -c "$core" sumo -n "$work/$cars/city.net.xml" -r "$work/$cars/cars.rou.xml" --step-length 0.1 \
        --end "$1" --no-step-log true --no-warnings true --duration-log.statistics true >"$work/sumo.log" 2>&1
    }
    begun=$(date +%s%N)
    sumo_run 0
    loaded=$(date +%s%N)
    sumo_run "$(awk "BEGIN{print $steps * 0.1}")"
    ended=$(date +%s%N)
    wall_ns=$(((ended - loaded) - (loaded - begun)))
    python3 - "$work/ride.json" "$work/sumo.log" "$round" "$wall_ns" "$steps" <<'PY'
import json, re, sys
ride = json.load(open(sys.argv[1]))["benchmarks"][0]
log = open(sys.argv[2]).read()
ups = float(re.search(r"UPS: ([0-9.]+)", log).group(1))
running = int(re.search(r"Running: ([0-9]+)", log).group(1))
cars = ride["cars"]
ours = ride["traffic_ms"] * 1000.0 / (cars * max(ride["steps/frame"], 1.0))
sumo = 1e6 / ups
wall = float(sys.argv[4]) / 1000.0 / (running * int(sys.argv[5]))
yard = ride["yardstick_ms"]
print(f"{sys.argv[3]:<5} {int(cars):<5} {ours:12.3f} {sumo:12.3f} {wall:12.3f} {sumo / ours:9.1f}x {yard:12.3f} {running:8d} {int(ride['far_cars']):8d}")
PY
  done
done

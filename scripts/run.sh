#!/usr/bin/env bash
# Sets up, builds and runs the game. Arguments go to the game, e.g. --headless.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup.sh"
build_dir=${BUILD_DIR:-$root/build}
export VANDRELL_CONTENT_DIR="$root/data"
# The game, our time server and the tools the README names.
cmake --build "$build_dir" --target vandrell time_server lanecheck save_inspector analytics_tool pacing_report
# Our time server on loopback, with a throw-away authority the game is told to trust.
certs="$build_dir/test_certificates"
"$root/app/tools/time_server/make_test_certs.sh" "$certs"
"$build_dir/app/tools/time_server/vandrell-time-server" --cert "$certs/server.pem" --key "$certs/server.key" \
  --settings "$root/data/services.json" >/dev/null &
time_server=$!
# The house-ad server beside it, with the same authority.
cmake --build "$build_dir" --target house_ad_server
"$build_dir/app/tools/house_ad_server/vandrell-house-ad-server" --cert "$certs/server.pem" --key "$certs/server.key" \
  --settings "$root/data/services.json" >/dev/null &
house_ad_server=$!
trap 'kill "$time_server" "$house_ad_server" 2>/dev/null' EXIT
VANDRELL_CA_BUNDLE="$certs/ca.pem" "$build_dir/app/vandrell/vandrell" "$@"

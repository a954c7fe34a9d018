#!/bin/sh
# Stands in for `vandrell --autopilot 1 ...` in the batch's tests: writes the session fixture
# with the asked seed and map as OUT/session-m<map>-<skill>-s<seed>.json, and each argument it got on
# a line of OUT/args-m<map>-s<seed>.txt. The seed in FAKE_AUTOPILOT_FAIL_SEED ends with status 1 and
# writes no session.
fixture=$(dirname "$0")/fixtures/session-m0-s1.json
seed="" map="" out="" skill=careful
for arg in "$@"; do
  case "$previous" in
    --seed) seed=$arg ;;
    --map) map=$arg ;;
    --out) out=$arg ;;
    --skill) skill=$arg ;;
  esac
  previous=$arg
done
[ -n "$seed" ] && [ -n "$map" ] && [ -n "$out" ] || { echo "fake autopilot: no --seed, --map or --out" >&2; exit 2; }
printf "%s\n" "$@" >"$out/args-m$map-s$seed.txt"
[ "$seed" = "${FAKE_AUTOPILOT_FAIL_SEED:-}" ] && exit 1
sed -e "s/\"seed\": 1,/\"seed\": $seed,/" -e "s/\"map\": 0,/\"map\": $map,/" "$fixture" >"$out/session.tmp.m$map-s$seed"
mv "$out/session.tmp.m$map-s$seed" "$out/session-m$map-$skill-s$seed.json"

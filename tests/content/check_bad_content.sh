#!/usr/bin/env bash
# Every content or replay file a program cannot use ends it with "PROGRAM: <message>" and status 2, never
# an abort. Each case copies the content folder, breaks one thing and runs the program on it.
#   check_bad_content.sh GAME LANECHECK TIME_SERVER CONTENT_DIR
set -uo pipefail
game=$1 lanecheck=$2 time_server=$3 content=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# expect NAME STATUS TEXT COMMAND...: the command's status and its last line of error output.
expect() {
  local name=$1 status=$2 text=$3
  shift 3
  timeout 300 "$@" >"$work/out" 2>"$work/err" </dev/null
  local got=$?
  local last
  last=$(grep -v '^\[' "$work/err" | tail -n 1)
  if [[ $got -ne $status || "$last" != *"$text"* ]]; then
    echo "FAIL $name: status $got, last error line: $last (wanted status $status and: $text)"
    failures=$((failures + 1))
  else
    echo "ok   $name: $last"
  fi
}

# fresh: a new copy of the content folder in $work/data and an empty save folder.
fresh() {
  rm -rf "$work/data" "$work/save"
  cp -r "$content" "$work/data"
}
play=("$game" --headless --frames 120 --content-dir "$work/data" --data-dir "$work/save")

zero_lane='{"lanes": [{"road": 0, "lane": 0, "start": [5, 0, 5], "end": [5, 0, 5], "controlPoints": []}]}'

fresh; echo '{"bogus": 1}' >"$work/data/workshop.json"
expect workshop 2 'vandrell: workshop.json: the file has an unknown key "bogus"' "${play[@]}"
fresh; echo '{"consoleUnlock": ' >"$work/data/debug_tools.json"
expect debug_tools 2 'vandrell: debug_tools.json: ' "${play[@]}"
fresh; echo '{' >"$work/data/session.json"
expect session 2 'vandrell: session.json: expected a key at byte 2' "${play[@]}"
fresh; rm "$work/data/camera.json"
expect missing_file 2 'camera.json: cannot be read (no such file)' "${play[@]}"
fresh; echo "$zero_lane" >"$work/data/maps/map1_lanes.json"
expect zero_length_lane 2 'vandrell: map1_lanes.json: lane 0 on road 0 is shorter than 0.1 m' "${play[@]}"
fresh; echo '{"lanes": [{"road": 99999, "lane": 0, "start": [0, 0, 0], "end": [1, 0, 0], "controlPoints": []}]}' \
  >"$work/data/maps/map0_lanes.json"
expect missing_lane 2 'vandrell: map0_lanes.json: no lane 0 on road 99999' "${play[@]}"
# Numbers under a key nobody reads: refused by the file's size before a byte is parsed.
fresh; { printf '{"lanes": [], "x": ['; head -c 5000000 /dev/zero | tr '\0' '0' | sed 's/0/0,/g' | head -c 5000000; printf '0]}'; } \
  >"$work/data/maps/map0_lanes.json"
expect oversized_file 2 'bytes, more than the 4194304 a data file may hold' "${play[@]}"
fresh
expect content_env_missing 2 'vandrell: VANDRELL_CONTENT_DIR /nowhere/content holds no game content' \
  env VANDRELL_CONTENT_DIR=/nowhere/content "$game" --headless --frames 1 --data-dir "$work/save"
touch "$work/a_file"
expect data_env_file 2 "vandrell: VANDRELL_DATA_DIR '$work/a_file' is not a folder" \
  env VANDRELL_DATA_DIR="$work/a_file" "$game" --headless --frames 1 --content-dir "$work/data"

printf 'vandrell-replay 1\nframes\n4294967297 0.016\n' >"$work/narrowed.replay"
expect replay_count_past_int 2 "vandrell: $work/narrowed.replay:3: whole number out of range: '4294967297'" \
  "$game" --replay "$work/narrowed.replay" --content-dir "$work/data"

fresh; echo "$zero_lane" >"$work/data/maps/map0_lanes.json"
expect lanecheck_zero_length_lane 2 'vandrell-lanecheck: map0_lanes.json: lane 0 on road 0 is shorter than 0.1 m' \
  "$lanecheck" --params "$work/data/maps/map0.json"
echo '{"timeServer": ' >"$work/bad_services.json"
touch "$work/server.pem" "$work/server.key"  # only the settings are bad
expect time_server_settings 2 'vandrell-time-server: bad_services.json: ' \
  "$time_server" --cert "$work/server.pem" --key "$work/server.key" --settings "$work/bad_services.json"

exit $((failures > 0))

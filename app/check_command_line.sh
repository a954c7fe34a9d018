#!/bin/sh
# check_command_line.sh STATUS TEXT PROGRAM [ARGS...]
# Runs PROGRAM with ARGS and passes when it ends with STATUS and its output (stdout and
# stderr together) holds TEXT.
status=$1 text=$2
shift 2
output=$("$@" 2>&1)
actual=$?
if [ "$actual" -ne "$status" ]; then
  echo "$* ended with status $actual, not $status:"
  echo "$output"
  exit 1
fi
case "$output" in
  *"$text"*) exit 0 ;;
esac
echo "$* said nothing of '$text':"
echo "$output"
exit 1

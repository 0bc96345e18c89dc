#!/bin/sh
# Runs a test program under wine: wine-test.sh WINE PROGRAM [ARGUMENT...]
#
# Now and then wine ends a program before any of it ran: a failing status, not a byte of
# output, a few hundredths of a second (about once in a few thousand starts on a busy machine,
# with WINEDEBUG=-all hiding wine's own word on it). Every test program prints before it tests
# anything, so a run that failed and printed nothing never reached the test: it is said so on
# standard error and tried once more. Any other run's status and output are the test's own.
wine=$1
shift
dir=$(mktemp -d "${TMPDIR:-/tmp}/lexorin-wine-test.XXXXXX") || exit 2
trap 'rm -rf "$dir"' EXIT
for try in 1 2; do
  status=0
  "$wine" "$@" >"$dir/out" 2>"$dir/err" || status=$?
  if [ "$status" -eq 0 ] || [ -s "$dir/out" ] || [ -s "$dir/err" ] || [ "$try" -eq 2 ]; then
    break
  fi
  echo "wine-test.sh: wine ended $1 with status $status before it printed anything; starting it again" >&2
done
cat "$dir/out"
cat "$dir/err" >&2
exit "$status"

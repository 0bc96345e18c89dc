#!/usr/bin/env bash
# lexorin-lookup against a small data file: the lines the window would show, the options, and
# the failures (exit 1 with the error box's text, exit 2 for unusable arguments).
set -u
tool=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf 'cat\tNoun\ta small feline\r\nCat\tNoun\ta tractor\ncat\tverb\tto hoist an anchor\n' >"$dir/en.dat"
printf 'cat\tProper noun\ta name\n\tInterjection\tempty headword\n-x\tNoun\tdash\ncaf\xc3\xa9\tNoun\tcoffee\n' >>"$dir/en.dat"

failures=0
check() { # check NAME EXPECTED-STDOUT EXPECTED-STATUS ARGS...
  local name=$1 expected=$2 status=$3
  shift 3
  local out rc
  out=$("$tool" "$@" 2>"$dir/stderr")
  rc=$?
  if [[ "$out" != "$expected" || $rc -ne $status ]]; then
    echo "FAIL $name: status $rc (want $status)"
    diff <(printf '%s\n' "$expected") <(printf '%s\n' "$out")
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

nl=$'\n'
check "exact case, file order, class as stored" \
  "Noun: a small feline${nl}verb: to hoist an anchor" 0 --data "$dir/en.dat" cat
check "ignoring case" \
  "Noun: a small feline${nl}Noun: a tractor${nl}verb: to hoist an anchor" 0 --data "$dir/en.dat" --ignore-case CAT
check "one class" "verb: to hoist an anchor" 0 --data "$dir/en.dat" --class Verb cat
check "class outside the list" "" 0 --data "$dir/en.dat" --class Phrase cat
check "empty query" "Interjection: empty headword" 0 --data "$dir/en.dat" ""
check "several words, an empty line after each" \
  "Noun: coffee${nl}${nl}Noun: dash" 0 --data "$dir/en.dat" café -- -x
check "unknown option" "" 2 --data "$dir/en.dat" --bogus cat
check "no word" "" 2 --data "$dir/en.dat"

"$tool" --data "$dir/missing.dat" cat >/dev/null 2>"$dir/stderr"
rc=$?
if [[ $rc -eq 1 && "$(cat "$dir/stderr")" == "File not found." ]]; then
  echo "ok   missing file"
else
  echo "FAIL missing file: status $rc, stderr: $(cat "$dir/stderr")"
  failures=$((failures + 1))
fi

# Without --data the tool reads en.dat beside itself.
cp "$tool" "$dir/lexorin-lookup"
tool="$dir/lexorin-lookup"
check "en.dat beside the tool" "Noun: dash" 0 -- -x

exit $((failures > 0))

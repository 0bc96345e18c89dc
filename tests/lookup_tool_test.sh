#!/usr/bin/env bash
# lexorin-lookup as scripts call it: the lines the window would show, the options, words from
# standard input, grep's exit status (0 found, 1 none found, 2 error) and the messages.
# One row per case: what goes in (arguments, standard input), what must come out. Then the
# index the tool keeps in the user's cache, with its faults.
set -u
tool=$1
dir=$(mktemp -d)
trap 'chmod -R u+w "$dir"; rm -rf "$dir"' EXIT
# The tool's cache goes here, never to the home of whoever runs the tests.
export XDG_CACHE_HOME=$dir/cache

data=$dir/en.dat
printf 'cat\tNoun\ta small feline\r\nCat\tNoun\ta tractor\ncat\tverb\tto hoist an anchor\n' >"$data"
printf 'cat\tProper noun\ta name\n\tInterjection\tempty headword\n-x\tNoun\tdash\ncaf\xc3\xa9\tNoun\tcoffee\n' >>"$data"
printf 'ap\rple\tNoun\tjoined across a CR\nbad\xff\tNoun\till-formed\n' >>"$data"
# A byte-order mark starts the first headword; nothing after 0x1A is read.
marked=$dir/marked.dat
printf '\xef\xbb\xbfbom\tNoun\tmarked\nbom\tNoun\tplain\nend\tNoun\tcut\x1a here\nbom\tNoun\tafter the end\n' >"$marked"
# Exactly as many lines as the table has slots, the last an entry; then one line more.
full=$dir/full.dat
head -c 383734 /dev/zero | tr '\0' '\n' >"$full"
printf 'last\tNoun\tthe last slot\n' >>"$full"
over=$dir/over.dat
cp "$full" "$over"
printf 'over\tNoun\tpast the table\n' >>"$over"
# The table's last line ends with the last byte of the second full read of 256 KiB, the first
# read ending with an LF too: whether a line follows is then known only from one more read.
edge=$dir/edge.dat
first=$'first\tNoun\tthe first slot\n'
last=$'last\tNoun\tthe last slot\n'
padding=$((524288 - ${#first} - 1 - 383732 - ${#last}))
{
  printf '%s' "$first"
  head -c "$padding" /dev/zero | tr '\0' 'x'
  head -c 383733 /dev/zero | tr '\0' '\n'
  printf '%s' "$last"
  printf 'over\tNoun\tpast the table\n'
} >"$edge"
mkdir "$dir/folder.dat"
many=(cat Cat -- -x café apple bad$'\xff' "" nothing cat none)

nl=$'\n'
too_long_of() { echo "lexorin-lookup: $1: The dictionary file has more than 383735 lines; only the first 383735 were loaded."; }
too_long=$(too_long_of "$over")
failures=0
# check NAME STATUS STDOUT STDERR-PATTERN STDIN ARGS...
#   STDERR-PATTERN is a shell pattern ('' for nothing on stderr); STDIN is fed as it stands.
check() {
  local name=$1 status=$2 expected=$3 errors=$4 input=$5
  shift 5
  local out rc
  out=$(printf '%s' "$input" | "$tool" "$@" 2>"$dir/stderr")
  rc=$?
  local err
  err=$(cat "$dir/stderr")
  # shellcheck disable=SC2053
  if [[ "$out" != "$expected" || $rc -ne $status || "$err" != $errors ]]; then
    echo "FAIL $name: status $rc (want $status), stderr: $err"
    diff <(printf '%s\n' "$expected") <(printf '%s\n' "$out")
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

check "exact case, file order, class as stored" 0 "Noun: a small feline${nl}verb: to hoist an anchor" '' '' \
  --data "$data" cat
check "ignoring case" 0 "Noun: a small feline${nl}Noun: a tractor${nl}verb: to hoist an anchor" '' '' \
  --data "$data" --ignore-case CAT
check "one class" 0 "verb: to hoist an anchor" '' '' --data "$data" --class Verb cat
check "class named in another case" 0 "verb: to hoist an anchor" '' '' --data "$data" --class vERB cat
check "class outside the list" 2 "" \
  'lexorin-lookup: unknown class "Phrase"; the classes are Abbreviation, Adjective, Adverb, Conjunction, Initialism, Interjection, Noun, Numeral, Preposition, Pronoun, Verb' \
  '' --data "$data" --class Phrase cat
check "empty query" 0 "Interjection: empty headword" '' '' --data "$data" ""
check "several words, an empty line after each" 0 "Noun: coffee${nl}${nl}Noun: dash" '' '' \
  --data "$data" café -- -x
check "a word that finds nothing" 1 "" '' '' --data "$data" dog
check "one word of two finds a line" 0 "${nl}Noun: coffee" '' '' --data "$data" dog café
check "CR inside a headword" 0 "Noun: joined across a CR" '' '' --data "$data" apple
check "ill-formed UTF-8 in word and headword" 0 "Noun: ill-formed" '' '' --data "$data" bad$'\xff'
check "many words answered from one index" 0 \
  "Noun: a small feline${nl}verb: to hoist an anchor${nl}${nl}Noun: a tractor${nl}${nl}Noun: dash${nl}${nl}Noun: coffee${nl}${nl}Noun: joined across a CR${nl}${nl}Noun: ill-formed${nl}${nl}Interjection: empty headword${nl}${nl}${nl}Noun: a small feline${nl}verb: to hoist an anchor" \
  '' '' --data "$data" "${many[@]}"
check "words from standard input, LF and CR LF" 0 \
  "Noun: coffee${nl}${nl}Noun: dash${nl}${nl}${nl}Noun: joined across a CR" '' \
  $'café\r\n-x\ndog\r\napple' --data "$data"
check "an empty line on standard input is the empty query" 0 "Interjection: empty headword" '' \
  $'\n' --data "$data"
check "standard input ignoring case, two classes" 0 "verb: to hoist an anchor" '' \
  $'CAT\nAPPLE\n' --data "$data" --ignore-case --class verb --class ADVERB
check "ill-formed UTF-8 on standard input" 0 "Noun: ill-formed" '' $'bad\xff\n' --data "$data"
check "nothing on standard input" 1 "" '' '' --data "$data"
check "no word on standard input finds a line" 1 "" '' $'dog\nhorse\n' --data "$data"
check "byte-order mark belongs to the first headword" 0 "Noun: marked${nl}${nl}Noun: plain" '' '' \
  --data "$marked" $'\xef\xbb\xbfbom' bom
check "0x1A ends the content, the cut line stays" 0 "Noun: plain${nl}${nl}Noun: cut" '' \
  $'bom\nend\n' --data "$marked"
check "the table's last slot" 0 "Noun: the last slot" '' '' --data "$full" last
check "a file longer than the table: warning, first lines answer" 0 "Noun: the last slot" "$too_long" '' \
  --data "$over" last
check "a file longer than the table: later lines are not loaded" 1 "" "$too_long" $'over\n' --data "$over"
# The last slot's LF at the end of a full read buffer: the read after it asked for no bytes and
# took that for the end of the file, and the warning was lost (one word and two words).
check "a file longer than the table, its last slot ending a full read: one word" 0 "Noun: the last slot" \
  "$(too_long_of "$edge")" '' --data "$edge" last
check "the same, two words" 0 "Noun: the last slot${nl}${nl}Noun: the first slot" "$(too_long_of "$edge")" '' \
  --data "$edge" last first
check "the same, nine words from one index" 0 \
  "Noun: the last slot${nl}${nl}Noun: the first slot" "$(too_long_of "$edge")" '' \
  --data "$edge" last first over a b c d e f
check "unknown option" 2 "" 'lexorin-lookup: unknown option --bogus*usage: *' '' --data "$data" --bogus cat
check "option without its value" 2 "" 'lexorin-lookup: option --data needs a value*' '' cat --data
check "missing file" 2 "" "lexorin-lookup: $dir/missing.dat: File not found." '' --data "$dir/missing.dat" cat
check "missing file, words on standard input" 2 "" "lexorin-lookup: $dir/missing.dat: File not found." \
  $'cat\n' --data "$dir/missing.dat"
# An empty name used to give "File not found." with no name at all.
check "empty file name" 2 "" 'lexorin-lookup: "": File not found.' '' --data "" cat
check "missing directory" 2 "" "lexorin-lookup: $dir/none/en.dat: Path not found." '' --data "$dir/none/en.dat" cat
check "a directory as the data file" 2 "" "lexorin-lookup: $dir/folder.dat: File access denied." '' \
  --data "$dir/folder.dat" cat
check "help" 0 "$("$tool" --help)" '' '' --help
check "version" 0 "lexorin-lookup 1.0.0.0" '' '' --version

# The usage on --help, on standard output.
if "$tool" --help 2>/dev/null | grep -q '^usage: lexorin-lookup .*WORD'; then
  echo "ok   help prints the usage"
else
  echo "FAIL help prints the usage"
  failures=$((failures + 1))
fi

# A write that fails is an error.
if [[ -w /dev/full ]]; then
  "$tool" --data "$data" cat >/dev/full 2>"$dir/stderr"
  rc=$?
  if [[ $rc -eq 2 && "$(cat "$dir/stderr")" == "lexorin-lookup: standard output: "* ]]; then
    echo "ok   failed write"
  else
    echo "FAIL failed write: status $rc, stderr: $(cat "$dir/stderr")"
    failures=$((failures + 1))
  fi
fi

# Without --data the tool reads en.dat beside itself, and names it.
cp "$tool" "$dir/lexorin-lookup"
tool="$dir/lexorin-lookup"
check "en.dat beside the tool" 0 "Noun: dash" '' '' -- -x
rm "$data"
check "no en.dat beside the tool" 2 "" "lexorin-lookup: $dir/en.dat: File not found." '' cat


# ---- the index in the user's cache -------------------------------------------------------------
# The tool caches the index of a file only once the file has been left alone for two seconds:
# the files of this part are written first, then the wait.
tool=$1
cached=$dir/cached
mkdir -p "$cached"
chmod 755 "$dir" "$cached" # readable by the unprivileged user of the read-only case
printf 'cat\tNoun\ta small feline\nCat\tNoun\ta tractor\npear\tNoun\ta fruit\n' >"$cached/en.dat"
printf 'cat\tNoun\ta small feline\nCat\tNoun\ta tractor\npeas\tNoun\tsmall one\n' >"$cached/edited"
cp "$cached/en.dat" "$cached/twice.dat"
cp "$cached/en.dat" "$cached/readonly.dat"
chmod 644 "$cached"/*
sleep 2.1

index_of() { ls "$1"/lexorin/lookup-*.idx 2>/dev/null; }
expect_cache() { # NAME FOLDER WANT(yes|no): whether FOLDER/lexorin holds exactly one index
  local n
  n=$(index_of "$2" | wc -l)
  if [[ ($3 == yes && $n -eq 1) || ($3 == no && $n -eq 0) ]]; then
    echo "ok   $1"
  else
    echo "FAIL $1: $n index files in $2/lexorin: $(ls -A "$2/lexorin" 2>&1)"
    failures=$((failures + 1))
  fi
}

both="Noun: a small feline${nl}Noun: a tractor"
export XDG_CACHE_HOME=$dir/xdg
check "first call: built and cached" 0 "$both" '' '' --data "$cached/en.dat" --ignore-case cat
expect_cache "the index lies in \$XDG_CACHE_HOME/lexorin" "$XDG_CACHE_HOME" yes
index=$(index_of "$XDG_CACHE_HOME")
inode=$(stat -c %i "$index")
check "warm call: the same answers" 0 "$both${nl}${nl}Noun: a fruit" '' '' --data "$cached/en.dat" --ignore-case cat pear
if [[ $(stat -c %i "$index") == "$inode" ]]; then
  echo "ok   a warm call leaves the index as it is"
else
  echo "FAIL a warm call wrote the index again"
  failures=$((failures + 1))
fi
check "words from standard input through the cache" 0 "Noun: a fruit${nl}${nl}${nl}Noun: a small feline" '' \
  $'pear\ndog\ncat\n' --data "$cached/en.dat"

head -c 100 "$index" >"$dir/half" && cat "$dir/half" >"$index"
check "a truncated index: the file's answers" 0 "Noun: a fruit" '' '' --data "$cached/en.dat" pear
printf 'not an index at all' >"$index"
check "a foreign file as the index: the file's answers" 0 "Noun: a fruit" '' '' --data "$cached/en.dat" pear
check "the index written again" 0 "Noun: a fruit" '' '' --data "$cached/en.dat" pear
inode=$(stat -c %i "$(index_of "$XDG_CACHE_HOME")")

# Edited in place, the same size, the modification time put back: the status change time moves.
touch -r "$cached/en.dat" "$dir/times"
dd if="$cached/edited" of="$cached/en.dat" conv=notrunc status=none
touch -r "$dir/times" "$cached/en.dat"
check "edited with the same size and time: the new answers" 0 "Noun: small one" '' '' \
  --data "$cached/en.dat" peas
check "edited with the same size and time: the old line is gone" 1 "" '' '' --data "$cached/en.dat" pear

unset XDG_CACHE_HOME
export HOME=$dir/home
check "without XDG_CACHE_HOME: the cache in ~/.cache" 0 "Noun: a small feline" '' '' --data "$cached/twice.dat" cat
expect_cache "the index lies in ~/.cache/lexorin" "$HOME/.cache" yes
unset HOME
check "no cache folder at all" 0 "Noun: a small feline" '' '' --data "$cached/twice.dat" cat
export XDG_CACHE_HOME=relative/path
check "a relative XDG_CACHE_HOME counts as none" 0 "Noun: a small feline" '' '' --data "$cached/twice.dat" cat
[[ ! -e relative ]] || { echo "FAIL a relative XDG_CACHE_HOME was written to"; failures=$((failures + 1)); }

# A read-only cache folder: root writes anywhere, so the tool runs as an unprivileged user there.
export XDG_CACHE_HOME=$dir/readonly
mkdir -p "$XDG_CACHE_HOME/lexorin"
chmod 555 "$XDG_CACHE_HOME/lexorin" "$XDG_CACHE_HOME"
as_user=()
if [[ $EUID -eq 0 ]] && command -v setpriv >/dev/null; then
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
if [[ $EUID -ne 0 || ${#as_user[@]} -gt 0 ]]; then
  out=$("${as_user[@]}" "$tool" --data "$cached/readonly.dat" cat 2>&1)
  rc=$?
  if [[ $rc -eq 0 && $out == "Noun: a small feline" ]]; then
    echo "ok   a read-only cache folder: the file's answers"
  else
    echo "FAIL a read-only cache folder: status $rc, output: $out"
    failures=$((failures + 1))
  fi
  expect_cache "a read-only cache folder stays empty" "$XDG_CACHE_HOME" no
fi

# Two processes build the index of one file at once: both answer, and the index left answers.
export XDG_CACHE_HOME=$dir/race
"$tool" --data "$cached/twice.dat" cat pear >"$dir/race1" 2>&1 &
first=$!
"$tool" --data "$cached/twice.dat" cat pear >"$dir/race2" 2>&1 &
second=$!
wait $first; rc1=$?
wait $second; rc2=$?
want="Noun: a small feline${nl}${nl}Noun: a fruit"
if [[ $rc1 -eq 0 && $rc2 -eq 0 && $(cat "$dir/race1") == "$want" && $(cat "$dir/race2") == "$want" ]]; then
  echo "ok   two processes build the index at once"
else
  echo "FAIL two processes build the index at once: $rc1 $rc2"
  failures=$((failures + 1))
fi
expect_cache "two builders leave one index and no temporary file" "$XDG_CACHE_HOME" yes
[[ $(ls -A "$XDG_CACHE_HOME/lexorin" | wc -l) -eq 1 ]] ||
  { echo "FAIL left in the cache: $(ls -A "$XDG_CACHE_HOME/lexorin")"; failures=$((failures + 1)); }
check "the index the two left" 0 "$want" '' '' --data "$cached/twice.dat" cat pear

exit $((failures > 0))

#!/usr/bin/env bash
# The README's two commands on a fresh Debian system, as a new user would run them:
#   1. builds a minimal Debian (debootstrap --variant=minbase) in a temporary folder;
#   2. copies a clean clone of this repository's HEAD into it (what is committed, nothing else);
#   3. runs scripts/run.sh there until the window shows on an X server this script starts on the
#      host, types a word, reads the results back through the clipboard, closes the window as a
#      window manager would and checks the exit code;
#   4. runs scripts/test.sh there (FRESH_TESTS=0 leaves it out).
# Prints how long each step took; the two commands' output stays in FRESH_LOGS
# (/var/tmp/lexorin-fresh-logs). Leaves nothing mounted or running, and removes the system it
# built unless FRESH_KEEP=1.
#   scripts/fresh.sh            (as root: debootstrap, chroot and mount need it)
# FRESH_SUITE (bookworm) and FRESH_MIRROR (the host's Debian mirror) choose the system.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)

[[ $(id -u) -eq 0 ]] || { echo "fresh.sh: run as root (debootstrap, chroot and mount need it)" >&2; exit 2; }

suite=${FRESH_SUITE:-bookworm}
mirror=${FRESH_MIRROR:-http://deb.debian.org/debian}
word=cat
expected="Noun:"

# On the host: debootstrap, and the X server and tools that drive the window from outside.
scripts/deps.sh e2e
command -v debootstrap >/dev/null ||
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap

root=$(mktemp -d /var/tmp/lexorin-fresh.XXXXXX)
# The new system's / as on any Debian system: mktemp makes the folder 0700, and a program run
# inside as another user (lookup_tool_test's read-only cache case) then could not load even libc.
chmod 755 "$root"
work=$(mktemp -d)
logs=${FRESH_LOGS:-/var/tmp/lexorin-fresh-logs}
mkdir -p "$logs"
xvfb_pid=""
mounted=()

# Every process whose root is the new system, so that none outlives the script.
processes_inside() {
    local link pid
    for link in /proc/[0-9]*/root; do
        pid=${link#/proc/}
        pid=${pid%/root}
        [[ "$(readlink "$link" 2>/dev/null)" == "$root" ]] && echo "$pid"
    done
    return 0
}

cleanup() {
    local pids i
    pids=$(processes_inside)
    [[ -z "$pids" ]] || kill -KILL $pids 2>/dev/null || true
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        umount -R -l "${mounted[i]}" 2>/dev/null || true
    done
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
    if [[ "${FRESH_KEEP:-0}" == 1 ]]; then
        echo "fresh.sh: the system stays in $root"
    elif ! grep -q " $root" /proc/mounts; then
        rm -rf "$root"
    else
        echo "fresh.sh: $root is still mounted; not removed" >&2
    fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "fresh.sh: FAIL: $*" >&2
    exit 1
}

bind() { # bind HOST-PATH: the host's folder, with what is mounted below it, at the same place
    # inside; a slave, so that nothing mounted or unmounted inside reaches the host
    mkdir -p "$root$1"
    mount --rbind "$1" "$root$1"
    mount --make-rslave "$root$1"
    mounted+=("$root$1")
}

inside() { # inside COMMAND: runs a shell command in the clone, inside the new system, as root
    chroot "$root" /usr/bin/env -i HOME=/root TERM="${TERM:-dumb}" LANG=C.UTF-8 \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin DISPLAY="${DISPLAY:-}" \
        CI=true bash -c "cd /root/lexorin && $1"
}

declare -a times=()
timed() { # timed NAME COMMAND...: runs it and records its time
    local name=$1 start=$SECONDS
    shift
    echo "==== $name"
    "$@" || fail "$name"
    times+=("$(printf '%-40s %5ds' "$name" $((SECONDS - start)))")
}

make_system() {
    debootstrap --variant=minbase "$suite" "$root" "$mirror" >"$work/debootstrap.log" 2>&1 ||
        { tail -20 "$work/debootstrap.log" >&2; return 1; }
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    mount -t proc proc "$root/proc" && mounted+=("$root/proc")
    mount -t sysfs sys "$root/sys" && mounted+=("$root/sys")
    bind /dev
    mount -t tmpfs tmpfs "$root/tmp" && mounted+=("$root/tmp")
}

copy_clean_clone() {
    git clone -q --no-hardlinks "$repo" "$root/root/lexorin"
}

# The X server is the host's; the program inside reaches it through the socket folder.
start_display() {
    source scripts/xvfb.sh
    start_xvfb "$work" || return 1
    bind /tmp/.X11-unix
    g++ -O1 -o "$work/close_window" tests/e2e/close_window.cpp -lX11
}

# README's first command, in the background until its window shows; then used and closed.
run_command() {
    inside 'scripts/run.sh' >"$logs/run.log" 2>&1 &
    local run_pid=$! window="" got="" status=0
    # Installing and building come first: up to an hour on a slow machine.
    for _ in $(seq 3600); do
        window=$(xdotool search --onlyvisible --name '^Lexorin$' 2>/dev/null | head -1 || true)
        [[ -n "$window" ]] && break
        kill -0 "$run_pid" 2>/dev/null || { tail -30 "$logs/run.log" >&2; return 1; }
        sleep 1
    done
    [[ -n "$window" ]] || { echo "no window within an hour" >&2; return 1; }
    xdotool windowfocus --sync "$window" type "$word"
    xdotool key Tab
    for _ in $(seq 50); do
        printf '' | xclip -selection clipboard -i
        xdotool key ctrl+a ctrl+c
        got=$(xclip -o -selection clipboard 2>/dev/null || true)
        [[ "$got" == *"$expected"* ]] && break
        sleep 0.1
    done
    [[ "$got" == *"$expected"* ]] || { echo "\"$word\" showed: ${got:-nothing}" >&2; return 1; }
    echo "\"$word\": $(head -1 <<<"$got")"
    "$work/close_window" "$window"
    wait "$run_pid" || status=$?
    ((status == 0)) || { tail -30 "$logs/run.log" >&2; echo "exit code $status" >&2; return 1; }
}

test_command() {
    echo "(its output: $logs/test.log)"
    inside 'scripts/test.sh' >"$logs/test.log" 2>&1 || { tail -40 "$logs/test.log" >&2; return 1; }
    grep -E '^(==== |[0-9]+% tests passed)' "$logs/test.log" || true
}

timed "debootstrap $suite (minbase)" make_system
timed "clean clone of HEAD" copy_clean_clone
start_display || fail "no X display"
timed "scripts/run.sh: window, \"$word\", closed" run_command
if [[ "${FRESH_TESTS:-1}" != 0 ]]; then
    timed "scripts/test.sh" test_command
fi

echo "fresh.sh: passed on a fresh $suite"
printf '%s\n' "${times[@]}"

#!/usr/bin/env bash
# The Release build as a user or a distribution makes it, and the Debian package made from it:
# a plain -DCMAKE_BUILD_TYPE=Release tree (warnings as errors, as everywhere in CI), cpack -G DEB,
# lintian (errors fail), the package unpacked into a temporary root with the look-up and the
# window started from there, and a distribution's install with an absolute libexec directory.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/xvfb.sh

scripts/deps.sh run gui dict package e2e
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLEXORIN_WERROR=ON
cmake --build "$build"

rm -f "$build"/lexorin_*.deb
(cd "$build" && cpack -G DEB)
deb=$(ls "$build"/lexorin_*_*.deb)
echo "package: $deb, $(stat -c %s "$deb") bytes"
lintian --fail-on error "$deb"

root=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [[ -z "$xvfb_pid" ]] || kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$root"
}
trap cleanup EXIT
# lexorin-lookup keeps its index in the user's cache: this run's own, not the user's.
export XDG_CACHE_HOME=$root/cache
dpkg -x "$deb" "$root"
out=$(cd / && "$root/usr/bin/lexorin-lookup" apple)
grep -q '^Noun: ' <<<"$out" || { echo "the unpacked lexorin-lookup does not answer 'apple': $out" >&2; exit 1; }
echo "unpacked lexorin-lookup apple: $(head -1 <<<"$out")"

# The unpacked window under Xvfb: its X11 class is the desktop file's StartupWMClass.
want=$(sed -n 's/^StartupWMClass=//p' "$root/usr/share/applications/lexorin.desktop")
mkdir "$root/xvfb"
start_xvfb "$root/xvfb" 800x600x24 || { echo "Xvfb did not start" >&2; exit 1; }
"$root/usr/bin/lexorin" >/dev/null 2>&1 &
program=$!
class=""
for _ in $(seq 50); do
  for window in $(xdotool search --pid "$program" 2>/dev/null); do
    class=$(xprop -id "$window" WM_CLASS 2>/dev/null | sed -n 's/^WM_CLASS(STRING) = "\([^"]*\)", "\([^"]*\)"$/\2/p' || true)
    [[ -z "$class" ]] || break 2
  done
  sleep 0.2
done
kill "$program" 2>/dev/null || true
wait "$program" 2>/dev/null || true
[[ "$class" == "$want" ]] || { echo "WM_CLASS '$class', the desktop file says '$want'" >&2; exit 1; }
echo "unpacked lexorin: WM_CLASS $class"

# A distribution's install: prefix /usr, an absolute libexec directory (the host's multiarch
# folder, as Debian's packages use it), DESTDIR.
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || "${CXX:-c++}" -dumpmachine)
cmake "$build" -DCMAKE_INSTALL_LIBEXECDIR="/usr/lib/$multiarch" >/dev/null
stage="$root/stage"
DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null
cmake "$build" -UCMAKE_INSTALL_LIBEXECDIR >/dev/null
[[ $(readlink "$stage/usr/bin/lexorin") == "../lib/$multiarch/lexorin/dicttest" ]]
out=$(cd / && "$stage/usr/bin/lexorin-lookup" apple)
grep -q '^Noun: ' <<<"$out" || { echo "lexorin-lookup with an absolute libexec directory: $out" >&2; exit 1; }
echo "install with an absolute libexec directory: ok"

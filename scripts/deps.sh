#!/usr/bin/env bash
# Installs the Debian packages that the given groups need, when any is missing.
#   scripts/deps.sh build gui dict e2e ...
# Groups: run (what building and running the program needs: compiler, CMake, Ninja and make,
#         CMake's default generator; with gui and dict), build (compilers, CMake, GoogleTest,
#         Google Benchmark),
#         gui (Qt 6 Widgets, fontconfig's headers, fonts),
#         dict (WordNet, GCIDE, FOLDOC, VERA and a word list, zlib), e2e (Xvfb, xdotool, xclip, a window manager,
#         a session bus),
#         robust (Clang sanitizer and fuzzer runtime of the default Clang), windows (mingw-w64, wine, GoogleTest sources,
#         NSIS and Python for the installer and its pictures)
#         bench (Google Benchmark, valgrind for callgrind, GNU time),
#         package (cpack's Debian package, lintian, the desktop file and AppStream validators)
set -euo pipefail

declare -A group=(
  [run]="cmake ninja-build make g++ pkg-config"
  [build]="cmake ninja-build make g++ clang pkg-config libgtest-dev googletest libbenchmark-dev"
  [gui]="qt6-base-dev qt6-qpa-plugins libgl-dev libfontconfig-dev fonts-crosextra-caladea fonts-crosextra-carlito fonts-dejavu-core"
  [dict]="wordnet-base dict-gcide dict-foldoc dict-vera wamerican zlib1g-dev"
  [e2e]="xvfb xauth xdotool xclip x11-utils libx11-dev openbox dbus-daemon"
  [robust]="clang libclang-rt-dev"
  [windows]="mingw-w64 wine wine64 googletest nsis binutils python3"
  [bench]="libbenchmark-dev valgrind time"
  [package]="dpkg-dev file lintian appstream desktop-file-utils"
)

wanted=()
for name in "$@"; do
  [[ -n "${group[$name]+x}" ]] || { echo "deps.sh: unknown group '$name'" >&2; exit 2; }
  for pkg in ${group[$name]}; do
    status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || wanted+=("$pkg")
  done
done

if ((${#wanted[@]})); then
  echo "Installing: ${wanted[*]}"
  sudo=""
  [[ $(id -u) -eq 0 ]] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${wanted[@]}"
fi

#!/usr/bin/env bash
# Robustness and portability checks, after the normal tests:
#   asan           the core, the tools and their tests built with ASan + UBSan (preset asan),
#                  tests run;
#   scalar         the core, the look-up tool and their tests built with the scalar paths only,
#                  without SSE2 (preset scalar, LEXORIN_SIMD=OFF), tests run;
#   tsan           the core, the Qt program and the tests built with ThreadSanitizer (preset
#                  tsan); the tests labelled "threads" run, each program once: the load begun at
#                  entry and fontconfig's thread, beside Qt's start-up in app_test;
#   fuzz           each libFuzzer target run for LEXORIN_FUZZ_SECONDS (default 60) from the seeds;
#   windows        the Windows program (dicttest.exe on the Win32 API), the look-up tool and the
#                  tests cross-built with mingw-w64 (preset mingw);
#   windows-tests  the core, window and end-to-end tests run under wine in a fresh prefix on an
#                  Xvfb display; when wine cannot start, compiled only;
#   windows-zip    the portable Windows ZIP (cpack -G ZIP in the mingw tree) with an en.dat
#                  written by the host's lexorin-mkdat; its files and papers are checked
#                  (tests/windows_zip_test.sh);
#   windows-installer  the Windows installer (cpack -G NSIS in the mingw tree), installed,
#                  started and uninstalled under wine in a fresh prefix
#                  (tests/windows_installer_test.sh); after windows-zip, which made en.dat.
#   scripts/robust.sh [STAGE...]   the stages named, in the order above; all without a name
# Prints the time of each stage at the end. Fails when any stage fails.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/xvfb.sh

all_stages=(asan scalar tsan fuzz windows windows-tests windows-zip windows-installer)
for name in "$@"; do
  [[ " ${all_stages[*]} " == *" $name "* ]] ||
    { echo "robust.sh: unknown stage '$name'; the stages are: ${all_stages[*]}" >&2; exit 2; }
done
selected=" ${*:-${all_stages[*]}} "

scripts/deps.sh build robust windows e2e dict

declare -a report=()
stage() { # stage ID NAME COMMAND...: runs it when ID is selected
  local id=$1 name=$2 start=$SECONDS
  shift 2
  [[ "$selected" == *" $id "* ]] || return 0
  echo "==== $name"
  if "$@"; then
    report+=("$(printf '%-34s %5ds  ok' "$name" $((SECONDS - start)))")
  else
    report+=("$(printf '%-34s %5ds  FAILED' "$name" $((SECONDS - start)))")
    printf '%s\n' "${report[@]}"
    exit 1
  fi
}

# Each stage chains its steps with &&: errexit does not act inside the `if` that runs it.
sanitizers() {
  cmake --preset asan >/dev/null &&
    cmake --build --preset asan -j2 &&
    ctest --preset asan -j2
}

scalar_paths() {
  cmake --preset scalar >/dev/null &&
    cmake --build --preset scalar -j2 &&
    ctest --preset scalar -j2
}

# The tests labelled "threads" (the tsan test preset picks them), each program as one test: a
# process per test case costs minutes under ThreadSanitizer. Qt and the system libraries are
# not instrumented; the preset's TSAN_OPTIONS leave out reports that arise inside them alone.
threads() {
  cmake --preset tsan >/dev/null &&
    cmake --build --preset tsan -j2 &&
    ctest --preset tsan -j2
}

windows_build() {
  cmake --preset mingw >/dev/null &&
    cmake --build --preset mingw -j2
}

# A fresh prefix each run; wine's first start creates it, which takes a while, so it is done
# once here and not inside a test's time limit. A persistent wineserver saves a start per test.
# The window tests need an X display: one Xvfb serves the whole stage.
windows_tests() {
  local status=0 xvfb_pid="" xvfb_dir
  export WINEDEBUG=-all
  WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/lexorin-wine.XXXXXX") || return 1
  export WINEPREFIX
  xvfb_dir=$(mktemp -d "${TMPDIR:-/tmp}/lexorin-xvfb.XXXXXX") || return 1
  if ! start_xvfb "$xvfb_dir"; then
    echo "windows tests: Xvfb did not start"
    status=1
  fi
  if ((status == 0)); then
    if command -v wine >/dev/null && wineserver -p && timeout 300 wine cmd /c exit >/dev/null 2>&1; then
      # With no window manager on the display, wine waits up to 2 s for every managed window it
      # destroys to be withdrawn; windows it leaves unmanaged are gone at once.
      wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 || true
      ctest --preset mingw -j2 --output-on-failure || status=1
    else
      echo "NOTE: wine cannot start here: the Windows tests were compiled, not run."
    fi
  fi
  wineserver -k >/dev/null 2>&1 || true
  kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$WINEPREFIX" "$xvfb_dir"
  return $status
}

# The ZIP holds both programs, en.dat, a README and the licence texts (tests/windows_zip_test.sh
# checks them). en.dat comes from the host build's lexorin-mkdat (the "dict" packages); an
# en.dat already there is used as it is.
windows_package() {
  local en_dat=$PWD/build/default/dicttest/en.dat zip
  if [[ ! -s "$en_dat" ]]; then
    cmake --preset default >/dev/null && cmake --build --preset default -j2 --target en_dat || return 1
  fi
  # The ZIP's name and its top folder carry the project's version: taken from cpack's report.
  zip=$(cmake --preset mingw -DLEXORIN_PACKAGE_EN_DAT="$en_dat" >/dev/null &&
    cd build/mingw && cpack -G ZIP | sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p') || return 1
  [[ -f "$zip" ]] || { echo "cpack named no package"; return 1; }
  tests/windows_zip_test.sh "$zip" || return 1
  echo "$zip: $(stat -c %s "$zip") bytes"
  cmake -E tar tvf "$zip" | awk '/\.exe$/ { print "  " $NF ": " $5 " bytes" }'
}

# The installer holds what the ZIP holds, so it comes after the ZIP's stage, which made en.dat.
# The round trip needs wine; where it cannot start, the installer is only built. It makes its own
# prefix and display: the test stage's are gone.
windows_installer() {
  local installer status=0
  installer=$(cd build/mingw && cpack -G NSIS | sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p') || return 1
  [[ -f "$installer" ]] || { echo "cpack named no installer"; return 1; }
  echo "$installer: $(stat -c %s "$installer") bytes"
  if command -v wine >/dev/null; then
    env -u WINEPREFIX -u DISPLAY tests/windows_installer_test.sh "$installer" \
      build/mingw/tests/win32_driver.exe cat || status=$?
  else
    status=77
  fi
  if ((status == 77)); then
    echo "NOTE: wine cannot start here: the installer was built, not tried."
    return 0
  fi
  return $status
}

stage asan "sanitizers (asan build + tests)" sanitizers
stage scalar "scalar paths (LEXORIN_SIMD=OFF)" scalar_paths
stage tsan "threads (tsan build + tests)" threads
stage fuzz "fuzzing (${LEXORIN_FUZZ_SECONDS:-60}s per target)" fuzz/run.sh "${LEXORIN_FUZZ_SECONDS:-60}"
stage windows "windows (mingw build)" windows_build
stage windows-tests "windows tests (wine, Xvfb)" windows_tests
stage windows-zip "windows zip (cpack)" windows_package
stage windows-installer "windows installer (NSIS, wine)" windows_installer

echo "==== robust.sh stages"
printf '%s\n' "${report[@]}"

# Sourced by the scripts that need an X display of their own: the end-to-end tests, the Windows
# tests and the start-up benchmark.
#   start_xvfb DIR [SCREEN]
# Starts Xvfb on a display it picks itself (SCREEN: 1024x768x24 unless given), with its display
# number and log kept in DIR; sets xvfb_pid and exports DISPLAY. Returns 1, with the server's
# log on standard error, when no display comes up within ten seconds. The caller kills
# $xvfb_pid when it is done. -noreset: without it the server resets each time its last client
# goes, and a program that connects during the reset finds no display.
start_xvfb() {
  local dir=$1 screen=${2:-1024x768x24} _
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$dir/xvfb.display" 2>"$dir/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [[ -s "$dir/xvfb.display" ]] && break
    sleep 0.1
  done
  if [[ ! -s "$dir/xvfb.display" ]]; then
    cat "$dir/xvfb.log" >&2
    return 1
  fi
  export DISPLAY=":$(tr -d '\n' <"$dir/xvfb.display")"
}

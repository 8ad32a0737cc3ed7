# shellcheck shell=bash
# Shared by the end-to-end tests: sourced with E2E_STATE, STAMPIX_EXE,
# E2E_HELPER and TRAY_ICON_DIR set by CTest. Every process a test starts is
# recorded and stopped by its PID when the test ends.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/lib/processes.sh"

DISPLAY=$(cat "$E2E_STATE/display.name")
export DISPLAY
export WINEPREFIX=$E2E_STATE/prefix
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# The checks expect English designators (AM, PM) and a UTF-8 terminal.
export LC_ALL=C.UTF-8
work=$(mktemp -d "$E2E_STATE/test.XXXXXX")
stampix_pid=""
# E2E_EVENTS_ONLY=1: the path Windows takes. The target windows raise the
# WinEvents themselves (Wine raises none), and Stampix, by its test switch,
# follows only them: no foreground watch, no safety tick.
if [ "${E2E_EVENTS_ONLY:-0}" = 1 ]; then
  open_mode=open-raising
  export STAMPIX_TEST_EVENTS_ONLY=1
  # shellcheck disable=SC2034 # read by the benchmarks that source this
  path_name="events only"
else
  open_mode=open
  # shellcheck disable=SC2034
  path_name="Wine foreground watch"
fi

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

note() { echo "-- $*"; }

# wait_for SECONDS DESCRIPTION COMMAND...: polls until COMMAND succeeds.
poll_gave_up() { fail "timed out after $2 s waiting for: $1"; }
wait_for() { poll "$@"; }

helper() { wine "$E2E_HELPER" "$@" </dev/null 2>/dev/null | tr -d '\r'; return "${PIPESTATUS[0]}"; }

hex() { printf '%s' "$1" | od -An -tx1 | tr -d ' \n'; }

# open_target NAME CAPTION: a window of the helper, in front.
open_target() {
  wine "$E2E_HELPER" "$open_mode" "$1" "$(hex "$2")" </dev/null >"$work/target-$1.log" 2>&1 &
  pids+=($!)
  # Stampix may stamp it before the first look: the window, not its caption.
  wait_for 20 "target $1 in front" helper in-front "$1"
}

caption() { helper caption "$1"; }

caption_is() { [ "$(caption "$1")" = "$2" ]; }

# Own caption, " - " and a time with seconds.
stamped_as() {
  local text
  text=$(caption "$1")
  [[ "$text" == "$2 - "[0-2][0-9]:[0-5][0-9]:[0-5][0-9] ]]
}

stampix_window_exists() { helper stampix-state >/dev/null; }

no_stampix_window() { ! stampix_window_exists; }

# tray_click MOUSE...: the tray callbacks, each of which must reach Stampix.
tray_click() {
  local mouse
  for mouse in "$@"; do
    helper stampix-tray "$mouse" || fail "Stampix's window was not there for tray message $mouse"
  done
}

# start_stampix [ARGS...]: the program under test, waited for until its
# window exists.
start_stampix() {
  # A Stampix still ending from an earlier test would make this a second launch.
  wait_for 20 "no Stampix window left from before" no_stampix_window
  wine "$STAMPIX_EXE" "$@" </dev/null >"$work/stampix.log" 2>&1 &
  stampix_pid=$!
  pids+=("$stampix_pid")
  wait_for 30 "Stampix's window" stampix_window_exists
  stampix_running || fail "Stampix ended at start: $(cat "$work/stampix.log")"
}

stampix_running() { [ -n "$stampix_pid" ] && kill -0 "$stampix_pid" 2>/dev/null; }

# stop_stampix_by_close: WM_CLOSE from the helper, then the exit code.
wait_stampix_exit() {
  wait_for 30 "Stampix to end" not_alive "$stampix_pid"
  local code=0
  wait "$stampix_pid" || code=$?
  stampix_pid=""
  return "$code"
}

state_of_stampix() { helper stampix-state; }

# The settings key's own values as text, exported by Wine's own reg tool;
# subkeys the program may keep below it are left out.
registry() {
  rm -f "$work/export.reg"
  wine reg export 'HKCU\Software\Quillon\Stampix' "$work/export.reg" /y </dev/null >/dev/null 2>&1 ||
    return 0
  iconv -f UTF-16 -t UTF-8 "$work/export.reg" | tr -d '\r' | sed '1s/^\xEF\xBB\xBF//' |
    awk '/^\[/ { sections++ } sections <= 1'
}

registry_value() {  # NAME: the value's data, or nothing when it is missing
  registry | sed -n "s/^\"$1\"=\"\\(.*\\)\"\$/\\1/p"
}

clear_registry() {
  wine reg delete 'HKCU\Software\Quillon' /f </dev/null >/dev/null 2>&1 || true
}

set_registry() {  # NAME VALUE
  wine reg add 'HKCU\Software\Quillon\Stampix' /v "$1" /t REG_SZ /d "$2" /f </dev/null >/dev/null 2>&1 ||
    fail "could not set $1"
}

# Which tray picture the taskbar shows: "on", "off" or "none".
tray_picture() {
  import -display "$DISPLAY" -window root "$work/screen.png" 2>/dev/null || { echo none; return; }
  convert "$work/screen.png" -gravity SouthEast -crop 240x40+0+0 +repage "$work/tray.png"
  local kind
  for kind in on off; do
    [ -f "$work/tray_$kind.png" ] || convert "$TRAY_ICON_DIR/tray_$kind.ico" "$work/tray_$kind.png"
    if compare -metric AE -subimage-search "$work/tray.png" "$work/tray_$kind.png" null: \
      >/dev/null 2>&1; then
      echo "$kind"
      return
    fi
  done
  echo none
}

tray_shows() { [ "$(tray_picture)" = "$1" ]; }

# tray_icon_centre on|off: "X Y" of the middle of that picture on screen, as
# the shell draws it; nothing when it is not there.
tray_icon_centre() {
  import -display "$DISPLAY" -window root "$work/screen.png" 2>/dev/null || return 1
  [ -f "$work/tray_$1.png" ] || convert "$TRAY_ICON_DIR/tray_$1.ico" "$work/tray_$1.png"
  local found
  # The match is printed as "0 (0) @ X,Y" on the error stream.
  found=$(compare -metric AE -subimage-search "$work/screen.png" "$work/tray_$1.png" null: 2>&1 |
    sed -n 's/.*@ \([0-9]*\),\([0-9]*\).*/\1 \2/p') || true
  [ -n "$found" ] || return 1
  echo "$((${found% *} + 8)) $((${found#* } + 8))"
}

screenshot() {  # NAME: kept beside the test's other files
  import -display "$DISPLAY" -window root "$E2E_STATE/$1.png" 2>/dev/null || true
}

finish() {
  local code=$?
  STOP_GRACE_SECONDS=5 stop_started
  clear_registry
  if [ "$code" -eq 0 ]; then rm -rf "$work"; else echo "files kept in $work" >&2; fi
  exit "$code"
}
trap finish EXIT
# Under set -e a failing step ends the test; say which one.
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND" >&2' ERR

# As after an earlier run: a first start (nothing stored) would open the
# options window to say that Stampix runs. A rule count of -1 reads as no
# value does.
seed_earlier_run() { set_registry RemoveCount -1; }

# Each test starts with no options of its own and without a Stampix left
# running.
clear_registry
[ -n "${STAMPIX_FIRST_RUN:-}" ] || seed_earlier_run

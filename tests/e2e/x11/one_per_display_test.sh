#!/usr/bin/env bash
# One Stampix per display, whoever starts the second copy and from where.
# A copy started from another runtime folder, without one, or after the
# runtime folder was removed and made again is a second launch: it ends
# with 0 and the instance of its display shows its window; a copy of
# another user is refused with a message box and exit code 1. In every case
# the title carries one stamp, never two, also when four copies start at
# the same moment. On a second display the same user runs a second
# instance, whose show requests stay on that display.
source "$(dirname "$0")/lib.sh"
e2e_begin

start_xterm "Target"; target=$XTERM_WINDOW
display_a=$DISPLAY
first_runtime=$XDG_RUNTIME_DIR
start_stampix /noicon
first=$STAMPIX_PID
activate "$target"
wait_until 15 "stamping on the first display" is_stamped "$target" Target

# stamped_once_for SECONDS: a second stamper would show as
# "Target - hh:mm:ss - hh:mm:ss" within a tick or two.
stamped_once_for() {
  local i
  for ((i = 0; i < $1 * 10; i++)); do
    is_stamped "$target" Target || e2e_fail "not stamped exactly once: $(title_of "$target")"
    sleep 0.1
  done
}

# options_window_of PID: its visible options window on $DISPLAY.
options_window_of() { STAMPIX_PID=$1 options_window; }
no_options_window_of() { ! options_window_of "$1"; }

e2e_log "case: the same user on a second display runs a second instance"
e2e_start_xvfb
openbox --sm-disable >"$E2E_DIR/wm-b.log" 2>&1 &
e2e_track $!
wait_until 20 "openbox on the second display" root_has _NET_SUPPORTING_WM_CHECK
start_xterm "Other display"; target_b=$XTERM_WINDOW
start_stampix /noicon
second=$STAMPIX_PID
activate "$target_b"
wait_until 15 "stamping on the second display" is_stamped "$target_b" "Other display"
"$STAMPIX_BIN" /noicon >>"$E2E_DIR/stampix.log" 2>&1 || e2e_fail "a launch on the second display failed"
wait_until 10 "the second display's window shown" options_window_of "$second"
DISPLAY=$display_a no_options_window_of "$first" ||
  e2e_fail "the request of the second display showed the first display's window"
kill -TERM "$second"
STAMPIX_PID=$second wait_stampix_exit 0
title_is "$target_b" "Other display" || e2e_fail "second display: $(title_of "$target_b")"
export DISPLAY=$display_a

# launch_then CASE EXPECTED-CODE [ENV...]: a second launch on the first
# display in a changed environment.
launch_then() {
  local what=$1 expected=$2 code=0
  shift 2
  e2e_log "case: $what"
  timeout 20 env "$@" "$STAMPIX_BIN" /noicon >"$E2E_DIR/launch.log" 2>&1 || code=$?
  cat "$E2E_DIR/launch.log" >>"$E2E_DIR/stampix.log"
  [ "$code" -eq "$expected" ] || e2e_fail "$what: ended with $code, expected $expected"
}

# The options window brought to the front (it stays shown from the first
# case on), then the target again.
options_window_active() { is_active "$(options_window_of "$first")"; }
expect_window_shown() {
  wait_until 10 "$1: the window shown in front" options_window_active
  # The box had the focus.
  activate "$target"
  wait_until 5 "$1: the target stamped again" is_stamped "$target" Target
  stamped_once_for 2
}

mkdir -m 0700 "$E2E_DIR/run-2"
launch_then "another runtime folder" 0 XDG_RUNTIME_DIR="$E2E_DIR/run-2"
expect_window_shown "another runtime folder"
launch_then "no runtime folder" 0 -u XDG_RUNTIME_DIR
expect_window_shown "no runtime folder"
rm -rf "$first_runtime"
mkdir -m 0700 "$first_runtime"
launch_then "the runtime folder removed and made again" 0
expect_window_shown "the runtime folder made anew"

if [ "$(id -u)" -eq 0 ] && command -v runuser >/dev/null && command -v xhost >/dev/null; then
  xhost +si:localuser:nobody >/dev/null
  other_home=$(mktemp -d "${TMPDIR:-/tmp}/stampix-nobody.XXXXXX")
  chown nobody "$other_home"
  trap 'e2e_cleanup; rm -rf "$other_home"' EXIT
  e2e_log "case: another user on the same display"
  # Its session bus is not ours, so it tells why in a message box.
  runuser -u nobody -- env -u XDG_RUNTIME_DIR HOME="$other_home" XDG_CONFIG_HOME="$other_home" \
    DISPLAY="$DISPLAY" "$STAMPIX_BIN" /noicon >"$E2E_DIR/launch.log" 2>&1 &
  launcher=$!
  e2e_track "$launcher"
  other_box() {
    local pid
    pid=$(pgrep -P "$launcher" -x stampix) || return 1
    xdotool search --onlyvisible --pid "$pid" --name '^Stampix' | head -n1 | grep .
  }
  wait_until 10 "another user's copy saying why in a message box" other_box
  activate "$(other_box)"
  xdotool windowfocus --sync "$(other_box)"
  xdotool key --clearmodifiers Return
  wait_until 10 "another user's copy to end" not_alive "$launcher"
  code=0
  wait "$launcher" || code=$?
  cat "$E2E_DIR/launch.log" >>"$E2E_DIR/stampix.log"
  [ "$code" -eq 1 ] || e2e_fail "another user's copy ended with $code, expected 1"
  grep -q 'already runs on this display for someone else (user 0, process' "$E2E_DIR/launch.log" ||
    e2e_fail "another user's copy said: $(cat "$E2E_DIR/launch.log")"
  [ ! -e "$other_home/Quillon/Stampix.ini" ] || e2e_fail "another user's copy wrote settings"
  # The box had the focus.
  activate "$target"
  stamped_once_for 2
else
  e2e_log "another user: skipped (needs root, runuser and xhost)"
fi

STAMPIX_PID=$first
stampix_alive || e2e_fail "the first instance ended"
kill -TERM "$first"
wait_stampix_exit 0
title_is "$target" "Target" || e2e_fail "title not given back: $(title_of "$target")"

e2e_log "case: four launches at the same moment, each from a runtime folder of its own"
at_once=()
for i in 1 2 3 4; do
  mkdir -m 0700 "$E2E_DIR/run-at-once-$i"
  XDG_RUNTIME_DIR="$E2E_DIR/run-at-once-$i" "$STAMPIX_BIN" /noicon >>"$E2E_DIR/stampix.log" 2>&1 &
  at_once+=("$!")
  e2e_track "$!"
done
alive_count() {
  local pid n=0
  for pid in "${at_once[@]}"; do not_alive "$pid" || n=$((n + 1)); done
  echo "$n"
}
one_left() { [ "$(alive_count)" -eq 1 ]; }
wait_until 15 "all but one launch to end" one_left
activate "$target"
wait_until 15 "stamped by the one left" is_stamped "$target" Target
stamped_once_for 2
one_left || e2e_fail "$(alive_count) instances run"
for pid in "${at_once[@]}"; do
  code=0
  if not_alive "$pid"; then
    wait "$pid" || code=$?
    [ "$code" -eq 0 ] || e2e_fail "a launch at the same moment ended with $code"
  else
    STAMPIX_PID=$pid
  fi
done
kill -TERM "$STAMPIX_PID"
wait_stampix_exit 0
title_is "$target" "Target" || e2e_fail "title not given back: $(title_of "$target")"
e2e_log "ok"

#!/usr/bin/env bash
# Qt's own command-line options never abort the program: an unknown
# -platform is refused with a message, -display is honoured (an unreachable
# one ends with the usual message), other Qt options are noted and the
# program runs.
source "$(dirname "$0")/../e2e/x11/lib.sh"
e2e_begin

start_xterm "Target"; target=$XTERM_WINDOW
start_xterm "Other"; other=$XTERM_WINDOW

ends_with() {  # CODE MESSAGE ARGS...
  local expected=$1 message=$2
  shift 2
  : >"$E2E_DIR/stampix.log"
  start_stampix "$@"
  wait_stampix_exit "$expected"
  grep -qF -- "$message" "$E2E_DIR/stampix.log" || e2e_fail "$*: no '$message'"
}

ends_with 2 "stampix: -platform nope: only xcb" -platform nope
ends_with 2 "stampix: -platform needs a value" /noicon -platform
# A display nobody serves: the lowest number without a socket or lock.
free=987
while [ -e "/tmp/.X11-unix/X$free" ] || [ -e "/tmp/.X$free-lock" ]; do free=$((free + 1)); done
ends_with 1 "stampix: cannot open the X display" -display ":$free"

# The display named on the command line wins over DISPLAY.
: >"$E2E_DIR/stampix.log"
real=$DISPLAY
DISPLAY=":$free" start_stampix /noicon -display "$real" -style nope -reverse
activate "$target"
wait_until 15 "stamping on the display named by -display" is_stamped "$target" Target
grep -q "Qt's option -style nope has no effect here" "$E2E_DIR/stampix.log" || e2e_fail "-style not noted"
kill -TERM "$STAMPIX_PID"
wait_stampix_exit 0
title_is "$target" "Target" || e2e_fail "title not restored"
activate "$other"
e2e_log "ok"

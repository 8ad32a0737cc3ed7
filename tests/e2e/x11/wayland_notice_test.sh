#!/usr/bin/env bash
# In a Wayland session the program says once that only X11 windows can be
# stamped, and goes on through XWayland (here: the Xvfb display); with no X
# display at all it says so in one line. (XWayland told from the server
# itself: xwayland_menu_test.sh.)
source "$(dirname "$0")/lib.sh"
e2e_begin

start_xterm "Target"; target=$XTERM_WINDOW
WAYLAND_DISPLAY=wayland-stampix-test XDG_SESSION_TYPE=wayland start_stampix /noicon
activate "$target"
wait_until 15 "stamping through X11" is_stamped "$target" Target
[ "$(grep -c 'only X11 (XWayland) windows' "$E2E_DIR/stampix.log")" -eq 1 ] || e2e_fail "no single notice"
e2e_log "ok with XWayland"

# Without any X display: one line that says why nothing is stamped, not a
# notice about stamping followed by a failure.
for session in wayland x11; do
  code=0
  env -u DISPLAY WAYLAND_DISPLAY=wayland-stampix-test XDG_SESSION_TYPE=$session \
    "$STAMPIX_BIN" /noicon >"$E2E_DIR/no-display.out" 2>"$E2E_DIR/no-display.err" || code=$?
  [ "$code" -eq 1 ] || e2e_fail "no display ($session): ended with $code"
  lines=$(wc -l <"$E2E_DIR/no-display.err")
  [ "$lines" -eq 1 ] || e2e_fail "no display ($session): $lines lines: $(cat "$E2E_DIR/no-display.err")"
  grep -q 'DISPLAY is not set' "$E2E_DIR/no-display.err" || e2e_fail "no display ($session): $(cat "$E2E_DIR/no-display.err")"
  grep -q 'can be stamped' "$E2E_DIR/no-display.err" && e2e_fail "no display ($session): promises stamping"
done
e2e_log "ok without a display"

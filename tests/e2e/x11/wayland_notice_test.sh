#!/usr/bin/env bash
# In a Wayland session the program says once that only X11 windows can be
# stamped, and goes on through XWayland (here: the Xvfb display).
source "$(dirname "$0")/lib.sh"
e2e_begin

start_xterm "Target"; target=$XTERM_WINDOW
WAYLAND_DISPLAY=wayland-stampix-test XDG_SESSION_TYPE=wayland start_stampix /noicon
activate "$target"
wait_until 15 "stamping through X11" is_stamped "$target" Target
[ "$(grep -c 'only X11 (XWayland) windows' "$E2E_DIR/stampix.log")" -eq 1 ] || e2e_fail "no single notice"
e2e_log "ok"

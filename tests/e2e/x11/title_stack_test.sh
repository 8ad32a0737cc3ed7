#!/usr/bin/env bash
# xterm's title stack: a program (vim with "set title") saves the title
# while it is stamped (CSI 22 t), renames the window, and on its exit puts
# the saved title back (CSI 23 t). That text is our stamp, so the window's
# own caption is what it stood for, not a new name to stamp over; after
# SIGTERM the title is exactly the original.
source "$(dirname "$0")/lib.sh"
e2e_begin

own="bash in ~/src"
mkfifo "$E2E_DIR/step"
start_xterm "$own" "read a <'$E2E_DIR/step'; printf '\\033[22;0t'; \
read a <'$E2E_DIR/step'; printf '\\033]2;vim notes.txt\\007'; \
read a <'$E2E_DIR/step'; printf '\\033[23;0t'; sleep 600"
term=$XTERM_WINDOW

start_stampix /noicon
activate "$term"
wait_until 15 "the terminal stamped" is_stamped "$term" "$own"
saved=$(title_of "$term")
echo save >"$E2E_DIR/step"
e2e_log "saved while stamped: $saved"
echo rename >"$E2E_DIR/step"
wait_until 10 "vim's title stamped" is_stamped "$term" "vim notes.txt"
# A second on, so that the stamp put back is an old one.
sleep 1.2
echo restore >"$E2E_DIR/step"
wait_until 10 "the own caption stamped again" is_stamped "$term" "$own"
sleep 1.5
is_stamped "$term" "$own" || e2e_fail "the title became: $(title_of "$term")"

kill -s TERM "$STAMPIX_PID"
wait_stampix_exit 0
title_is "$term" "$own" || e2e_fail "after SIGTERM the title is: $(title_of "$term")"
e2e_log "ok"

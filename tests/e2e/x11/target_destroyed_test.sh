#!/usr/bin/env bash
# The stamped window goes away: the program carries on with the next one.
source "$(dirname "$0")/lib.sh"
e2e_begin

start_xterm "Doomed"; doomed=$XTERM_WINDOW; doomed_pid=$XTERM_PID
start_xterm "Survivor"; survivor=$XTERM_WINDOW
start_stampix /noicon
activate "$doomed"
wait_until 15 "the doomed window stamped" is_stamped "$doomed" Doomed

kill "$doomed_pid"
wait_until 10 "the window gone" not_alive "$doomed_pid"
activate "$survivor"
wait_until 15 "the next window stamped" is_stamped "$survivor" Survivor
stampix_alive || e2e_fail "stampix ended with its target"
kill -TERM "$STAMPIX_PID"
wait_stampix_exit 0
title_is "$survivor" "Survivor" || e2e_fail "caption left as: $(title_of "$survivor")"
e2e_log "ok"

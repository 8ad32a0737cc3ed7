#!/usr/bin/env bash
# twm has no EWMH and reparents each client into a frame, which becomes the
# root's child: the window stamped is the client (the one with WM_STATE),
# and it gets its caption back when the focus moves on.
source "$(dirname "$0")/lib.sh"
e2e_begin twm

start_xterm "Alpha"; alpha=$XTERM_WINDOW
start_xterm "Beta"; beta=$XTERM_WINDOW
# The window exists (and is found by its pid) before twm has framed it.
wait_until 10 "twm to manage Alpha" has_wm_state "$alpha"
wait_until 10 "twm to manage Beta" has_wm_state "$beta"
start_stampix /noicon

xdotool windowfocus "$alpha"
wait_until 15 "Alpha stamped" is_stamped "$alpha" Alpha
xdotool windowfocus "$beta"
wait_until 10 "Beta stamped" is_stamped "$beta" Beta
wait_until 5 "Alpha's own caption back" title_is "$alpha" Alpha
kill -TERM "$STAMPIX_PID"
wait_stampix_exit 0
title_is "$beta" Beta || e2e_fail "Beta kept the stamp: $(title_of "$beta")"
e2e_log "ok"

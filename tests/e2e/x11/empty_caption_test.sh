#!/usr/bin/env bash
# A window whose caption is empty is never written.
source "$(dirname "$0")/lib.sh"
e2e_begin

start_xterm "Marker"; marker=$XTERM_WINDOW
start_xterm "Empty"; empty=$XTERM_WINDOW
xdotool set_window --name "" "$empty"
wait_until 10 "the empty caption" title_is "$empty" ""
xprop -spy -id "$empty" _NET_WM_NAME WM_NAME >"$E2E_DIR/empty.spy" 2>/dev/null &
e2e_track $!
wait_until 10 "xprop -spy to report" lines_at_least "$E2E_DIR/empty.spy" NAME 2
spied=$(cat "$E2E_DIR/empty.spy")

start_stampix /noicon
activate "$marker"
wait_until 15 "the marker stamped" is_stamped "$marker" Marker
activate "$empty"
# The marker's restore is the tick that takes the empty window; the show
# request answered after it proves a later tick ran with it in front.
wait_until 10 "the marker restored" title_is "$marker" "Marker"
"$STAMPIX_BIN" || e2e_fail "the second launch failed"
wait_until 10 "the show request answered" options_window_visible

[ "$(cat "$E2E_DIR/empty.spy")" = "$spied" ] || e2e_fail "the empty caption was written: $(cat "$E2E_DIR/empty.spy")"
title_is "$empty" "" || e2e_fail "caption now: $(title_of "$empty")"
e2e_log "ok"

#!/usr/bin/env bash
# A template of spaces only composes a blank caption, which is never
# written: every window keeps its own title.
source "$(dirname "$0")/lib.sh"
e2e_begin

mkdir -p "$(dirname "$SETTINGS_FILE")"
printf '[Stampix]\nFormat="   "\nSpeed=250\nRemoveCount=0\n' >"$SETTINGS_FILE"
start_xterm "Marker"; marker=$XTERM_WINDOW
start_xterm "Report - Editor"; target=$XTERM_WINDOW
xprop -spy -id "$target" _NET_WM_NAME WM_NAME >"$E2E_DIR/target.spy" 2>/dev/null &
e2e_track $!
wait_until 10 "xprop -spy to report" lines_at_least "$E2E_DIR/target.spy" NAME 2
spied=$(cat "$E2E_DIR/target.spy")

start_stampix /noicon
activate "$target"
sleep 1
activate "$marker"
activate "$target"
# The show request is answered at the end of a tick: one ran with the
# target in front, after it had been taken.
"$STAMPIX_BIN" || e2e_fail "the second launch failed"
wait_until 10 "the show request answered" options_window_visible
sleep 1

[ "$(cat "$E2E_DIR/target.spy")" = "$spied" ] || e2e_fail "written: $(cat "$E2E_DIR/target.spy")"
title_is "$target" "Report - Editor" || e2e_fail "the title now: $(title_of "$target")"
title_is "$marker" "Marker" || e2e_fail "the marker's title now: $(title_of "$marker")"
e2e_log "ok"

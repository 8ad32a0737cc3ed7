#!/usr/bin/env bash
# A program that puts its own title back on every change of it is not
# fought: Stampix writes into it a few times, not in a loop, and stamps an
# ordinary window as before.
source "$(dirname "$0")/lib.sh"
: "${STAMPIX_TITLE_FIGHTER:?STAMPIX_TITLE_FIGHTER must name the title_fighter helper}"
e2e_begin

start_xterm "Ordinary"; ordinary=$XTERM_WINDOW
"$STAMPIX_TITLE_FIGHTER" "Fighter" >"$E2E_DIR/fighter.out" 2>"$E2E_DIR/fighter.err" &
e2e_track $!
wait_until 10 "the fighter's window" grep -q '[0-9]' "$E2E_DIR/fighter.out"
fighter=$(head -n1 "$E2E_DIR/fighter.out")
wait_until 10 "the fighter mapped" has_wm_state "$fighter"

xprop -spy -id "$fighter" _NET_WM_NAME >"$E2E_DIR/fighter.spy" 2>/dev/null &
e2e_track $!
wait_until 10 "xprop -spy to report" lines_at_least "$E2E_DIR/fighter.spy" NAME 1

start_stampix /noicon
activate "$ordinary"
wait_until 15 "the ordinary window stamped" is_stamped "$ordinary" Ordinary
activate "$fighter"
sleep 5
stamped_writes=$(grep -c ' - ' "$E2E_DIR/fighter.spy" || true)
e2e_log "stamps written into the fighter in 5 s: $stamped_writes"
[ "$stamped_writes" -ge 1 ] || e2e_fail "the fighter was never stamped at all"
# A loop would write hundreds; the goal is at most 2 a second.
[ "$stamped_writes" -lt 30 ] || e2e_fail "fought: $stamped_writes writes in 5 s"
title_is "$fighter" "Fighter" || e2e_fail "the fighter's title: $(title_of "$fighter")"
stampix_alive || e2e_fail "stampix ended"

activate "$ordinary"
wait_until 10 "the ordinary window stamped again" is_stamped "$ordinary" Ordinary
e2e_log "ok"

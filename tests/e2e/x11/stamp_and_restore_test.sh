#!/usr/bin/env bash
# The foreground window is stamped with the time and gets its own caption
# back, exactly, when another window comes to the front.
source "$(dirname "$0")/lib.sh"
e2e_begin

start_xterm "Alpha"; alpha=$XTERM_WINDOW
start_xterm "Beta"; beta=$XTERM_WINDOW
activate "$alpha"
# Every change of Alpha's title from here on, to see what was written.
xprop -spy -id "$alpha" WM_NAME >"$E2E_DIR/alpha.spy" 2>/dev/null &
e2e_track $!
wait_until 10 "xprop -spy to report" test -s "$E2E_DIR/alpha.spy"

start_stampix
wait_until 15 "Alpha stamped" is_stamped "$alpha" Alpha
# The first tick only takes the window: the first write is the stamp.
first_write=$(grep -v '"Alpha"$' "$E2E_DIR/alpha.spy" | head -n1)
echo "$first_write" | grep -Eq "= \"Alpha - $TIME_RE\"$" || e2e_fail "first write was: $first_write"
# One write a second at most: the seconds change, nothing else does.
wait_until 10 "a second stamp" lines_at_least "$E2E_DIR/alpha.spy" 'Alpha - ' 2
[ "$(uniq -d <"$E2E_DIR/alpha.spy" | grep -c 'Alpha - ')" -eq 0 ] || e2e_fail "the same stamp was written twice"

activate "$beta"
wait_until 10 "Alpha's own caption back" title_is "$alpha" "Alpha"
wait_until 10 "Beta stamped" is_stamped "$beta" Beta
title_is "$alpha" "Alpha" || e2e_fail "Alpha changed again after the restore: $(title_of "$alpha")"

activate "$alpha"
wait_until 10 "Beta's own caption back" title_is "$beta" "Beta"
wait_until 10 "Alpha stamped again" is_stamped "$alpha" Alpha
e2e_log "ok"

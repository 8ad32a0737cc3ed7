#!/usr/bin/env bash
# A program renames its window through one title property only (xprop sets
# WM_NAME alone; Qt 5 writes WM_NAME after _NET_WM_NAME), or deletes its
# _NET_WM_NAME, and focus moves on at once: neither property is left
# holding the stamp, and a deleted one stays deleted.
source "$(dirname "$0")/lib.sh"
e2e_begin

start_xterm "Doc A"; target=$XTERM_WINDOW
# As a toolkit's window has it: the title in both properties.
xprop -id "$target" -f _NET_WM_NAME 8u -set _NET_WM_NAME "Doc A"
start_xterm "Other"; other=$XTERM_WINDOW
start_stampix /noicon

net_is() { [ "$(xprop -id "$1" _NET_WM_NAME)" = "_NET_WM_NAME(UTF8_STRING) = \"$2\"" ]; }
wm_is() { [ "$(xprop -id "$1" WM_NAME)" = "WM_NAME(STRING) = \"$2\"" ]; }
net_absent() { xprop -id "$1" _NET_WM_NAME | grep -q 'not found'; }

activate "$target"
wait_until 15 "Doc A stamped" is_stamped "$target" "Doc A"
xprop -id "$target" -f WM_NAME 8s -set WM_NAME 'Doc B'
xdotool windowactivate --sync "$other" >/dev/null 2>&1
wait_until 10 "Other stamped" is_stamped "$other" Other
wait_until 5 "_NET_WM_NAME to follow the rename" net_is "$target" "Doc B"
wm_is "$target" "Doc B" || e2e_fail "WM_NAME: $(xprop -id "$target" WM_NAME)"
net_is "$target" "Doc B" || e2e_fail "_NET_WM_NAME went back to a stamp: $(xprop -id "$target" _NET_WM_NAME)"

activate "$target"
wait_until 15 "Doc B stamped" is_stamped "$target" "Doc B"
xprop -id "$target" -remove _NET_WM_NAME
xdotool windowactivate --sync "$other" >/dev/null 2>&1
wait_until 10 "WM_NAME back" wm_is "$target" "Doc B"
sleep 0.5
net_absent "$target" || e2e_fail "the deleted _NET_WM_NAME came back: $(xprop -id "$target" _NET_WM_NAME)"
wm_is "$target" "Doc B" || e2e_fail "WM_NAME: $(xprop -id "$target" WM_NAME)"
e2e_log "ok"

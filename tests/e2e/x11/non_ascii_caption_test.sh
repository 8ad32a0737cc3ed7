#!/usr/bin/env bash
# xterm -T with Cyrillic text sets only WM_NAME, as COMPOUND_TEXT. The stamp
# goes into WM_NAME alone, as COMPOUND_TEXT too; letting go puts back the
# very bytes it had, and no _NET_WM_NAME ever appears.
source "$(dirname "$0")/lib.sh"
e2e_begin

caption="Привет, мир — 日本"
start_xterm "$caption"; target=$XTERM_WINDOW
start_xterm "Other"; other=$XTERM_WINDOW
wait_until 10 "xterm's title" lines_at_least <(property_bytes "$target" WM_NAME) 0x 1
before=$(property_bytes "$target" WM_NAME)
echo "$before" | grep -q '^WM_NAME(COMPOUND_TEXT)' || e2e_fail "expected COMPOUND_TEXT, got: $before"
xprop -id "$target" _NET_WM_NAME | grep -q 'not found' || e2e_fail "xterm set _NET_WM_NAME itself"

start_stampix
activate "$target"
# xprop decodes COMPOUND_TEXT (xdotool shows its bytes).
stamped_compound() { xprop -id "$1" WM_NAME | grep -Eqx -- "WM_NAME\(COMPOUND_TEXT\) = \"$(regex_quote "$2") - $TIME_RE\""; }
wait_until 15 "the Cyrillic caption stamped" stamped_compound "$target" "$caption"
xprop -id "$target" _NET_WM_NAME | grep -q 'not found' || e2e_fail "the stamp added a _NET_WM_NAME"

activate "$other"
wait_until 10 "WM_NAME restored byte for byte" bytes_are "$target" WM_NAME "$before"
xprop -id "$target" _NET_WM_NAME | grep -q 'not found' || e2e_fail "_NET_WM_NAME left behind"
e2e_log "ok"

#!/usr/bin/env bash
# i3 goes on showing a _NET_WM_NAME once it saw one: windows with only a
# WM_NAME (xterm's titles: STRING, or COMPOUND_TEXT beyond Latin-1) are
# stamped in WM_NAME alone, and i3's own title bar shows what it showed
# before once the window gets its caption back.
source "$(dirname "$0")/lib.sh"
e2e_begin i3

i3_name_of() { i3-msg -t get_tree | ipc_tree_name_of "$1"; }
i3_shows() { [ "$(i3_name_of "$1")" = "$2" ]; }
# i3 reads a WM_NAME as Latin-1 whatever its type: the stamp is what it
# shows before, a dash and the time.
i3_shows_stamp() { i3_name_of "$1" | grep -Eqx -- "$(regex_quote "$2") - $TIME_RE"; }

start_xterm "Grüße"; latin=$XTERM_WINDOW
start_xterm "Привет"; compound=$XTERM_WINDOW
start_xterm "Other"; other=$XTERM_WINDOW
property_bytes "$latin" WM_NAME | grep -q '^WM_NAME(STRING)' || e2e_fail "not a STRING title"
property_bytes "$compound" WM_NAME | grep -q '^WM_NAME(COMPOUND_TEXT)' || e2e_fail "not a COMPOUND_TEXT title"
start_stampix /noicon

for target in "$latin" "$compound"; do
  before=$(property_bytes "$target" WM_NAME)
  shown=$(i3_name_of "$target")
  activate "$target"
  wait_until 15 "i3 to show the stamp on $shown" i3_shows_stamp "$target" "$shown"
  xprop -id "$target" _NET_WM_NAME | grep -q 'not found' || e2e_fail "a _NET_WM_NAME was added"
  activate "$other"
  wait_until 10 "i3 to show $shown again" i3_shows "$target" "$shown"
  bytes_are "$target" WM_NAME "$before" || e2e_fail "WM_NAME not restored: $(property_bytes "$target" WM_NAME)"
done
e2e_log "ok"

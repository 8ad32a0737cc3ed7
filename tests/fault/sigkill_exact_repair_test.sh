#!/usr/bin/env bash
# Killed while stamping windows whose titles are not plain UTF-8, the next
# start gives each its title properties back byte for byte: a COMPOUND_TEXT
# or Latin-1 WM_NAME stays so, and no _NET_WM_NAME appears.
source "$(dirname "$0")/../e2e/x11/lib.sh"
e2e_begin

start_xterm "Привет"; compound=$XTERM_WINDOW
start_xterm "Grüße"; latin=$XTERM_WINDOW
start_xterm "Other"; other=$XTERM_WINDOW
no_net_wm_name() { xprop -id "$1" _NET_WM_NAME | grep -q 'not found'; }
# The title as xprop decodes it (xdotool shows COMPOUND_TEXT raw).
shows_stamp() { xprop -id "$1" WM_NAME _NET_WM_NAME | grep -Eq -- "= \"$(regex_quote "$2") - $TIME_RE\"$"; }
is_stamped() { shows_stamp "$@"; }

declare -A OWN=(["$compound"]="Привет" ["$latin"]="Grüße")
for target in "$compound" "$latin"; do
  before=$(property_bytes "$target" WM_NAME)
  no_net_wm_name "$target" || e2e_fail "xterm set a _NET_WM_NAME"
  own=${OWN[$target]}
  : >"$E2E_DIR/stampix.log"
  start_stampix /noicon
  activate "$target"
  wait_until 15 "$own stamped" is_stamped "$target" "$own"
  kill -KILL "$STAMPIX_PID"
  wait "$STAMPIX_PID" 2>/dev/null || true
  is_stamped "$target" "$own" || e2e_fail "the stamp did not outlive the killed process"

  activate "$other"
  start_stampix /noicon
  wait_until 15 "the mended title of $own" bytes_are "$target" WM_NAME "$before"
  wait_until 5 "word of the mended title" grep -q 'gave 1 window(s) their own title back' "$E2E_DIR/stampix.log"
  no_net_wm_name "$target" || e2e_fail "the repair added a _NET_WM_NAME: $(xprop -id "$target" _NET_WM_NAME)"
  kill -TERM "$STAMPIX_PID"
  wait_stampix_exit 0
done
e2e_log "ok"

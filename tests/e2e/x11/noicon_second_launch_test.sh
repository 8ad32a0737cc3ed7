#!/usr/bin/env bash
# Started with /noicon: no icon and no window. A second launch ends at once
# with 0; the running instance then shows its window in front, with the
# focus, and removes the show request. Closing the window ends the program
# in order.
source "$(dirname "$0")/lib.sh"
e2e_begin
start_trayer

start_xterm "Target"; target=$XTERM_WINDOW
start_stampix /noicon
activate "$target"
wait_until 15 "stamping runs" is_stamped "$target" Target
options_window_visible && e2e_fail "the window shows before any request"
docked_icon && e2e_fail "an icon docked with /noicon"

"$STAMPIX_BIN" --ignored-argument /noicon || e2e_fail "the second launch did not end with 0"
wait_until 10 "the options window shown" options_window_visible
window=$(options_window)
wait_until 10 "the options window active" is_active "$window"
wait_until 10 "the show request removed" not_in_settings ShowNow
screenshot options-window
stampix_alive || e2e_fail "the first instance ended"

activate "$target"
wait_until 15 "stamping goes on" is_stamped "$target" Target
# The window manager's close, as the title bar's close button sends it.
wmctrl -i -c "$window"
wait_stampix_exit 0
title_is "$target" "Target" || e2e_fail "caption after closing: $(title_of "$target")"
settings_has '^Format=' || e2e_fail "no settings saved on close"
e2e_log "ok"

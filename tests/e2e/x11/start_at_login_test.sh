#!/usr/bin/env bash
# Start at login from the menu an SNI host (xfce4-panel) draws: checking it
# writes $XDG_CONFIG_HOME/autostart/stampix.desktop with Exec= the binary's
# absolute path, unchecking removes it; the check mark follows the file,
# also when a desktop switches the entry off with Hidden=true. A login is
# simulated by starting what the entry's Exec says: that Stampix stamps.
source "$(dirname "$0")/lib.sh"
e2e_own_session_bus "$@"
e2e_begin
start_xfce_panel

start_xterm "Target"; target=$XTERM_WINDOW
start_stampix
wait_until 15 "the item registered with the panel's watcher" sni_registered
entry="$XDG_CONFIG_HOME/autostart/stampix.desktop"
program=$(readlink -f "$STAMPIX_BIN")

login_check() { sni menu | awk -F'\t' '$2 == "Start at _login" { print $3 }'; }
login_check_is() { [ "$(login_check)" = "$1" ]; }
entry_missing() { [ ! -e "$entry" ]; }

login_check_is 0 || e2e_fail "checked at start: $(sni menu)"
[ -e "$entry" ] && e2e_fail "an entry before any choice"

sni click "Start at _login"
wait_until 10 "the autostart entry" test -f "$entry"
grep -qx "Exec=$program" "$entry" || e2e_fail "Exec is not $program: $(cat "$entry")"
grep -qx 'Type=Application' "$entry" || e2e_fail "not an application entry: $(cat "$entry")"
wait_until 10 "the entry checked" login_check_is 1

# A desktop that switched the entry off: the menu reads it from the file.
echo 'Hidden=true' >>"$entry"
login_check_is 0 || e2e_fail "Hidden=true still checked: $(sni menu)"
sni click "Start at _login"
wait_until 10 "the entry switched on again" not grep -q '^Hidden=' "$entry"
wait_until 10 "the entry checked" login_check_is 1

sni click "Start at _login"
wait_until 10 "the entry removed" entry_missing
wait_until 10 "the entry unchecked" login_check_is 0
left=$(ls "$XDG_CONFIG_HOME/autostart" 2>/dev/null || true)
[ -z "$left" ] || e2e_fail "files left: $left"

sni click "Start at _login"
wait_until 10 "the autostart entry again" test -f "$entry"
sni click E_xit
wait_stampix_exit 0

# The login: the entry's command, as a session starts it.
exec_line=$(sed -n 's/^Exec=//p' "$entry")
[ -n "$exec_line" ] || e2e_fail "no Exec line: $(cat "$entry")"
$exec_line >>"$E2E_DIR/stampix.log" 2>&1 &
STAMPIX_PID=$!
e2e_track "$STAMPIX_PID"
wait_until 15 "the started item registered" sni_registered
activate "$target"
wait_until 15 "the started Stampix stamping" is_stamped "$target" Target
login_check_is 1 || e2e_fail "not checked after the login: $(sni menu)"
sni click E_xit
wait_stampix_exit 0
title_is "$target" Target || e2e_fail "caption after Exit: $(title_of "$target")"
e2e_log "ok"

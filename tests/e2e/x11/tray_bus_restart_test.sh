#!/usr/bin/env bash
# The session bus restarted under a running Stampix, as a user's systemd
# may do it: the bus daemon and the tray host (xfce4-panel) end, a new bus
# comes up at the same address with a new panel. The icon comes back in the
# new panel and works; Stampix says that it lost the bus and found it again.
source "$(dirname "$0")/lib.sh"
command -v dbus-daemon >/dev/null || e2e_fail "missing tool: dbus-daemon"
e2e_begin

bus_path="$E2E_DIR/bus"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$bus_path"
start_bus() {
  dbus-daemon --session --nofork --address="$DBUS_SESSION_BUS_ADDRESS" >"$E2E_DIR/bus.log" 2>&1 &
  BUS_PID=$!
  e2e_track "$BUS_PID"
  wait_until 10 "the session bus" bus_lacks org.example.Nothing
}

start_bus
start_xfce_panel
start_xterm "Target"; target=$XTERM_WINDOW
start_stampix
wait_until 15 "the item registered with the panel's watcher" sni_registered
activate "$target"
wait_until 15 "stamping on" is_stamped "$target" Target

e2e_log "the bus and its tray host end"
kill "$PANEL_PID" "$XFCONFD_PID" 2>/dev/null || true
kill "$BUS_PID"
for pid in "$PANEL_PID" "$XFCONFD_PID" "$BUS_PID"; do wait "$pid" 2>/dev/null || true; done
unset XFCONFD_PID
rm -f "$bus_path"
wait_until 10 "word of the lost bus" grep -q 'the session bus went away' "$E2E_DIR/stampix.log"
stampix_alive || e2e_fail "stampix ended with the bus"
is_stamped "$target" Target || e2e_fail "stamping stopped with the bus"

e2e_log "a new bus at the same address, a new panel"
start_bus
start_xfce_panel
wait_until 20 "the icon in the new panel" sni_registered
grep -q 'connected to the session bus again' "$E2E_DIR/stampix.log" || e2e_fail "no word of the new bus"
sni_tip_is "Q Stampix" || e2e_fail "tip on the new bus: $(sni property ToolTip)"
sni activate 0 0
wait_until 10 "the caption back after a click on the new icon" title_is "$target" "Target"
wait_until 10 "the disabled tip" sni_tip_is "Q Stampix - Disable"

sni click E_xit
wait_stampix_exit 0
e2e_log "ok"

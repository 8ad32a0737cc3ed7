#!/usr/bin/env bash
# On XWayland (sway, headless), with no Wayland variable in Stampix's
# environment: the start notice comes from the server's RandR outputs, and
# while a native Wayland window is in front (the root's _NET_ACTIVE_WINDOW
# is None) the tray menu's "Don't stamp" entry is greyed rather than naming
# the X program that was in front before. The menu is read through
# swaybar's StatusNotifierItem watcher, as a host reads it. sway refuses
# root: the test runs as an unprivileged user.
source "$(dirname "$0")/lib.sh"
: "${STAMPIX_BIN:?STAMPIX_BIN must name the stampix binary}"
for tool in sway swaybar swaymsg setpriv xterm xprop zenity; do
  command -v "$tool" >/dev/null || e2e_fail "missing tool: $tool (bash scripts/deps.sh linux)"
done
e2e_as_unprivileged "$@"
e2e_own_session_bus "$@"

sway_private_dirs xwayland
unset DISPLAY

cat >"$E2E_DIR/sway.conf" <<'CONF'
xwayland enable
bar {
  status_command while :; do echo; sleep 600; done
  tray_output *
}
CONF
WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman sway -c "$E2E_DIR/sway.conf" \
  >"$E2E_DIR/sway.log" 2>&1 &
e2e_track $!
sway_wait_ipc
wait_until 20 "swaybar's StatusNotifierWatcher" bus_has org.kde.StatusNotifierWatcher
# XWayland's display and sway's Wayland socket, as sway gives them to the
# programs it starts.
swaymsg exec "echo \$DISPLAY \$WAYLAND_DISPLAY >$E2E_DIR/displays" >/dev/null
wait_until 20 "XWayland's display name" grep -q ':.* ' "$E2E_DIR/displays"
read -r DISPLAY wayland <"$E2E_DIR/displays"
export DISPLAY

start_xterm "Target"; target=$XTERM_WINDOW
start_stampix
wait_until 15 "the item registered with swaybar" sni_registered
swaymsg "[id=$target] focus" >/dev/null
wait_until 15 "the xterm stamped" is_stamped "$target" Target
notices=$(grep -c 'only X11 (XWayland) windows' "$E2E_DIR/stampix.log" || true)
[ "$notices" -eq 1 ] || e2e_fail "$notices XWayland notices, with DISPLAY at XWayland and no Wayland variable"

# The "Don't stamp" entry as the host gets it when the menu opens:
# "LABEL<TAB>enabled" (1 or 0).
skip_entry() {
  /usr/bin/python3 - "$STAMPIX_PID" "$E2E_LIB_DIR" <<'PY'
import sys
import dbus
sys.path.insert(0, sys.argv[2])
import sni_client
bus = dbus.SessionBus()
service, path = sni_client.item_of(bus, int(sys.argv[1]))
item = bus.get_object(service, path)
menu = bus.get_object(service, str(item.Get(sni_client.ITEM, "Menu", dbus_interface=sni_client.PROPS)))
menu.AboutToShow(0, dbus_interface=sni_client.MENU)
_, layout = menu.GetLayout(0, -1, dbus.Array([], signature="s"), dbus_interface=sni_client.MENU)
for child in layout[2]:
    label = str(child[1].get("label", ""))
    if label.startswith("Don't stamp"):
        print("%s\t%d" % (label, 1 if bool(child[1].get("enabled", True)) else 0))
PY
}
skip_entry_is() { [ "$(skip_entry)" = "$1" ]; }
wait_until 10 "an enabled entry naming the xterm" skip_entry_is "Don't stamp XTerm"$'\t'1

# A native Wayland window comes to the front: XWayland's root names none.
WAYLAND_DISPLAY=$wayland GDK_BACKEND=wayland NO_AT_BRIDGE=1 zenity --info --text "Native window" \
  >"$E2E_DIR/zenity.log" 2>&1 &
e2e_track $!
active_is_none() { xprop -root _NET_ACTIVE_WINDOW | grep -Eq '(0x0|None)$'; }
wait_until 20 "no X window active" active_is_none
wait_until 10 "the xterm's own caption back" title_is "$target" Target
wait_until 10 "a greyed entry" skip_entry_is "Don't stamp this program"$'\t'0
e2e_log "ok"

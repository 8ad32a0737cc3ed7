#!/usr/bin/python3
"""A small StatusNotifierItem client: finds the item a process offers through
the watcher on the session bus, reads its properties and calls it.

Usage: sni_client.py PID COMMAND [ARGS]
  registered            exits 0 when the watcher lists an item of PID
  property NAME         prints one property of the item (ToolTip: its title)
  pixmaps               prints each IconPixmap as "WxH colours=N line=L strokes=A,B": its
                        distinct colours, the widest run of the ground's lines on row 0,
                        and the widths of the white runs (the digits' strokes)
  activate X Y | context-menu X Y | secondary-activate X Y
  provide-token TOKEN | ayatana-secondary-activate TIMESTAMP
                        the calls GNOME's AppIndicator host makes
  menu                  prints the exported menu: one "id<TAB>label<TAB>toggle" line per item
  click LABEL           sends dbusmenu's "clicked" event to the item labelled LABEL
"""
import sys

import dbus

WATCHER = "org.kde.StatusNotifierWatcher"
ITEM = "org.kde.StatusNotifierItem"
MENU = "com.canonical.dbusmenu"
PROPS = "org.freedesktop.DBus.Properties"


def item_of(bus, pid):
    watcher = bus.get_object(WATCHER, "/StatusNotifierWatcher")
    items = watcher.Get(WATCHER, "RegisteredStatusNotifierItems", dbus_interface=PROPS)
    for entry in items:
        # "service" or "service/path" (a watcher may add the path).
        service, _, path = str(entry).partition("/")
        path = "/" + path if path else "/StatusNotifierItem"
        try:
            owner_pid = bus.call_blocking("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                          "org.freedesktop.DBus", "GetConnectionUnixProcessID",
                                          "s", [service])
        except dbus.DBusException:
            continue
        if int(owner_pid) == pid:
            return service, path
    return None


def menu_items(bus, service, menu_path):
    menu = bus.get_object(service, menu_path)
    _, layout = menu.GetLayout(0, -1, dbus.Array([], signature="s"), dbus_interface=MENU)
    for child in layout[2]:
        ident, props = int(child[0]), child[1]
        yield ident, str(props.get("label", "")), int(props.get("toggle-state", -1))


def pixmap_summary(width, height, data):
    data = bytes(data)
    pixels = [data[i:i + 4] for i in range(0, len(data), 4)]

    def runs(y):
        row = pixels[y * width:(y + 1) * width]
        out = []
        for p in row:
            if out and out[-1][0] == p:
                out[-1][1] += 1
            else:
                out.append([p, 1])
        return out

    ground = runs(0)
    line = max((n for p, n in ground if p != ground[0][0]), default=0)
    white = bytes.fromhex("ffffffff")
    strokes = sorted({n for y in range(height) for p, n in runs(y) if p == white})
    return "%dx%d colours=%d line=%d strokes=%s" % (
        width, height, len(set(pixels)), line, ",".join(map(str, strokes)))


def main():
    pid, command, args = int(sys.argv[1]), sys.argv[2], sys.argv[3:]
    bus = dbus.SessionBus()
    found = item_of(bus, pid)
    if found is None:
        print("no item of process %d" % pid, file=sys.stderr)
        return 1
    service, path = found
    item = bus.get_object(service, path)
    if command == "registered":
        return 0
    if command == "property":
        value = item.Get(ITEM, args[0], dbus_interface=PROPS)
        if args[0] == "ToolTip":
            value = value[2]
        if args[0] == "IconPixmap":
            value = " ".join("%dx%d:%s" % (int(p[0]), int(p[1]), bytes(p[2][:4]).hex())
                             for p in value)
        print(value)
        return 0
    if command == "pixmaps":
        for p in item.Get(ITEM, "IconPixmap", dbus_interface=PROPS):
            print(pixmap_summary(int(p[0]), int(p[1]), p[2]))
        return 0
    methods = {"activate": "Activate", "context-menu": "ContextMenu",
               "secondary-activate": "SecondaryActivate"}
    if command in methods:
        getattr(item, methods[command])(int(args[0]), int(args[1]), dbus_interface=ITEM)
        return 0
    if command == "provide-token":
        item.ProvideXdgActivationToken(dbus.String(args[0]), dbus_interface=ITEM)
        return 0
    if command == "ayatana-secondary-activate":
        item.XAyatanaSecondaryActivate(dbus.UInt32(int(args[0])), dbus_interface=ITEM)
        return 0
    menu_path = str(item.Get(ITEM, "Menu", dbus_interface=PROPS))
    if command == "menu":
        for ident, label, toggle in menu_items(bus, service, menu_path):
            print("%d\t%s\t%d" % (ident, label, toggle))
        return 0
    if command == "click":
        for ident, label, _ in menu_items(bus, service, menu_path):
            if label == args[0]:
                bus.get_object(service, menu_path).Event(
                    ident, "clicked", dbus.Int32(0, variant_level=1), dbus.UInt32(0),
                    dbus_interface=MENU)
                return 0
        print("no menu item %r" % args[0], file=sys.stderr)
        return 1
    print("unknown command %r" % command, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main())

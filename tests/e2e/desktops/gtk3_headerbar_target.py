#!/usr/bin/python3
# A GTK 3 window that draws its own title bar (a header bar), with a button
# at the far right of the bar's free space that prints "clicked" on stdout.
# Usage: gtk3_headerbar_target.py TITLE ID-FILE (the window's X id is
# written there once it is mapped).
import os
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("GdkX11", "3.0")
from gi.repository import GdkX11, Gtk  # noqa: E402,F401

title, id_file = sys.argv[1:3]
window = Gtk.Window()
window.set_default_size(400, 160)  # GTK multiplies by GDK_SCALE
window.connect("destroy", Gtk.main_quit)
bar = Gtk.HeaderBar(title=title, show_close_button=True)
button = Gtk.Button(label="Press")
# Wide enough to lie under whatever is drawn left of the caption buttons.
button.set_size_request(240, -1)
button.connect("clicked", lambda _b: print("clicked", flush=True))
bar.pack_end(button)
window.set_titlebar(bar)

# A right click in the window opens a menu, which holds the keyboard while it
# shows; "menu shown" and "menu hidden" go to stdout.
menu = Gtk.Menu()
for name in ("Copy", "Paste", "Select all"):
    menu.append(Gtk.MenuItem(label=name))
menu.show_all()
menu.connect("show", lambda _m: print("menu shown", flush=True))
menu.connect("hide", lambda _m: print("menu hidden", flush=True))
area = Gtk.EventBox()
area.set_size_request(-1, 120)


def on_press(_widget, event):
    if event.button != 3:
        return False
    menu.popup_at_pointer(event)
    return True


area.connect("button-press-event", on_press)
window.add(area)


def on_map(_widget, _event):
    with open(id_file + ".part", "w") as f:
        f.write("%d\n" % window.get_window().get_xid())
    os.rename(id_file + ".part", id_file)


window.connect("map-event", on_map)
window.show_all()
Gtk.main()

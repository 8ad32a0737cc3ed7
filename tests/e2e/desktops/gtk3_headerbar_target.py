#!/usr/bin/python3
# A GTK 3 window that draws its own title bar (a header bar). At the end of
# the bar, right to left: a "Press" button that prints "pressed" on stdout
# and a flat button with nothing on it (it looks like empty bar) that prints
# "clicked". Once mapped, "press X Y WIDTH HEIGHT" on stdout: where the
# Press button is in the window, in the screen's pixels.
# With "full" after them: a bar as full as a calculator's, no empty stretch
# the width of a label left in it: buttons from its left end to the caption
# buttons, each reported as "button NAME X Y WIDTH HEIGHT" once mapped (a
# click prints "clicked NAME").
# Usage: gtk3_headerbar_target.py TITLE ID-FILE [full] (the window's X id is
# written there once it is mapped).
import os
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("GdkX11", "3.0")
from gi.repository import GdkX11, Gtk  # noqa: E402,F401

title, id_file = sys.argv[1:3]
full = sys.argv[3:4] == ["full"]
window = Gtk.Window()
window.set_default_size(400, 160)  # GTK multiplies by GDK_SCALE
window.connect("destroy", Gtk.main_quit)
bar = Gtk.HeaderBar(title=title, show_close_button=True)
# Where a label right against the caption buttons' room would go.
press = Gtk.Button(label="Press")
press.set_size_request(100, -1)
press.connect("clicked", lambda _b: print("pressed", flush=True))
bar.pack_end(press)
# Wide enough for the label to go over it, in the bar's emptiest place.
button = Gtk.Button()
button.set_relief(Gtk.ReliefStyle.NONE)
button.set_can_focus(False)
button.set_size_request(130, -1)
button.connect("clicked", lambda _b: print("clicked", flush=True))
bar.pack_end(button)
# The full bar: buttons with text on them, and between them a row of them
# that takes all the width the bar has left (its title's place).
named = []
if full:
    button.set_size_request(40, -1)
    button.set_relief(Gtk.ReliefStyle.NORMAL)
    button.set_label("Fl")
    row = Gtk.Box(spacing=2, homogeneous=True)
    row.set_hexpand(True)
    for name in ("Undo", "Mode", "Sin", "Cos", "Tan"):
        item = Gtk.Button(label=name)
        item.connect("clicked", lambda _b, n=name: print("clicked " + n, flush=True))
        row.pack_start(item, True, True, 0)
        named.append((name, item))
    bar.set_custom_title(row)
    for name, item in (("Press", press), ("Flat", button)):
        item.connect("clicked", lambda _b, n=name: print("clicked " + n, flush=True))
        named.append((name, item))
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
    scale = window.get_scale_factor()
    area = press.get_allocation()
    print("press %d %d %d %d" % (area.x * scale, area.y * scale,
                                 area.width * scale, area.height * scale), flush=True)
    for name, item in named:
        area = item.get_allocation()
        print("button %s %d %d %d %d" % (name, area.x * scale, area.y * scale,
                                         area.width * scale, area.height * scale), flush=True)
    with open(id_file + ".part", "w") as f:
        f.write("%d\n" % window.get_window().get_xid())
    os.rename(id_file + ".part", id_file)


window.connect("map-event", on_map)
window.show_all()
Gtk.main()

#!/usr/bin/python3
# A GTK 3 window that takes each line read from a fifo as its new title.
# Usage: gtk3_target.py TITLE FIFO ID-FILE (the window's X id is written there
# once it is mapped).
import os
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("GdkX11", "3.0")
from gi.repository import GdkX11, GLib, Gtk  # noqa: E402,F401

title, fifo, id_file = sys.argv[1:4]
window = Gtk.Window(title=title)
window.set_default_size(320, 120)
window.connect("destroy", Gtk.main_quit)

# Opened for writing too, so that the fifo never reads as ended.
fd = os.open(fifo, os.O_RDWR | os.O_NONBLOCK)
pending = b""


def on_input(_fd, _condition):
    global pending
    pending += os.read(fd, 4096)
    *lines, pending = pending.split(b"\n")
    for line in lines:
        window.set_title(line.decode())
    return True


def on_map(_widget, _event):
    with open(id_file + ".part", "w") as f:
        f.write("%d\n" % window.get_window().get_xid())
    os.rename(id_file + ".part", id_file)


GLib.io_add_watch(fd, GLib.IO_IN, on_input)
window.connect("map-event", on_map)
window.show_all()
Gtk.main()

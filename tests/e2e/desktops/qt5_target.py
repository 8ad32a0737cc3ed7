#!/usr/bin/python3
# A Qt 5 window that takes each line read from a fifo as its new title.
# Usage: qt5_target.py TITLE FIFO ID-FILE (the window's X id is written there
# once it is shown).
import os
import sys

from PyQt5.QtCore import QSocketNotifier, QTimer
from PyQt5.QtWidgets import QApplication, QWidget

title, fifo, id_file = sys.argv[1:4]
app = QApplication(sys.argv[:1])
window = QWidget()
window.setWindowTitle(title)
window.resize(320, 120)

# Opened for writing too, so that the fifo never reads as ended.
fd = os.open(fifo, os.O_RDWR | os.O_NONBLOCK)
pending = b""


def on_input():
    global pending
    pending += os.read(fd, 4096)
    *lines, pending = pending.split(b"\n")
    for line in lines:
        window.setWindowTitle(line.decode())
        # Qt 5 writes _NET_WM_NAME at once but leaves WM_NAME in Xlib's buffer
        # until its next request on the connection: a repaint a little later
        # sends it, as any later drawing does in a real program.
        QTimer.singleShot(300, window.repaint)


def write_id():
    with open(id_file + ".part", "w") as f:
        f.write("%d\n" % int(window.winId()))
    os.rename(id_file + ".part", id_file)


notifier = QSocketNotifier(fd, QSocketNotifier.Read)
notifier.activated.connect(on_input)
window.show()
QTimer.singleShot(0, write_id)
sys.exit(app.exec_())

#!/usr/bin/env bash
# A Qt 5 window renames itself while stamped and focus moves on at once:
# Qt 5 writes _NET_WM_NAME and WM_NAME apart, and neither may keep the stamp.
source "$(dirname "$0")/lib.sh"
e2e_begin
/usr/bin/python3 -c 'import PyQt5.QtWidgets' 2>/dev/null || e2e_fail "missing: python3-pyqt5 (bash scripts/deps.sh linux tests)"

# The window takes its new title as soon as the file "go" appears.
cat >"$E2E_DIR/renamer.py" <<'PY'
import os, sys
from PyQt5 import QtCore, QtWidgets
app = QtWidgets.QApplication(sys.argv)
window = QtWidgets.QWidget()
window.setWindowTitle("Doc \u2013 A")
window.resize(200, 100)
window.show()
def poll():
    if os.path.exists(sys.argv[1]):
        os.remove(sys.argv[1])
        window.setWindowTitle("Doc B")
timer = QtCore.QTimer()
timer.timeout.connect(poll)
timer.start(10)
app.exec_()
PY
QT_QPA_PLATFORM=xcb /usr/bin/python3 "$E2E_DIR/renamer.py" "$E2E_DIR/go" >"$E2E_DIR/qt.log" 2>&1 &
qt_pid=$!
e2e_track "$qt_pid"
wait_until 20 "the Qt window" window_of_pid "$qt_pid"
target=$(xdotool search --pid "$qt_pid" --name Doc | head -n1)
start_xterm "Other"; other=$XTERM_WINDOW
start_stampix /noicon

activate "$target"
wait_until 15 "the Qt window stamped" is_stamped "$target" "Doc – A"
touch "$E2E_DIR/go"
wait_until 5 "the rename" test ! -e "$E2E_DIR/go"
xdotool windowactivate "$other" >/dev/null 2>&1
wait_until 10 "Other stamped" is_stamped "$other" Other
names_are() { [ "$(xprop -id "$1" WM_NAME _NET_WM_NAME | sed 's/^[^=]*= //' | sort -u)" = "\"$2\"" ]; }
wait_until 5 "both title properties to show Doc B" names_are "$target" "Doc B"
sleep 0.5
names_are "$target" "Doc B" || e2e_fail "a stamp came back: $(xprop -id "$target" WM_NAME _NET_WM_NAME)"
e2e_log "ok"

#!/usr/bin/env bash
# A screen reader's view of the options window over AT-SPI: every control
# that takes input has a name (the template box its label's, not its
# content), and the speed track is a slider that tells its value, which
# follows the keys.
source "$(dirname "$0")/lib.sh"
e2e_begin
[ -x /usr/libexec/at-spi-bus-launcher ] || e2e_fail "missing tool: at-spi-bus-launcher (bash scripts/deps.sh linux)"
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || e2e_fail "missing tool: python3-pyatspi (bash scripts/deps.sh linux)"
# Qt speaks AT-SPI only when asked to (a desktop's accessibility switch).
export QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$E2E_DIR/atspi.log" 2>&1 &
e2e_track $!
wait_until 10 "the accessibility bus" bus_has org.a11y.Bus

mkdir -p "$(dirname "$SETTINGS_FILE")"
printf '[Stampix]\nRemoveCount=0\nSpeed=250\n' >"$SETTINGS_FILE"
start_stampix /noicon
wait_until 10 "stampix to run as the display's instance" stampix_is_the_instance
# A launch that became the instance itself would never end: a deadline.
code=0
timeout 20 "$STAMPIX_BIN" || code=$?
[ "$code" -eq 0 ] || e2e_fail "the second launch failed (status $code)"
wait_until 10 "the options window" options_window_visible
walk() { /usr/bin/python3 "$E2E_LIB_DIR/atspi_walk.py" stampix >"$E2E_DIR/walk.txt" 2>&1; }
walked() {
  local code=0
  walk || code=$?
  [ "$code" -ne 2 ]  # 2: not on the bus yet
}
wait_until 20 "stampix on the accessibility bus" walked
walk || e2e_fail "the walk found faults: $(cat "$E2E_DIR/walk.txt")"
e2e_log "controls: $(tr '\n' ';' <"$E2E_DIR/walk.txt")"
grep -q $'^combo box\tFormat\t' "$E2E_DIR/walk.txt" || e2e_fail "the template box is not named Format"
grep -q $'^slider\tSpeed\t' "$E2E_DIR/walk.txt" || e2e_fail "no slider named Speed"

# End: the slider's value follows the key.
activate "$(options_window)"
slider_says() {
  /usr/bin/python3 - "$1" <<'PY'
import sys, pyatspi
d = pyatspi.Registry.getDesktop(0)
app = next(a for a in (d.getChildAtIndex(i) for i in range(d.childCount)) if a and a.name == "stampix")
found = pyatspi.findDescendant(app, lambda n: n.getRole() == pyatspi.ROLE_SLIDER)
sys.exit(0 if found and found.queryValue().currentValue == float(sys.argv[1]) else 1)
PY
}
focused_slider() {
  /usr/bin/python3 - <<'PY'
import sys, pyatspi
d = pyatspi.Registry.getDesktop(0)
app = next(a for a in (d.getChildAtIndex(i) for i in range(d.childCount)) if a and a.name == "stampix")
found = pyatspi.findDescendant(app, lambda n: n.getRole() == pyatspi.ROLE_SLIDER)
sys.exit(0 if found and found.getState().contains(pyatspi.STATE_FOCUSED) else 1)
PY
}
tab_to_slider() {
  focused_slider && return 0
  xdotool key Tab
  return 1
}
wait_until 20 "Tab to bring the focus to the slider" tab_to_slider
xdotool key End
wait_until 10 "the slider at 2000 after End" slider_says 2000
xdotool key Home
wait_until 10 "the slider at 1 after Home" slider_says 1
xdotool key Page_Up
wait_until 10 "the slider a page up" slider_says "$(awk 'BEGIN { print int(320 * 1999 / 2865) + 1 }')"
e2e_log "ok"

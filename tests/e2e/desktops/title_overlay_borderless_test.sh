#!/usr/bin/env bash
# No time label where the window manager draws no title bar for a window
# that asked for one: kwin_x11 with borderless maximised windows, an xterm
# maximised. The xterm is stamped and gets no label (there is no title bar
# to put one on, only the terminal's text); a GTK 3 window with a header bar
# on the same desktop still gets its label.
# shellcheck source=SCRIPTDIR/desktop.sh
source "$(dirname "$0")/desktop.sh"

command -v xwininfo >/dev/null || e2e_fail "missing tool: xwininfo (bash scripts/deps.sh desktops)"
e2e_prepare
mkdir -p "$XDG_CONFIG_HOME"
printf '[Windows]\nBorderlessMaximizedWindows=true\n' >"$XDG_CONFIG_HOME/kwinrc"
DESKTOP_NO_PANEL=1 start_desktop kwin

overlay_window() { xdotool search --classname '^stampix-overlay$' 2>/dev/null | head -n1 | grep .; }
overlay_shown() {
  local w
  w=$(overlay_window) && xwininfo -id "$w" | grep -q 'Map State: IsViewable'
}
overlay_hidden() { ! overlay_shown; }
frame_extents_are() { [ "$(xprop -id "$1" _NET_FRAME_EXTENTS)" = "_NET_FRAME_EXTENTS(CARDINAL) = $2" ]; }

GDK_SCALE=1 "$PY" "$DESKTOP_DIR/gtk3_headerbar_target.py" "Header" "$E2E_DIR/gtk.id" \
  >"$E2E_DIR/gtk.out" 2>"$E2E_DIR/gtk.log" &
e2e_track $!
wait_until 20 "the GTK window to map" test -s "$E2E_DIR/gtk.id"
gtk=$(cat "$E2E_DIR/gtk.id")
start_xterm "Plain terminal"
wmctrl -i -r "$XTERM_WINDOW" -b add,maximized_vert,maximized_horz
wait_until 10 "kwin to maximise the xterm without a frame" frame_extents_are "$XTERM_WINDOW" "0, 0, 0, 0"
desktop_activate "$XTERM_WINDOW"
desktop_start_stampix
wait_until 10 "stampix to stamp the xterm" is_stamped "$XTERM_WINDOW" "Plain terminal"

e2e_log "a borderless xterm in front: no label over its text"
sleep 1
overlay_hidden || e2e_fail "a label over the borderless xterm: $(xwininfo -id "$(overlay_window)" | grep Absolute | tr '\n' ' ')"

e2e_log "the header-bar window on the same desktop gets its label"
desktop_activate "$gtk"
wait_until 2 "the label over the header bar" overlay_shown

desktop_activate "$XTERM_WINDOW"
wait_until 2 "the label to go" overlay_hidden
sleep 1
overlay_hidden || e2e_fail "the label came back over the borderless xterm"
e2e_log "PASS"

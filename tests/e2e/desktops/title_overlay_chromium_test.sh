#!/usr/bin/env bash
# The time over Chromium's own title bar (its tab strip), on a real desktop:
# Chromium in a fresh profile comes to the front, and the real Stampix
#   shows its label within 2 s, inside the window's top strip and left of
#   its caption buttons, with the time in it (read by OCR);
#   lets the pointer through: X finds Chromium under the label, and a double
#   click on the label reaches the tab strip, which maximizes the window;
#   follows that resize;
#   takes it away when an xterm comes to the front, and gives the xterm none;
#   takes it away at SIGTERM.
# Skipped (77) when Chromium is not installed.
# Usage: title_overlay_chromium_test.sh DESKTOP
# shellcheck source=SCRIPTDIR/desktop.sh
source "$(dirname "$0")/desktop.sh"
# shellcheck source=SCRIPTDIR/overlay.sh
source "$(dirname "$0")/overlay.sh"

desktop=${1:?usage: title_overlay_chromium_test.sh DESKTOP}
if ! command -v chromium >/dev/null; then
  echo "skipped: chromium is not installed"
  exit 77
fi
for tool in tesseract convert xwininfo; do
  command -v "$tool" >/dev/null || e2e_fail "missing tool: $tool (bash scripts/deps.sh desktops)"
done

DESKTOP_NO_PANEL=1 start_desktop "$desktop"
start_xterm "Plain terminal"
desktop_start_stampix
# A window manager need not give a new window the focus.
desktop_activate "$XTERM_WINDOW"
wait_until 10 "stampix to stamp the xterm" is_stamped "$XTERM_WINDOW" "Plain terminal"

# Chromium refuses to run as root inside its sandbox.
sandbox=()
[ "$(id -u)" -ne 0 ] || sandbox=(--no-sandbox)
chromium "${sandbox[@]}" --disable-gpu --no-first-run --no-default-browser-check --password-store=basic \
  --user-data-dir="$E2E_DIR/chromium" --window-size=800,500 --window-position=60,80 about:blank \
  >"$E2E_DIR/chromium.log" 2>&1 &
e2e_track $!
chromium_window() { xdotool search --onlyvisible --class '^Chromium$' 2>/dev/null | head -n1 | grep .; }
# The browser window, once the window manager manages it: Chromium may map
# and drop a window of its own on the way there.
chromium=""
chromium_managed() {
  chromium=$(chromium_window) && has_wm_state "$chromium" && xdotool getwindowname "$chromium" | grep -q Chromium
}
wait_until 60 "Chromium's window to map" chromium_managed
xprop -id "$chromium" _GTK_FRAME_EXTENTS _MOTIF_WM_HINTS _NET_FRAME_EXTENTS >&2 || true

desktop_activate "$chromium"
start=$(date +%s%N)
wait_until 2 "the label over Chromium's tab strip" overlay_shown
e2e_log "label shown $((($(date +%s%N) - start) / 1000000)) ms after Chromium came to the front"
wait_until 2 "the label to sit in the tab strip, left of the buttons" overlay_in_strip "$chromium" 1
wait_until 5 "the label to show the time (OCR read '$(overlay_text)')" overlay_shows_time
screenshot "overlay-chromium-$desktop"

e2e_log "the pointer goes through the label to Chromium"
read -r ox oy ow oh < <(geometry "$(overlay_window)")
xdotool mousemove $((ox + ow / 2)) $((oy + oh / 2))
under_pointer() { xdotool getmouselocation --shell | sed -n 's/^WINDOW=//p'; }
[ "$(under_pointer)" != "$(overlay_window)" ] ||
  e2e_fail "the label takes the pointer: X finds window $(under_pointer) under it"
maximized() { xprop -id "$chromium" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_HORZ; }
! maximized || e2e_fail "Chromium started maximized; the double click would not show"
xdotool click --repeat 2 --delay 80 1
wait_until 5 "Chromium to maximize on the double click through the label" maximized
wait_until 2 "the label to follow the resize" overlay_in_strip "$chromium" 1

e2e_log "an xterm in front: no label"
desktop_activate "$XTERM_WINDOW"
wait_until 2 "the label to go" overlay_hidden
sleep 1
overlay_hidden || e2e_fail "the label came back over the xterm"

desktop_activate "$chromium"
wait_until 2 "the label to come back" overlay_shown
kill -TERM "$STAMPIX_PID"
wait_until 10 "stampix to end" not_alive "$STAMPIX_PID"
if overlay_window >/dev/null; then e2e_fail "the label outlived Stampix"; fi
e2e_log "PASS"

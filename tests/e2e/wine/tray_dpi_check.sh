#!/usr/bin/env bash
# Run by tray_dpi_test.sh on a 144-dpi desktop: the shell's small icons are
# 24 pixels there, and the tray shows the 24-pixel picture pixel for pixel,
# not the 16-pixel one stretched.
source "$(dirname "$0")/common.sh"

tray_shows_24() {
  import -display "$DISPLAY" -window root "$work/screen.png" 2>/dev/null || return 1
  convert "$work/screen.png" -gravity SouthEast -crop 300x60+0+0 +repage "$work/tray.png"
  [ -f "$work/tray_on_24.png" ] || convert "$TRAY_ICON_DIR/tray_on_24.ico" "$work/tray_on_24.png"
  compare -metric AE -subimage-search "$work/tray.png" "$work/tray_on_24.png" null: >/dev/null 2>&1
}

start_stampix
wait_for 20 "the 24-pixel picture in the tray" tray_shows_24
tray_shows none || fail "the 16-pixel picture shown at 150 %"
helper stampix-close
wait_stampix_exit || fail "Stampix ended with an error"

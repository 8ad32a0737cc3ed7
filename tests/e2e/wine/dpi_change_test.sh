#!/usr/bin/env bash
# The options window moved between monitors of 96, 144 and 192 dpi and back
# (WM_DPICHANGED, as Windows sends it): the controls grow and shrink with
# the DPI, and back at 96 dpi the window looks as it did before, with no
# label showing text left over from a larger size.
source "$(dirname "$0")/common.sh"

start_stampix
tray_click 513 514 515 514
shown() { state_of_stampix | grep -q 'visible=1 foreground=1 iconic=0'; }
wait_for 10 "the options window in front" shown
# The caption is stamped every second; only the client area is compared.
client_shot() {  # FILE
  local left top width height
  read -r left top width height <<<"$(helper stampix-client-rect)"
  import -display "$DISPLAY" -window root "$work/screen.png"
  convert "$work/screen.png" -crop "${width}x${height}+${left}+${top}" +repage "$1"
}
button_height() { helper stampix-rect Add | awk '{print $4}'; }
height_near() { local h; h=$(button_height); [ $((h - $1)) -le 1 ] && [ $(($1 - h)) -le 1 ]; }

sleep 1
client_shot "$work/before.png"
base=$(button_height)
[ "$base" -gt 0 ] || fail "no Add button"
for dpi in 144 192 96; do
  helper stampix-dpi "$dpi" || fail "Stampix did not answer WM_DPICHANGED $dpi"
  wait_for 10 "the controls at $dpi dpi" height_near $((base * dpi / 96))
  sleep 0.5
done
client_shot "$work/after.png"
# A caret may blink in the template field: a few pixels may differ, a
# label's stale text would be hundreds.
differing=$(compare -metric AE -fuzz 10% "$work/before.png" "$work/after.png" null: 2>&1 || true)
note "pixels differing after 96 -> 144 -> 192 -> 96 dpi: $differing"
[ "${differing%%.*}" -le 60 ] 2>/dev/null || {
  cp "$work/before.png" "$work/after.png" "$E2E_STATE/" 2>/dev/null || true
  fail "the window differs in $differing pixels from before the DPI changes"
}

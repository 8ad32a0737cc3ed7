#!/usr/bin/env bash
# The options window: a double click on the tray icon shows it with the focus
# in the template field; typing there changes the template at once (the
# window itself, now in front, is stamped with it); a click on the AM/PM box
# checks it and switches the clock, the next unchecks it; minimizing hides
# it; the typed template is what the registry holds after the end. The four
# symbol buttons are named for screen readers and still show their symbols.
source "$(dirname "$0")/common.sh"

start_stampix
wait_for 10 "the tray icon" tray_shows on
# A double click arrives as press, release, double click, release.
tray_click 513 514 515 514
shown() { state_of_stampix | grep -q 'visible=1 foreground=1 iconic=0'; }
wait_for 10 "the options window in front" shown
wait_for 10 "the stamping picture" tray_shows on
window_stamped_as() {
  [[ "$(helper stampix-caption)" == "$1"[0-2][0-9]:[0-5][0-9]:[0-5][0-9]"$2" ]]
}
wait_for 10 "the options window stamped" window_stamped_as "Stampix - " ""
screenshot options-window

note "the symbol buttons carry their names"
for name in Add Delete 'Move up' 'Move down'; do
  helper stampix-rect "$name" >/dev/null || fail "no button named '$name'"
done
# The symbol itself is still drawn: dark strokes inside the Add button's frame.
read -r left top width height <<<"$(helper stampix-rect Add)"
import -display "$DISPLAY" -window root "$work/buttons.png"
darkest=$(convert "$work/buttons.png" -crop "$((width - 8))x$((height - 8))+$((left + 4))+$((top + 4))" \
  +repage -colorspace Gray -format '%[fx:int(100 * minima.intensity)]' info:)
[ "$darkest" -lt 30 ] || fail "no symbol drawn on the Add button (darkest $darkest %)"

note "typing a template"
# Keys go to the window under the pointer: the desktop, which hands them on.
xdotool mousemove 700 500
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 20 '[$tt] $c'
wait_for 10 "the typed template in force" window_stamped_as "[" "] Stampix"

note "the AM/PM box follows the clicks"
ampm_is() { [ "$(helper stampix-check '&AMPM')" = "$1" ]; }
[ "$(helper stampix-check '&AMPM')" = 0 ] || fail "AM/PM box at start: $(helper stampix-check '&AMPM')"
helper stampix-click '&AMPM' || fail "no AM/PM box to click"
wait_for 10 "the AM/PM box checked" ampm_is 1
window_stamped_12h() {
  [[ "$(helper stampix-caption)" == "[0"[0-9]":"[0-5][0-9]":"[0-5][0-9]" "[AP]"M] Stampix" ||
    "$(helper stampix-caption)" == "[1"[0-2]":"[0-5][0-9]":"[0-5][0-9]" "[AP]"M] Stampix" ]]
}
wait_for 10 "the 12-hour clock in force" window_stamped_12h
helper stampix-click '&AMPM' || fail "no AM/PM box to click"
wait_for 10 "the AM/PM box unchecked" ampm_is 0
wait_for 10 "the 24-hour clock back" window_stamped_as "[" "] Stampix"

note "minimizing hides the window"
helper stampix-minimize
hidden() { state_of_stampix | grep -q 'visible=0'; }
wait_for 10 "the window hidden" hidden
tray_click 513 514 515 514
wait_for 10 "the window back in normal state" shown

helper stampix-close
wait_stampix_exit || fail "Stampix ended with an error"
[ "$(registry_value Format)" = '[$tt] $c' ] || fail "Format: $(registry)"
[ "$(registry_value AMPM)" = False ] || fail "AMPM: $(registry)"

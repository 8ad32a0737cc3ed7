#!/usr/bin/env bash
# The time label over a title bar the program draws itself: a window
# without caption gets it in its own title strip, left of its buttons and
# centred on them, dark with light text, telling the stamp's time; clicks
# on it reach the program; it follows a move; it goes when the window is
# minimised, when another window comes to the front, while a menu or the
# task switcher has the focus, at Disable and when Stampix ends. A window
# with a caption gets none.
source "$(dirname "$0")/common.sh"
source "$(dirname "$0")/title_label.sh"

start_with_labelled_frameless
read -r left top right bottom _ <<<"$(title_bar label)"
note "label at $left,$top-$right,$bottom; f's strip: $(title_bar strip f)"

screenshot title_bar_label
note "what a person sees there: a dark backing with light text"
import -display "$DISPLAY" -window root "$work/screen.png"
convert "$work/screen.png" -crop "$((right - left))x$((bottom - top))+$left+$top" +repage \
  -colorspace Gray "$work/label.png"
mean=$(convert "$work/label.png" -format '%[fx:int(255*mean)]' info:)
brightest=$(convert "$work/label.png" -format '%[fx:int(255*maxima)]' info:)
note "label pixels: mean $mean, brightest $brightest of 255"
[ "$mean" -lt 110 ] || fail "the label is not dark on the light strip (mean $mean)"
[ "$brightest" -gt 200 ] || fail "no light text in the label (brightest $brightest)"

note "the label's text, read by OCR, is the time the stamp adds"
seconds_of() { IFS=: read -r h m s <<<"$1"; echo $((10#$h * 3600 + 10#$m * 60 + 10#$s)); }
label_tells_stamp_time() {
  local stamp text
  stamp=$(caption f)
  import -display "$DISPLAY" -window root "$work/screen.png"
  convert "$work/screen.png" -crop "$((right - left))x$((bottom - top))+$left+$top" +repage \
    -negate -resize 400% "$work/label-big.png"
  text=$(tesseract "$work/label-big.png" - --psm 7 2>/dev/null | tr -d ' \n')
  echo "label '$text', caption '$stamp'" >"$work/ocr.txt"
  [[ $text =~ ^[0-2][0-9]:[0-5][0-9]:[0-5][0-9]$ ]] || return 1
  local apart=$(($(seconds_of "$text") - $(seconds_of "${stamp##* - }")))
  [ "${apart#-}" -le 1 ] || [ "${apart#-}" -ge 86399 ]
}
wait_for 5 "the label telling the stamp's time" label_tells_stamp_time
note "$(cat "$work/ocr.txt")"

note "a click on the label reaches the window under it"
before=$(title_bar clicks f)
xdotool mousemove $(((left + right) / 2)) $(((top + bottom) / 2)) click 1
clicked() { [ "$(title_bar clicks f)" -gt "$before" ]; }
wait_for 5 "the click in f" clicked
helper in-front f || fail "f left the front after a click on the label"
label_shown || fail "the label went after a click on it"

note "f moved and sized: the label follows"
title_bar move f 60 300 640 240
moved() { label_in_strip f && [ "$(title_bar label | cut -d' ' -f2)" -ge 300 ]; }
wait_for 5 "the label over f's strip after the move" moved

note "f minimised: the label goes; back with the window"
title_bar show f minimize
wait_for 5 "the label gone while f is minimised" no_label
title_bar show f restore
helper front f
wait_for 10 "f in front again" helper in-front f
wait_for 5 "the label back over the restored f" label_in_strip f

note "a window with a caption in front: the label goes, and it gets none"
open_target c "Captioned window"
wait_for 10 "c stamped" stamped_as c "Captioned window"
wait_for 5 "the label gone from f" no_label
sleep 1.5  # more than a second of ticks with c in front
no_label || fail "a label showed over the captioned window: $(title_bar label)"

helper front f
wait_for 10 "f in front again" helper in-front f
wait_for 5 "the label back over f" label_in_strip f

note "a menu or the task switcher owns the focus: the label hides until its end"
for focus in "menu menustart menuend" "pop-up menu popupstart popupend" \
  "task switcher switchstart switchend"; do
  read -r -a words <<<"$focus"
  start=${words[-2]} end=${words[-1]} what="${words[*]:0:${#words[@]}-2}"
  title_bar notify f "$start"
  wait_for 5 "the label hidden for the $what" no_label
  sleep 1.5  # more than a second of ticks meanwhile
  no_label || fail "the label came back while the $what was open"
  title_bar notify f "$end"
  wait_for 5 "the label back at the $what's end" label_in_strip f
done

note "Disable: the label goes with the stamp; back with it"
tray_click 513
wait_for 10 "f given back its caption" caption_is f "Frameless window"
wait_for 5 "the label gone at Disable" no_label
sleep 1.5
no_label || fail "the label came back while stamping is off"
tray_click 513
wait_for 10 "f stamped again" stamped_as f "Frameless window"
wait_for 5 "the label back after Disable" label_in_strip f

note "Stampix ends: the label window is gone"
helper stampix-close >/dev/null
wait_stampix_exit || fail "Stampix ended with an error"
no_label_window || fail "a label window outlived Stampix"
wait_for 5 "f's own caption back" caption_is f "Frameless window"
if grep -a "time label" "$work/stampix.log"; then fail "Stampix could not make or hook the label"; fi

if [ "${E2E_EVENTS_ONLY:-0}" = 1 ]; then
  note "no clock ticks (a weekday only): the label follows the window's location events alone"
  set_registry Format '$c - $ds'
  start_stampix
  helper front f
  wait_for 10 "the label over f again" label_in_strip f
  title_bar move f 200 100 560 260
  moved_back() { label_in_strip f && [ "$(title_bar label | cut -d' ' -f2)" -lt 300 ]; }
  wait_for 5 "the label over f's strip after a move, with no tick to come" moved_back
  helper stampix-close >/dev/null
  wait_stampix_exit || fail "Stampix ended with an error"
fi

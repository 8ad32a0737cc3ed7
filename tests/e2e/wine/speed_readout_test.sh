#!/usr/bin/env bash
# The speed readout reads over the bar and over the bare track: measured on
# the screen, its strongest strokes stand out at least 4.5:1 (WCAG) against
# what lies beneath them, with the readout over the track (1 ms, where the
# bar is still drawn), split between both (700 ms) and over the bar (2000 ms).
# Alt+Right (a system key on Windows) moves the bar like Shift+Right.
source "$(dirname "$0")/common.sh"

# measure LEFT TOP WIDTH HEIGHT: "BAR_END OVER_BAR OVER_TRACK" from a screenshot
# of the track's client area; a contrast is 0 where no stroke lies.
measure() {
  import -display "$DISPLAY" -window root "$work/screen.png"
  convert "$work/screen.png" -crop "$3x$4+$1+$2" +repage -depth 8 txt:- |
    awk -F'[,:() ]+' -v labelLeft=48 -v labelRight=114 -v labelBottom=13 '
      function lin(c) { c /= 255; return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ^ 2.4 }
      function lum(r, g, b) { return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b) }
      function ratio(a, b) { return a > b ? (a + 0.05) / (b + 0.05) : (b + 0.05) / (a + 0.05) }
      NR > 1 { key = $1 "," $2; r[key] = $3; g[key] = $4; b[key] = $5; if ($1 + 1 > w) w = $1 + 1 }
      END {
        bar = "0,13"; track = (w - 2) ",14"
        barLum = lum(r[bar], g[bar], b[bar]); trackLum = lum(r[track], g[track], b[track])
        end = w
        for (x = 0; x < w; x++) if (r[x ",13"] != r[bar] || g[x ",13"] != g[bar] || b[x ",13"] != b[bar]) { end = x; break }
        overBar = 0; overTrack = 0
        for (x = labelLeft; x < labelRight && x < w; x++) for (y = 0; y < labelBottom; y++) {
          k = x "," y; l = lum(r[k], g[k], b[k])
          if (x < end) { if (l != barLum && ratio(l, barLum) > overBar) overBar = ratio(l, barLum) }
          else if (l != trackLum && ratio(l, trackLum) > overTrack) overTrack = ratio(l, trackLum)
        }
        printf "%d %.2f %.2f\n", end, overBar, overTrack
      }'
}

for speed in 1 700 2000; do
  note "readout at $speed ms"
  clear_registry
  set_registry Speed "$speed"
  start_stampix
  tray_click 513 514 515 514
  shown() { state_of_stampix | grep -q 'visible=1'; }
  wait_for 10 "the options window" shown
  sleep 0.5
  read -r left top width height <<<"$(helper stampix-track-rect)" || fail "no speed track"
  read -r end overBar overTrack <<<"$(measure "$left" "$top" "$width" "$height")"
  echo "bar to pixel $end, readout over the bar $overBar:1, over the track $overTrack:1"
  [ "$end" -ge 1 ] || fail "no bar drawn at $speed ms"
  case $speed in
    1) [ "$end" -le 2 ] || fail "bar at 1 ms reaches pixel $end"
       awk -v t="$overTrack" 'BEGIN { exit !(t >= 4.5) }' || fail "readout over the track: $overTrack:1" ;;
    700) awk -v a="$overBar" -v t="$overTrack" 'BEGIN { exit !(a >= 4.5 && t >= 4.5) }' ||
           fail "readout over bar $overBar:1, over the track $overTrack:1" ;;
    2000) awk -v a="$overBar" 'BEGIN { exit !(a >= 4.5) }' || fail "readout over the bar: $overBar:1" ;;
  esac
  if [ "$speed" = 700 ]; then
    note "Alt+Right moves the bar 320 twips, as with Shift or Ctrl"
    # A press on the track's pixel 60 sets the bar to 900 twips; Alt+Right
    # makes it 1220 twips: floor(1220 * 1999 / 2865) + 1 = 852 ms.
    xdotool mousemove $((left + 60)) $((top + 5)) click 1
    sleep 0.3
    xdotool key alt+Right
    sleep 0.3
  fi
  helper stampix-close
  wait_stampix_exit || fail "Stampix ended with an error"
  if [ "$speed" = 700 ]; then
    [ "$(registry_value Speed)" = 852 ] || fail "Speed after Alt+Right: $(registry_value Speed)"
  fi
done

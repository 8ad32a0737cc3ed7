#!/usr/bin/env bash
# The XEmbed icon in trayer panels of several heights: the icon takes a
# square slot as high as the panel gives, and the picture is drawn for it,
# not scaled. A screenshot of the docked icon shows only the picture's own
# colours (five while stamping is on, four when off) and the ground's lines
# as single pixels between cells of another colour: a sharp edge, no blur.
source "$(dirname "$0")/lib.sh"
command -v import >/dev/null || e2e_fail "missing tool: import (imagemagick)"
e2e_begin
start_xterm "Target"; target=$XTERM_WINDOW

# The picture's square in the middle of the docked icon, as a PNG.
icon_square() {
  local icon=$1 width
  width=$(xwininfo -id "$icon" | awk '/Width:/ {print $2}')
  import -window "$icon" png:- | convert - -gravity center -crop "${width}x${width}+0+0" +repage png:-
}
colours_of() { convert - -format '%k' info:; }
square_colours_are() { [ "$(icon_square "$1" | colours_of)" -eq "$2" ]; }
# Along row 1 of the square: aqua cells, the teal lines between them one
# pixel wide each.
sharp_line() {
  convert - -crop "x1+0+1" +repage txt:- | grep -o '#[0-9A-F]\{6\}' | awk '
    $1 != last { if (last == "#008080" && run != 1) bad = 1; run = 0; last = $1 }
    { run++; if ($1 == "#008080") lines = 1; else if ($1 != "#00FFFF") bad = 1 }
    END { if (last == "#008080" && run != 1) bad = 1; exit (bad || !lines) }'
}
# The icon a square as high as the slot trayer gives it (its height less
# a border), so that the picture fills it.
square_of() {
  [ "$(xwininfo -id "$1" | awk '/Width:|Height:/ {printf "%s ", $2}')" = "$2 $2 " ]
}

for height in 24 32 40; do
  e2e_log "case: a trayer panel $height pixels high"
  start_trayer "$height"
  trayer_pid=$TRAYER_PID
  start_stampix
  wait_until 15 "the icon docked in trayer" docked_icon
  icon=$(docked_icon)
  activate "$target"
  wait_until 15 "stamping on" is_stamped "$target" Target
  wait_until 10 "the icon a square of $((height - 2)) pixels" square_of "$icon" $((height - 2))
  # Five colours only: a picture scaled smoothly has many more.
  wait_until 10 "the enabled picture" square_colours_are "$icon" 5
  icon_square "$icon" >"$E2E_DIR/on-$height.png"
  sharp_line <"$E2E_DIR/on-$height.png" || e2e_fail "no sharp ground line at $height px"
  screenshot "tray_xembed_$height"

  xdotool mousemove --window "$icon" 4 4 click 1
  wait_until 10 "the caption back after the click" title_is "$target" "Target"
  wait_until 10 "the grey picture, four colours" square_colours_are "$icon" 4

  kill -TERM "$STAMPIX_PID"
  wait_stampix_exit 0
  kill "$trayer_pid"
  wait "$trayer_pid" 2>/dev/null || true
  wait_until 10 "trayer gone" not_found_class trayer
done
e2e_log "ok"

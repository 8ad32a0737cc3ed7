# shellcheck shell=bash
# Looks at Stampix's time label from outside. Source it after desktop.sh.
#   overlay_window          the label's window (its class), when one exists
#   overlay_shown/hidden    whether it is mapped and viewable
#   geometry W              "X Y WIDTH HEIGHT" of W in root coordinates
#   shown_margins W         what W's client-side frame keeps round its bar
#   overlay_in_strip W S    the label inside W's top strip (S: the scale),
#                           leaving room for caption buttons on its right
#   overlay_shows_time S    OCR reads the time of our clock (within 3 s)

overlay_window() { xdotool search --classname '^stampix-overlay$' 2>/dev/null | head -n1 | grep .; }
overlay_shown() {
  local w
  w=$(overlay_window) && xwininfo -id "$w" | grep -q 'Map State: IsViewable'
}
overlay_hidden() { ! overlay_shown; }

geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print x, y, w, h}'
}

# The shadow margins a client-side frame keeps (_GTK_FRAME_EXTENTS: left,
# right, top, bottom), 0 0 0 0 when the window sets none.
client_margins() {
  local line
  line=$(xprop -id "$1" _GTK_FRAME_EXTENTS 2>/dev/null) || true
  if [[ $line == *' = '* ]]; then echo "${line#* = }" | tr -d ','; else echo 0 0 0 0; fi
}

# What a client-side frame keeps round what the window shows: its shadows
# (_GTK_FRAME_EXTENTS) where a compositor runs, its own frame round what it
# says is opaque (_NET_WM_OPAQUE_REGION) where none does; LEFT RIGHT TOP
# BOTTOM.
shown_margins() {
  local line x y w h gw gh
  line=$(xprop -id "$1" _GTK_FRAME_EXTENTS 2>/dev/null) || true
  if [[ $line == *' = '* ]]; then
    echo "${line#* = }" | tr -d ','
    return
  fi
  line=$(xprop -id "$1" _NET_WM_OPAQUE_REGION 2>/dev/null) || true
  if [[ $line == *' = '* ]]; then
    read -r x y w h < <(echo "${line#* = }" | tr -d ',')
    read -r _ _ gw gh < <(geometry "$1")
    echo "$x $((gw - x - w)) $y $((gh - y - h))"
  else
    echo 0 0 0 0
  fi
}

overlay_in_strip() {
  local target=$1 scale=$2 ox oy ow oh gx gy gw ml mr mt
  read -r ox oy ow oh < <(geometry "$(overlay_window)")
  read -r gx gy gw _ < <(geometry "$target")
  read -r ml mr mt _ < <(client_margins "$target")
  local top=$((gy + mt)) right=$((gx + gw - mr)) strip=$((50 * scale))
  [ "$ox" -ge $((gx + ml)) ] && [ $((ox + ow)) -le $((right - 2 * strip)) ] &&
    [ "$oy" -ge "$top" ] && [ $((oy + oh)) -le $((top + strip)) ] &&
    [ "$oh" -ge $((10 * scale)) ]
}

# The label's text by OCR: enlarged, light on dark turned dark on light.
overlay_text() {
  local scale=${1:-1}
  import -window "$(overlay_window)" "$E2E_DIR/label.png"
  # Less the backing's edge, which reads as a bar.
  convert "$E2E_DIR/label.png" -background '#202020' -flatten -shave $((3 * scale))x$((2 * scale)) \
    -negate -resize $((400 / scale))% "$E2E_DIR/label-big.png"
  tesseract "$E2E_DIR/label-big.png" - --psm 7 2>/dev/null | tr -d ' \n'
}
overlay_shows_time() {
  local text stamp now
  text=$(overlay_text "${1:-1}")
  [[ $text =~ ^[0-9]{2}:[0-9]{2}:[0-9]{2}$ ]] || return 1
  stamp=$(date -d "$text" +%s 2>/dev/null) || return 1
  now=$(date +%s)
  [ $((now - stamp)) -le 3 ] && [ $((stamp - now)) -le 3 ]
}

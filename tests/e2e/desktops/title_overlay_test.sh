#!/usr/bin/env bash
# The time over a title bar the window draws itself, on a real desktop:
# a GTK 3 window with a header bar comes to the front, and the real Stampix
#   shows its label (an override-redirect window) within 2 s, inside the
#   window's top strip and left of its caption buttons, in the middle of the
#   header bar (measured from the screen's pixels), with the time in it
#   (read by OCR);
#   leaves the window's own Press button in sight (it sits where the label
#   went before it looked at the bar's pixels) and lets a click on the label
#   through to the flat button under it;
#   follows a move of the window;
#   goes while a menu of the window is open (and xfce: while Alt+Tab's
#   switcher shows), and comes back when it closes;
#   takes it away while stamping is off (xfce: a click on the tray icon);
#   takes it away when an xterm comes to the front, and gives the xterm none;
#   takes it away at SIGTERM;
#   honours the user's word (xfce: from the tray menu, every desktop: from
#   the stored options): a label forced on over the xterm sits in the
#   window manager's title strip left of its buttons, one forced off leaves
#   the header bar bare, and with labels switched off there is none;
#   is a rounded, translucent 32-bit window where a compositor runs (mutter;
#   xfwm4 with COMPOSITOR on), one of the screen's depth where none does.
# Usage: title_overlay_test.sh DESKTOP [SCALE [THEME [COMPOSITOR]]]
#   SCALE 1 or 2 (the desktop's Xft.dpi and GDK_SCALE), THEME a GTK_THEME,
#   COMPOSITOR on or off (xfce only; mutter always composites).
# shellcheck source=SCRIPTDIR/desktop.sh
source "$(dirname "$0")/desktop.sh"

desktop=${1:?usage: title_overlay_test.sh DESKTOP [SCALE [THEME [COMPOSITOR]]]}
scale=${2:-1}
theme=${3:-Adwaita}
compositor=${4:-off}
[ "$desktop" = mutter ] && compositor=on
for tool in tesseract convert xwininfo; do
  command -v "$tool" >/dev/null || e2e_fail "missing tool: $tool (bash scripts/deps.sh desktops)"
done

# xfce's panel hosts the tray icon that switches stamping off.
if [ "$desktop" = xfce ]; then start_desktop xfce; else DESKTOP_NO_PANEL=1 start_desktop "$desktop"; fi
if [ "$desktop" = xfce ] && [ "$compositor" = on ]; then restart_xfwm4_composited; fi
# What a desktop at this scale tells its programs.
xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	$((96 * scale))"
# xfwm4 at twice the size, as xfce's window scaling sets it: its title strip
# then holds the label as the header bar does.
if [ "$desktop" = xfce ] && [ "$scale" = 2 ]; then
  xfconf-query -c xfwm4 -p /general/theme -s Default-xhdpi ||
    e2e_fail "xfwm4's theme could not be set"
fi

# GTK's own scale, and its text at the desktop's resolution: GTK scales its
# text by both, so (as a desktop's settings daemon tells it) the resolution
# it gets is the one per scaled pixel.
GTK_THEME=$theme GDK_SCALE=$scale GDK_DPI_SCALE=$(awk "BEGIN {print 1 / $scale}") "$PY" "$DESKTOP_DIR/gtk3_headerbar_target.py" "Header" \
  "$E2E_DIR/gtk.id" >"$E2E_DIR/gtk.out" 2>"$E2E_DIR/gtk.log" &
e2e_track $!
wait_until 20 "the GTK window to map" test -s "$E2E_DIR/gtk.id"
gtk=$(cat "$E2E_DIR/gtk.id")
start_xterm "Plain terminal"
desktop_start_stampix
# A window manager need not give a new window the focus.
desktop_activate "$XTERM_WINDOW"
wait_until 10 "stampix to stamp the xterm" is_stamped "$XTERM_WINDOW" "Plain terminal"

# overlay_window, overlay_shown/hidden, geometry, shown_margins (what GTK
# keeps round what the window shows); this test keeps its own strip and OCR
# checks, which know the GTK window's frame.
# shellcheck source=SCRIPTDIR/overlay.sh
source "$(dirname "$0")/overlay.sh"

# The label sits in the strip at the top of what the window shows, and
# leaves room on its right for the caption buttons.
overlay_in_strip() {
  local ox oy ow oh gx gy gw ml mr mt
  read -r ox oy ow oh < <(geometry "$(overlay_window)")
  read -r gx gy gw _ < <(geometry "$gtk")
  read -r ml mr mt _ < <(shown_margins "$gtk")
  local top=$((gy + mt)) right=$((gx + gw - mr)) strip=$((50 * scale))
  [ "$ox" -ge $((gx + ml)) ] && [ $((ox + ow)) -le $((right - 2 * strip)) ] &&
    [ "$oy" -ge "$top" ] && [ $((oy + oh)) -le $((top + strip)) ] &&
    [ "$oh" -ge $((10 * scale)) ]
}

# The window manager's frame around W: "LEFT RIGHT TOP BOTTOM".
frame_extents() { xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.* = //p' | tr -d ','; }
# The label over the title strip the window manager draws above W's client,
# left of room for the strip's buttons.
overlay_in_frame_strip() {
  local ox oy ow oh cx cy cw fl fr ft
  read -r ox oy ow oh < <(geometry "$(overlay_window)")
  read -r cx cy cw _ < <(geometry "$1")
  read -r fl fr ft _ < <(frame_extents "$1")
  [ "${ft:-0}" -gt 0 ] && [ "$oy" -ge $((cy - ft)) ] && [ $((oy + oh)) -le "$cy" ] &&
    [ "$ox" -ge $((cx - fl)) ] && [ $((ox + ow)) -le $((cx + cw + fr - 3 * ft)) ]
}
# stays_hidden MS: no label for that many milliseconds.
stays_hidden() {
  local until=$(($(date +%s%3N) + $1))
  while [ "$(date +%s%3N)" -lt "$until" ]; do
    overlay_hidden || return 1
    sleep 0.1
  done
}
# The program name Stampix gives a window: the class part of its WM_CLASS.
program_of() { xprop -id "$1" WM_CLASS | sed -n 's/.*, "\(.*\)"$/\1/p'; }
# The height of the header bar, from the pixels: rows from the top of what
# the window shows down to the first in the colour of its content (sampled
# near its bottom), in a column left of the title.
header_bar_height() {
  local gx gy gw gh ml mt mb column top
  read -r gx gy gw gh < <(geometry "$gtk")
  read -r ml _ mt mb < <(shown_margins "$gtk")
  column=$((gx + ml + 12 * scale)) top=$((gy + mt))
  import -window root "$E2E_DIR/root.png"
  convert "$E2E_DIR/root.png" -crop "1x$((gh - mt - mb))+$column+$top" +repage txt:- |
    awk -v content=$((gh - mt - mb - 8 * scale)) 'NR > 1 {
        split($1, at, "[,:]"); colour[at[2]] = $3 }
      END { for (y = 0; y < content; y++) if (colour[y] == colour[content]) { print y; exit } }'
}
# How far the label's middle is from the header bar's, in half pixels.
overlay_off_middle() {
  local oy oh gy mt height
  read -r _ oy _ oh < <(geometry "$(overlay_window)")
  read -r _ gy _ _ < <(geometry "$gtk")
  read -r _ _ mt _ < <(shown_margins "$gtk")
  height=$(header_bar_height)
  [ -n "$height" ] || return 1
  local off=$((2 * (oy - gy - mt) + oh - height))
  e2e_log "header bar $height px high; the label's middle ${off#-}/2 px off its middle" >&2
  echo "${off#-}"
}

# The label's text by OCR: enlarged, light on dark turned dark on light.
overlay_text() {
  import -window "$(overlay_window)" "$E2E_DIR/label.png"
  # Less the backing's edge, which reads as a bar.
  convert "$E2E_DIR/label.png" -background '#202020' -flatten -shave $((3 * scale))x$((2 * scale)) \
    -negate -resize $((400 / scale))% "$E2E_DIR/label-big.png"
  tesseract "$E2E_DIR/label-big.png" - --psm 7 2>/dev/null | tr -d ' \n'
}
# Within 3 s of our clock: the label shows the time, not a stale one.
overlay_shows_time() {
  local text stamp now
  text=$(overlay_text)
  [[ $text =~ ^[0-9]{2}:[0-9]{2}:[0-9]{2}$ ]] || return 1
  stamp=$(date -d "$text" +%s 2>/dev/null) || return 1
  now=$(date +%s)
  [ $((now - stamp)) -le 3 ] && [ $((stamp - now)) -le 3 ]
}

e2e_log "the xterm is in front: no label"
overlay_hidden || e2e_fail "a label over an xterm, whose title bar the window manager draws: $(xprop -id "$XTERM_WINDOW" _NET_FRAME_EXTENTS _MOTIF_WM_HINTS _GTK_FRAME_EXTENTS | tr '\n' ' '); $(xwininfo -id "$(overlay_window)" | grep Absolute | tr '\n' ' ')"

desktop_activate "$gtk"
start=$(date +%s%N)
wait_until 2 "the label over the header bar" overlay_shown
e2e_log "label shown $((($(date +%s%N) - start) / 1000000)) ms after the GTK window came to the front"
wait_until 2 "the label to sit in the header bar, left of its buttons" overlay_in_strip
depth=$(xwininfo -id "$(overlay_window)" | awk '/Depth:/ {print $NF}')
if [ "$compositor" = on ]; then want_depth=32; else want_depth=$(xwininfo -root | awk '/Depth:/ {print $NF}'); fi
[ "$depth" = "$want_depth" ] || e2e_fail "the label is $depth bits deep, not $want_depth, with the compositor $compositor"
off_middle=$(overlay_off_middle) || e2e_fail "no header bar found in the window's pixels"
[ "$off_middle" -le 4 ] || e2e_fail "the label's middle more than 2 px from the header bar's"
wait_until 5 "the label to show the time (OCR read '$(overlay_text)')" overlay_shows_time
screenshot "overlay-$desktop-$scale-$theme"

e2e_log "the label leaves the window's own Press button in sight"
read -r px py pw ph < <(sed -n 's/^press //p' "$E2E_DIR/gtk.out" | tail -n1)
read -r gx gy _ _ < <(geometry "$gtk")
read -r ox oy ow oh < <(geometry "$(overlay_window)")
px=$((gx + px)) py=$((gy + py))
if [ "$ox" -lt $((px + pw)) ] && [ "$px" -lt $((ox + ow)) ] && [ "$oy" -lt $((py + ph)) ] &&
  [ "$py" -lt $((oy + oh)) ]; then
  e2e_fail "the label at $ox,$oy ${ow}x$oh covers the Press button at $px,$py ${pw}x$ph"
fi

e2e_log "a click on the label reaches the flat button under it"
xdotool mousemove $((ox + ow / 2)) $((oy + oh / 2)) click 1
wait_until 5 "the GTK button to get the click" grep -q clicked "$E2E_DIR/gtk.out"
! grep -q pressed "$E2E_DIR/gtk.out" || e2e_fail "the click went to the Press button"
# The pointer away again: the flat button it rests on lights up under the
# label, which then looks for another empty place in the bar; once the
# button is dark again the label is back in the bar, before the move.
xdotool mousemove 0 0
wait_until 5 "the label back in the bar once the pointer has left the button" overlay_in_strip

e2e_log "the label follows a move"
xdotool windowmove "$gtk" 200 300
wait_until 5 "the window to move" sh -c "xwininfo -id $gtk | grep -q 'Absolute upper-left Y:  *[2-9][0-9][0-9]'"
wait_until 2 "the label to follow the window" overlay_in_strip

# Window ids as xwininfo writes them.
hex_id() { printf '0x%x\n' "$1"; }
# W's frame: its ancestor that is a child of the root.
frame_of() {
  local window=$1 line
  while line=$(xwininfo -id "$window" -tree | grep 'Parent window id:') &&
    [[ $line != *'(the root window)'* ]]; do
    window=$(awk '{print $4}' <<<"$line")
  done
  hex_id "$window"
}
# The root's children, top-most first.
stacking() { xwininfo -root -children | awk '$1 ~ /^0x[0-9a-f]+$/ {print $1}'; }
# A over B in the stacking order.
stacked_over() {
  stacking | awk -v a="$(frame_of "$1")" -v b="$(frame_of "$2")" \
    '$1 == a {seen = 1} $1 == b {found = 1; exit} END {exit !(found && seen)}'
}
# The label right above W's frame: over it, under everything else above it.
label_right_above() {
  local label
  label=$(overlay_window) || return 1
  stacking | awk -v frame="$(frame_of "$1")" -v label="$(hex_id "$label")" \
    '$1 == frame {found = previous == label; exit} {previous = $1} END {exit !found}'
}
e2e_log "the label right above the window when it is raised over another"
wait_until 2 "the label right above the window" label_right_above "$gtk"
xdotool windowraise "$XTERM_WINDOW"
if within 2 stacked_over "$XTERM_WINDOW" "$gtk"; then
  e2e_log "the xterm is over the GTK window"
else
  e2e_log "this window manager kept the xterm under the GTK window"
fi
desktop_activate "$gtk"
wait_until 2 "the GTK window over the xterm again" stacked_over "$gtk" "$XTERM_WINDOW"
wait_until 2 "the label right above the raised window" label_right_above "$gtk"
wait_until 2 "the label shown over the raised window" overlay_shown

e2e_log "a menu open in the window: no label while it holds the keyboard"
read -r gx gy gw gh < <(geometry "$gtk")
read -r _ _ _ mb < <(shown_margins "$gtk")
xdotool mousemove $((gx + gw / 2)) $((gy + gh - mb - 30 * scale)) click 3
wait_until 5 "the GTK menu to open" grep -q 'menu shown' "$E2E_DIR/gtk.out"
wait_until 2 "the label to go while the menu is open" overlay_hidden
sleep 1
overlay_hidden || e2e_fail "the label came back while the menu was open"
xdotool key Escape
wait_until 5 "the GTK menu to close" grep -q 'menu hidden' "$E2E_DIR/gtk.out"
wait_until 2 "the label back once the menu is closed" overlay_shown

if [ "$desktop" = xfce ]; then
  e2e_log "Alt+Tab held: no label while the switcher shows"
  xdotool keydown alt key Tab
  wait_until 2 "the label to go while the switcher shows" overlay_hidden
  sleep 1
  overlay_hidden || e2e_fail "the label came back while the switcher showed"
  xdotool key Escape keyup alt
  desktop_activate "$gtk"
  wait_until 2 "the label back once the switcher is gone" overlay_shown
fi

if [ "$desktop" = xfce ]; then
  e2e_log "stamping off and on again from the tray icon"
  wait_until 10 "the tray icon" sni_registered
  sni activate 0 0
  wait_until 2 "the label to go while stamping is off" overlay_hidden
  sleep 1 # two activations in quick succession count as one double click
  sni activate 0 0
  wait_until 3 "the label back with stamping on" overlay_shown
fi

e2e_log "an xterm in front: no label"
desktop_activate "$XTERM_WINDOW"
wait_until 2 "the label to go" overlay_hidden
sleep 1
overlay_hidden || e2e_fail "the label came back over the xterm"

gtk_program=$(program_of "$gtk")
[ -n "$gtk_program" ] || e2e_fail "the GTK window names no program: $(xprop -id "$gtk" WM_CLASS)"
if [ "$desktop" = xfce ]; then
  # The entry's check state as the panel would show it (empty: not offered).
  entry_state() { sni menu | awk -F'\t' -v want="$1" '$2 == want { print $3 }'; }
  xterm_entry="Show the time over XTerm's title bar"
  # dbusmenu doubles a label's own underscores.
  gtk_entry="Show the time over ${gtk_program//_/__}'s title bar"
  all_entry="Show the time over _title bars"
  e2e_log "the tray menu forces the label on over the xterm"
  [ "$(entry_state "$xterm_entry")" = 0 ] || e2e_fail "menu with the xterm in front: $(sni menu)"
  sni click "$xterm_entry"
  wait_until 2 "a label over the xterm" overlay_shown
  wait_until 2 "the label in the window manager's title strip, left of its buttons" \
    overlay_in_frame_strip "$XTERM_WINDOW"
  wait_until 5 "the time in the xterm's label (OCR read '$(overlay_text)')" overlay_shows_time
  screenshot "overlay-forced-$desktop-$scale-$theme"
  [ "$(entry_state "$xterm_entry")" = 1 ] || e2e_fail "the entry not checked: $(sni menu)"
  wait_until 5 "the choice stored" settings_has '^LabelOn1=XTerm$'
  sni click "$xterm_entry"
  wait_until 2 "the xterm's label to go when unchecked" overlay_hidden

  e2e_log "the tray menu forces the label off over the header bar"
  desktop_activate "$gtk"
  wait_until 2 "the label over the header bar" overlay_shown
  [ "$(entry_state "$gtk_entry")" = 1 ] || e2e_fail "menu with the GTK window in front: $(sni menu)"
  sni click "$gtk_entry"
  wait_until 2 "the label to go when forced off" overlay_hidden
  stays_hidden 1500 || e2e_fail "the label came back over a program forced off"
  wait_until 5 "the choice stored" settings_has "^LabelOff[0-9]*=$(regex_quote "$gtk_program")\$"
  sni click "$gtk_entry"
  wait_until 2 "the label back when checked again" overlay_shown

  e2e_log "the tray menu switches all labels off and on"
  sni click "$all_entry"
  wait_until 2 "the label to go with labels off" overlay_hidden
  [ -z "$(entry_state "$gtk_entry")" ] || e2e_fail "the program's entry offered with labels off"
  [ "$(entry_state "$all_entry")" = 0 ] || e2e_fail "the switch not unchecked: $(sni menu)"
  wait_until 5 "the switch stored" settings_has '^TitleLabels=False$'
  desktop_activate "$XTERM_WINDOW"
  desktop_activate "$gtk"
  stays_hidden 1500 || e2e_fail "a label with labels switched off"
  sni click "$all_entry"
  wait_until 2 "the label back with labels on" overlay_shown
  wait_until 5 "the switch's key gone" not_in_settings '^TitleLabels='
fi

desktop_activate "$gtk"
wait_until 2 "the label to come back" overlay_shown
kill -TERM "$STAMPIX_PID"
wait_until 10 "stampix to end" not_alive "$STAMPIX_PID"
if overlay_window >/dev/null; then e2e_fail "the label outlived Stampix"; fi

e2e_log "stored choices: the label forced on over the xterm, off over the header bar"
mkdir -p "$(dirname "$SETTINGS_FILE")"
printf '[Stampix]\nLabelOnCount=1\nLabelOn1=XTerm\nLabelOffCount=1\nLabelOff1=%s\n' \
  "$gtk_program" >"$SETTINGS_FILE"
desktop_start_stampix
desktop_activate "$XTERM_WINDOW"
wait_until 10 "stampix to stamp the xterm" is_stamped "$XTERM_WINDOW" "Plain terminal"
wait_until 2 "a label over the xterm" overlay_shown
wait_until 2 "the label in the window manager's title strip, left of its buttons" \
  overlay_in_frame_strip "$XTERM_WINDOW"
wait_until 5 "the time in the xterm's label (OCR read '$(overlay_text)')" overlay_shows_time
screenshot "overlay-stored-$desktop-$scale-$theme"
desktop_activate "$gtk"
wait_until 2 "the xterm's label to go" overlay_hidden
stays_hidden 1500 || e2e_fail "a label over the header bar of a program forced off"
kill -TERM "$STAMPIX_PID"
wait_until 10 "stampix to end" not_alive "$STAMPIX_PID"
settings_has '^LabelOn1=XTerm$' || e2e_fail "the choices not kept: $(cat "$SETTINGS_FILE")"

e2e_log "stored switch: no labels at all"
printf '[Stampix]\nTitleLabels=False\n' >"$SETTINGS_FILE"
desktop_start_stampix
desktop_activate "$gtk"
wait_until 10 "stampix to stamp the GTK window" is_stamped "$gtk" "Header"
stays_hidden 1500 || e2e_fail "a label over the header bar with labels switched off"
kill -TERM "$STAMPIX_PID"
wait_until 10 "stampix to end" not_alive "$STAMPIX_PID"
settings_has '^TitleLabels=False$' || e2e_fail "the switch not kept: $(cat "$SETTINGS_FILE")"
e2e_log "PASS"

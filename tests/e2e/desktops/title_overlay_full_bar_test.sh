#!/usr/bin/env bash
# The time over a header bar with no empty stretch for it (a bar as full of
# buttons as a calculator's): the real Stampix shows its label as a tab
# right above the bar's top edge, inside the window's shadow margin where a
# compositor runs (mutter), above the window where none does (xfwm4, with
# xfce's top panel); its bottom on the window's top edge, left of the
# caption buttons' room, over none of the window's buttons, the time in it
# (OCR); no click taken by it; it follows a move, goes while a menu is open
# and when an xterm comes to the front; maximised, with no room left above
# it, the label hangs right under the bar, over the window's plain content.
# Usage: title_overlay_full_bar_test.sh DESKTOP (mutter or xfce)
# shellcheck source=SCRIPTDIR/desktop.sh
source "$(dirname "$0")/desktop.sh"

desktop=${1:?usage: title_overlay_full_bar_test.sh DESKTOP}
scale=1
for tool in tesseract convert xwininfo wmctrl; do
  command -v "$tool" >/dev/null || e2e_fail "missing tool: $tool (bash scripts/deps.sh desktops)"
done
start_desktop "$desktop"

GTK_THEME=Adwaita GDK_SCALE=1 "$PY" "$DESKTOP_DIR/gtk3_headerbar_target.py" "Full" \
  "$E2E_DIR/gtk.id" full >"$E2E_DIR/gtk.out" 2>"$E2E_DIR/gtk.log" &
e2e_track $!
wait_until 20 "the GTK window to map" test -s "$E2E_DIR/gtk.id"
gtk=$(cat "$E2E_DIR/gtk.id")
start_xterm "Plain terminal"
desktop_start_stampix
desktop_activate "$XTERM_WINDOW"
wait_until 10 "stampix to stamp the xterm" is_stamped "$XTERM_WINDOW" "Plain terminal"

# overlay_window, overlay_shown/hidden, geometry, shown_margins,
# overlay_shows_time.
# shellcheck source=SCRIPTDIR/overlay.sh
source "$(dirname "$0")/overlay.sh"

# Well below the top of the screen and of any panel: room above the window.
xdotool windowmove "$gtk" 200 300
wait_until 5 "the window to move" sh -c "xwininfo -id $gtk | grep -q 'Absolute upper-left Y:  *[2-9][0-9][0-9]'"
desktop_activate "$gtk"
wait_until 3 "the label over the full header bar" overlay_shown

# The tab's bottom on the window's top edge (below GTK's shadow; its own
# frame is drawn where no compositor runs), within 2 px, and its right end
# left of the caption buttons' room.
tab_on_bar_top() {
  local ox oy ow oh gx gy gw ml mr mt
  read -r ox oy ow oh < <(geometry "$(overlay_window)")
  read -r gx gy gw _ < <(geometry "$gtk")
  read -r ml mr _ _ < <(shown_margins "$gtk")
  read -r _ _ mt _ < <(client_margins "$gtk")
  local bottom=$((oy + oh)) top=$((gy + mt)) right=$((gx + gw - mr))
  [ "$bottom" -ge $((top - 2)) ] && [ "$bottom" -le $((top + 2)) ] &&
    [ "$ox" -ge $((gx + ml)) ] && [ $((ox + ow)) -le $((right - 2 * 46 * scale)) ]
}
wait_until 2 "the label as a tab on the bar's top edge, left of its buttons ($(geometry "$(overlay_window)"); window $(geometry "$gtk"), shadows $(client_margins "$gtk"))" tab_on_bar_top
read -r ox oy ow oh < <(geometry "$(overlay_window)")
read -r gx gy _ _ < <(geometry "$gtk")
read -r _ _ mt _ < <(client_margins "$gtk")
e2e_log "tab at $ox,$oy ${ow}x$oh; the window's top edge at y $((gy + mt))"
# mutter composites: GTK's shadow margin holds the tab.
if [ "$desktop" = mutter ] && [ "$oy" -lt "$gy" ]; then
  e2e_fail "the tab leaves the window's ${mt} px shadow margin (its top at $oy, the window's at $gy)"
fi
read -r _ work_top _ < <(xprop -root _NET_WORKAREA | sed -n 's/.* = //p' | tr -d ',')
[ "$oy" -ge "${work_top:-0}" ] || e2e_fail "the tab's top at $oy, above the work area's at $work_top"

e2e_log "the tab covers none of the window's buttons"
buttons=0
while read -r name bx by bw bh; do
  buttons=$((buttons + 1))
  bx=$((gx + bx)) by=$((gy + by))
  if [ "$ox" -lt $((bx + bw)) ] && [ "$bx" -lt $((ox + ow)) ] && [ "$oy" -lt $((by + bh)) ] &&
    [ "$by" -lt $((oy + oh)) ]; then
    e2e_fail "the tab at $ox,$oy ${ow}x$oh covers the $name button at $bx,$by ${bw}x$bh (window $(geometry "$gtk"), $(xprop -id "$gtk" _NET_WM_OPAQUE_REGION _GTK_FRAME_EXTENTS | tr '\n' ' '))"
  fi
done < <(sed -n 's/^button //p' "$E2E_DIR/gtk.out")
[ "$buttons" -ge 7 ] || e2e_fail "the window reported $buttons buttons: $(cat "$E2E_DIR/gtk.out")"
wait_until 5 "the tab to show the time (OCR read '$(overlay_text)')" overlay_shows_time
screenshot "overlay-tab-$desktop"

e2e_log "the tab takes no click"
xdotool mousemove $((ox + ow / 2)) $((oy + oh / 2))
under=$(xdotool getmouselocation --shell | sed -n 's/^WINDOW=//p')
[ "$under" != "$(overlay_window)" ] || e2e_fail "the pointer's window at the tab's middle is the tab"
# The bar's buttons right under it still take theirs.
read -r name bx by bw bh < <(sed -n 's/^button //p' "$E2E_DIR/gtk.out" |
  awk -v l=$((ox - gx)) -v r=$((ox + ow - gx)) '$2 < r && $2 + $4 > l' | head -n1)
[ -n "$name" ] || e2e_fail "no button of the bar under the tab's columns"
xdotool mousemove $((gx + bx + bw / 2)) $((gy + by + bh / 2)) click 1
wait_until 5 "the $name button to get the click" grep -q "^clicked $name\$" "$E2E_DIR/gtk.out"
xdotool mousemove 0 0

e2e_log "the tab follows a move"
xdotool windowmove "$gtk" 150 420
wait_until 5 "the window to move" sh -c "xwininfo -id $gtk | grep -q 'Absolute upper-left Y:  *4[0-9][0-9]'"
wait_until 2 "the tab to follow the window" tab_on_bar_top

e2e_log "a menu open in the window: no tab while it holds the keyboard"
read -r gx gy gw gh < <(geometry "$gtk")
read -r _ _ _ mb < <(shown_margins "$gtk")
xdotool mousemove $((gx + gw / 2)) $((gy + gh - mb - 30)) click 3
wait_until 5 "the GTK menu to open" grep -q 'menu shown' "$E2E_DIR/gtk.out"
wait_until 2 "the tab to go while the menu is open" overlay_hidden
xdotool key Escape
wait_until 5 "the GTK menu to close" grep -q 'menu hidden' "$E2E_DIR/gtk.out"
wait_until 2 "the tab back once the menu is closed" overlay_shown
xdotool mousemove 0 0

e2e_log "an xterm in front: no tab"
desktop_activate "$XTERM_WINDOW"
wait_until 2 "the tab to go" overlay_hidden
desktop_activate "$gtk"
wait_until 2 "the tab back" overlay_shown

e2e_log "maximised: no room above the bar, so the label hangs right under it"
wmctrl -i -r "$gtk" -b add,maximized_vert,maximized_horz
maximised() { xprop -id "$gtk" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_VERT; }
wait_until 5 "the window to be maximised" maximised
# Its top 2 px under the bar's bottom (the top of what the window shows and
# a header bar's 46 px), within 2 px; left of the caption buttons' room;
# inside the work area.
under_bar() {
  local ox oy ow oh gx gy gw ml mr mt
  overlay_shown || return 1
  read -r ox oy ow oh < <(geometry "$(overlay_window)")
  read -r gx gy gw _ < <(geometry "$gtk")
  read -r ml mr mt _ < <(shown_margins "$gtk")
  local expected=$((gy + mt + 46 * scale + 2)) right=$((gx + gw - mr))
  [ "$oy" -ge $((expected - 2)) ] && [ "$oy" -le $((expected + 2)) ] &&
    [ "$ox" -ge $((gx + ml)) ] && [ $((ox + ow)) -le $((right - 2 * 46 * scale)) ] &&
    [ "$oy" -ge "${work_top:-0}" ]
}
wait_until 4 "the label right under the maximised window's bar ($(geometry "$(overlay_window)"); window $(geometry "$gtk"), margins $(shown_margins "$gtk"))" under_bar
wait_until 5 "the label under the bar to show the time (OCR read '$(overlay_text)')" overlay_shows_time
read -r ox oy ow oh < <(geometry "$(overlay_window)")
read -r gx gy _ _ < <(geometry "$gtk")
while read -r name bx by bw bh; do
  bx=$((gx + bx)) by=$((gy + by))
  if [ "$ox" -lt $((bx + bw)) ] && [ "$bx" -lt $((ox + ow)) ] && [ "$oy" -lt $((by + bh)) ] &&
    [ "$by" -lt $((oy + oh)) ]; then
    e2e_fail "the label under the bar at $ox,$oy ${ow}x$oh covers the $name button at $bx,$by ${bw}x$bh"
  fi
done < <(sed -n 's/^button //p' "$E2E_DIR/gtk.out")
screenshot "overlay-under-bar-$desktop"
wmctrl -i -r "$gtk" -b remove,maximized_vert,maximized_horz
wait_until 5 "the window restored" sh -c "! xprop -id $gtk _NET_WM_STATE | grep -q MAXIMIZED_VERT"
wait_until 4 "the tab back over the restored window" overlay_shown

kill -TERM "$STAMPIX_PID"
wait_until 10 "stampix to end" not_alive "$STAMPIX_PID"
if overlay_window >/dev/null; then e2e_fail "the label outlived Stampix"; fi
e2e_log "PASS"

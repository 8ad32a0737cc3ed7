#!/usr/bin/env bash
# Where a person sees the time, program by program and desktop by desktop.
# For each desktop and each program installed: a private display with the
# desktop's window manager, the real Stampix with default settings, the
# program in a fresh home, brought to the front and stamped; then the top
# strip of its window (the frame's top + 60 px) is shot twice 1.2 s apart;
# a clock is seen where OCR reads a time or a digit-sized patch changes
# (a label right above the strip, as a tab, counts; seenN.png shows it):
#   stamp  the time is in the title bar the window manager draws
#   label  the time is in Stampix's label over a title bar the program draws
#   both   both at once: a second clock
#   none   no clock where a person looks
#   -      the program did not come up (its log is kept with the crops)
# Crops, OCR texts and logs go to SEEN_DIR (default /tmp/seen), one folder
# per cell. Desktops run in parallel, programs one after the other.
# Usage: bench/x11/seen_table.sh BUILD_DIR [PROGRAM...]
#   SEEN_DESKTOPS="openbox mutter gnome-shell xfce kwin" selects the desktops;
#   xfce-composited is xfwm4 with its compositor on, as XFCE starts it.
set -euo pipefail
build=${1:?usage: seen_table.sh BUILD_DIR [PROGRAM...]}
shift
here=$(cd "$(dirname "$0")" && pwd)
STAMPIX_BIN=$(cd "$build" && pwd)/platform/qt/stampix
export STAMPIX_BIN
[ -x "$STAMPIX_BIN" ] || {
  echo "seen_table.sh: no stampix binary in $build" >&2
  exit 2
}
out=${SEEN_DIR:-/tmp/seen}
mkdir -p "$out"
read -r -a desktops <<<"${SEEN_DESKTOPS:-openbox mutter gnome-shell xfce kwin}"
# Each cell's folders below ours, so that what it leaves running is found.
export TMPDIR="$out/run"
mkdir -p "$TMPDIR"
for tool in tesseract convert import xwininfo xprop xdotool; do
  command -v "$tool" >/dev/null || {
    echo "seen_table.sh: missing tool $tool (bash scripts/deps.sh desktops)" >&2
    exit 2
  }
done

# name|binary|command line (run by bash in the cell's fresh $HOME)|WM_CLASS
# pattern of its main window. Chromium and Firefox refuse root without a
# sandbox switch or with a shared profile; both get a profile of their own.
catalogue=(
  'xterm|xterm|xterm -T "Plain terminal" -e sleep 600|xterm'
  'gedit|gedit|gedit --new-window|gedit'
  'evince|evince|evince|evince'
  'eog|eog|eog --new-instance|eog'
  'gnome-calculator|gnome-calculator|gnome-calculator|gnome-calculator'
  'gnome-text-editor|gnome-text-editor|gnome-text-editor --ignore-session --standalone|text-?editor'
  'nautilus|nautilus|nautilus --new-window "$HOME"|nautilus'
  'gnome-terminal|gnome-terminal|gnome-terminal --wait -- sleep 600|gnome-terminal'
  'mousepad|mousepad|mousepad --disable-server|mousepad'
  'chromium|chromium|chromium --no-sandbox --disable-gpu --no-first-run --no-default-browser-check --password-store=basic --user-data-dir="$HOME/chromium" about:blank|chromium'
  'firefox|firefox-esr|mkdir -p "$HOME/firefox" && exec firefox-esr --no-remote -profile "$HOME/firefox" about:blank|firefox'
  'thunderbird|thunderbird|mkdir -p "$HOME/thunderbird" && exec thunderbird --no-remote -profile "$HOME/thunderbird"|thunderbird'
  'libreoffice|libreoffice|libreoffice --writer --norestore --nologo -env:UserInstallation="file://$HOME/lo"|libreoffice|soffice'
)
programs=()
for entry in "${catalogue[@]}"; do
  IFS='|' read -r name binary _ <<<"$entry"
  if [ $# -gt 0 ] && [[ " $* " != *" $name "* ]]; then continue; fi
  if command -v "$binary" >/dev/null; then programs+=("$entry"); else echo "not installed: $name" >&2; fi
done

# tesseract now and then reads a colon as a degree sign or a dot.
TIME_OCR='[0-9]{2}[^0-9 ][0-9]{2}[^0-9 ][0-9]{2}'

# The top-level windows the window manager manages, one decimal id a line.
client_list() {
  xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -o '0x[0-9a-f]*' | while read -r w; do printf '%d\n' "$w"; done
}

# The largest managed window whose WM_CLASS matches $1 and that is viewable.
program_window() {
  local w best="" best_area=0 area
  for w in $(client_list); do
    xprop -id "$w" WM_CLASS 2>/dev/null | grep -Eiq -- "$1" || continue
    xwininfo -id "$w" 2>/dev/null | grep -q 'Map State: IsViewable' || continue
    area=$(xwininfo -id "$w" | awk '/^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print w * h}')
    if [ "$area" -gt "$best_area" ]; then best=$w best_area=$area; fi
  done
  [ -n "$best" ] && echo "$best"
}

stamped() { xprop -id "$1" -notype _NET_WM_NAME WM_NAME 2>/dev/null | grep -Eq '[0-9]{2}:[0-9]{2}:[0-9]{2}'; }

# "X Y WIDTH HEIGHT" of window $1 in root coordinates.
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print x, y, w, h}'
}

# The four numbers of a CARDINAL[4] property, 0 0 0 0 when it is not set.
extents() {
  local line
  line=$(xprop -id "$1" "$2" 2>/dev/null) || true
  if [[ $line == *' = '* ]]; then echo "${line#* = }" | tr -d ','; else echo 0 0 0 0; fi
}

label_window() { xdotool search --classname '^stampix-overlay$' 2>/dev/null | head -n1; }
label_mapped() {
  local w
  w=$(label_window) && [ -n "$w" ] && xwininfo -id "$w" | grep -q 'Map State: IsViewable'
}

# ocr IMAGE: every time-like text tesseract reads in IMAGE, enlarged, as is
# and negated (light on dark), as one line and as sparse text.
ocr() {
  local image=$1 base=${1%.png} text=""
  convert "$image" -resize 300% "$base-big.png"
  convert "$base-big.png" -negate "$base-neg.png"
  for variant in big neg; do
    for psm in 7 11; do
      text+="$(tesseract "$base-$variant.png" - --psm "$psm" 2>/dev/null | tr '\n' ' ') | "
    done
  done
  printf '%s\n' "$text" >"$base.ocr"
  grep -Eo "$TIME_OCR" "$base.ocr" | head -n1 || true
}

# GNOME Shell on X11, as desktop.sh starts the other desktops: it wants a
# system bus (a private one, where it finds none of its services) and
# starts in the overview, which Escape leaves.
start_gnome_shell() {
  DESKTOP=gnome-shell
  e2e_prepare
  exec {DESKTOP_ERR}>&2
  export HOME="$E2E_DIR/home" GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1
  mkdir -p "$HOME"
  e2e_start_xvfb
  start_session_bus
  desktop_spawn dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$E2E_DIR/system-bus" \
    2>"$E2E_DIR/system-bus.log"
  wait_until 10 "the system bus" grep -q unix: "$E2E_DIR/system-bus"
  DBUS_SYSTEM_BUS_ADDRESS=$(head -n1 "$E2E_DIR/system-bus")
  export DBUS_SYSTEM_BUS_ADDRESS
  # Its banners ("Screen Lock disabled") would lie over the windows' tops.
  mkdir -p "$XDG_CONFIG_HOME/glib-2.0/settings"
  printf '[org/gnome/desktop/notifications]\nshow-banners=false\n' >"$XDG_CONFIG_HOME/glib-2.0/settings/keyfile"
  GSETTINGS_BACKEND=keyfile gnome-shell --x11 --replace --sm-disable >"$E2E_DIR/wm.log" 2>&1 &
  wm_started $!
  sleep 2
  xdotool key Escape
}

# What the session bus started for the programs (gvfsd, a bus for
# accessibility, a browser's child processes) outlives the bus: every process that
# still has this cell's runtime folder in its environment, by its PID.
stop_leftovers() {
  local p pid
  for p in /proc/[0-9]*; do
    pid=${p#/proc/}
    [ "$pid" != "$BASHPID" ] || continue
    grep -qzx "XDG_RUNTIME_DIR=$1" "$p/environ" 2>/dev/null || continue
    kill "$pid" 2>/dev/null || true
    within 5 not_alive "$pid" || kill -KILL "$pid" 2>/dev/null || true
  done
}

# crop SHOT X Y W H OUT
crop() { convert "$1" -crop "${4}x${5}+${2}+${3}" +repage "$6"; }

# One cell: prints its verdict on the last line of standard output.
cell() {
  local desktop=$1 entry=$2 name command class dir
  IFS='|' read -r name _ command class <<<"$entry"
  dir="$out/$desktop-$name"
  rm -rf "$dir"
  mkdir -p "$dir"
  # shellcheck source=SCRIPTDIR/../../tests/e2e/desktops/desktop.sh
  source "$here/../../tests/e2e/desktops/desktop.sh"
  poll_gave_up() {
    echo "gave up waiting for $1" >"$dir/why"
    [ -z "${window:-}" ] || xprop -id "$window" WM_NAME _NET_WM_NAME WM_CLASS >>"$dir/why" 2>&1 || true
    cp "$E2E_DIR"/*.log "$dir/" 2>/dev/null || true
    echo "-"
    exit 0
  }
  # Programs choose their title bar by the desktop they find themselves on
  # (gnome-terminal's header bar, Firefox's tabs in the title bar on GNOME);
  # D-Bus starts some of them (gnome-terminal-server) with the bus's own
  # environment, so the bus must see it too.
  case "$desktop" in
    mutter | gnome-shell) export XDG_CURRENT_DESKTOP=GNOME ;;
    xfce | xfce-composited) export XDG_CURRENT_DESKTOP=XFCE ;;
    kwin) export XDG_CURRENT_DESKTOP=KDE ;;
    *) unset XDG_CURRENT_DESKTOP ;;
  esac
  if [ "$desktop" = gnome-shell ]; then
    start_gnome_shell >"$dir/desktop.log" 2>&1
  elif [ "$desktop" = xfce-composited ]; then
    { start_desktop xfce && restart_xfwm4_composited; } >"$dir/desktop.log" 2>&1
  else
    start_desktop "$desktop" >"$dir/desktop.log" 2>&1
  fi
  seen_run_dir=$XDG_RUNTIME_DIR
  trap 'e2e_cleanup; stop_leftovers "$seen_run_dir"' EXIT
  desktop_start_stampix
  (cd "$HOME" && exec bash -c "$command") >"$dir/program.log" 2>&1 &
  e2e_track $!
  wait_until 90 "$name's window" program_window "$class"
  window=""
  window=$(program_window "$class")
  # Programs lay out their window for a moment after it maps.
  sleep 3
  window=$(program_window "$class")
  desktop_activate "$window"
  wait_until 20 "the stamp on $name" stamped "$window"
  sleep 1.5
  local fl fr ft gl gr gt x y w
  read -r fl fr ft _ < <(extents "$window" _NET_FRAME_EXTENTS)
  read -r gl gr gt _ < <(extents "$window" _GTK_FRAME_EXTENTS)
  read -r x y w _ < <(geometry "$window")
  # The strip: what the window shows (less GTK's shadows), with the frame's
  # title bar above it, kept inside the screen.
  local sx=$((x - fl + gl)) sy=$((y - ft + gt)) sw=$((w + fl + fr - gl - gr)) sh=$((ft + 60))
  [ "$sx" -ge 0 ] || {
    sw=$((sw + sx))
    sx=0
  }
  [ "$sy" -ge 0 ] || {
    sh=$((sh + sy))
    sy=0
  }
  local band=$((ft > 0 ? ft : 48))
  {
    echo "window $window class $(xprop -id "$window" WM_CLASS)"
    echo "title $(xprop -id "$window" -notype _NET_WM_NAME)"
    echo "frame $fl $fr $ft gtk $gl $gr $gt motif $(xprop -id "$window" _MOTIF_WM_HINTS 2>&1)"
    echo "strip ${sw}x${sh}+${sx}+${sy}"
  } >"$dir/facts"
  # The label, when one is mapped over the strip or as a tab right above it
  # (looked at right before each shot): its own crop, and painted out of the
  # strip so that the title bar is read without it.
  # A label that moves between the shots (to where the bar has room once
  # the program has drawn it) is one clock: both of its places are painted
  # out of both shots.
  local shot label=no lx=0 ly=0 lw=0 lh=0 label_seen_at="" places=() x y w h
  for shot in 1 2; do
    [ "$shot" = 1 ] || sleep 1.2
    if label_mapped; then
      label_seen_at+=" $shot"
      read -r x y w h < <(geometry "$(label_window)")
      if [ $((x + w)) -gt "$sx" ] && [ "$x" -lt $((sx + sw)) ] && [ $((y + h)) -ge $((sy - 2)) ] &&
        [ "$y" -lt $((sy + sh)) ]; then
        [ "$label" = yes ] || { lx=$x ly=$y lw=$w lh=$h; }
        label=yes
        places+=("$x $y $w $h")
      fi
    fi
    import -window root "$dir/root$shot.png"
    crop "$dir/root$shot.png" "$sx" "$sy" "$sw" "$sh" "$dir/strip$shot.png"
    # What a person sees there: the strip with a tab above it, to look at.
    if [ "$label" = yes ] && [ "$ly" -lt "$sy" ]; then
      crop "$dir/root$shot.png" "$sx" "$ly" "$sw" $((sh + sy - ly)) "$dir/seen$shot.png"
    fi
  done
  echo "label ${lw}x${lh}+${lx}+${ly} mapped at shot${label_seen_at:- none}" >>"$dir/facts"
  [ "${#places[@]}" -lt 2 ] || [ "${places[0]}" = "${places[1]}" ] ||
    echo "label moved to ${places[1]}" >>"$dir/facts"
  local stamp_text="" label_text="" draw=() place
  for place in "${places[@]}"; do
    read -r x y w h <<<"$place"
    draw+=(-draw "rectangle $((x - sx)),$((y - sy)) $((x - sx + w - 1)),$((y - sy + h - 1))")
  done
  for shot in 1 2; do
    if [ "$label" = yes ]; then
      crop "$dir/root$shot.png" "$lx" "$ly" "$lw" "$lh" "$dir/label$shot.png"
      [ -n "$label_text" ] || label_text=$(ocr "$dir/label$shot.png")
      convert "$dir/strip$shot.png" -fill gray50 "${draw[@]}" "$dir/masked$shot.png"
    else
      cp "$dir/strip$shot.png" "$dir/masked$shot.png"
    fi
    crop "$dir/masked$shot.png" 0 0 "$sw" "$band" "$dir/band$shot.png"
    [ -n "$stamp_text" ] || stamp_text=$(ocr "$dir/band$shot.png")
    [ -n "$stamp_text" ] || stamp_text=$(ocr "$dir/masked$shot.png")
  done
  # Pixels: a clock shows as a digit-sized change between the shots (a
  # blinking caret is too thin), in the title band or inside the label.
  local stamp_change label_change="none" stamp_ticks=no label_ticks=no
  stamp_change=$(changed_box "$dir/band1.png" "$dir/band2.png")
  ! digits_changed "$stamp_change" || stamp_ticks=yes
  if [ "$label" = yes ]; then
    label_change=$(changed_box "$dir/label1.png" "$dir/label2.png")
    ! digits_changed "$label_change" || label_ticks=yes
  fi
  {
    echo "changed in the title band (label painted out): $stamp_change, ticks $stamp_ticks"
    echo "changed in the label: $label_change, ticks $label_ticks"
    echo "stamp OCR '$stamp_text' label OCR '$label_text' label over strip $label"
  } >>"$dir/facts"
  rm -f "$dir"/root?.png "$dir"/*-big.png "$dir"/*-neg.png
  local stamp_seen=no label_seen=no
  [ -z "$stamp_text" ] && [ "$stamp_ticks" = no ] || stamp_seen=yes
  [ "$label" = no ] || { [ -z "$label_text" ] && [ "$label_ticks" = no ]; } || label_seen=yes
  case "$stamp_seen-$label_seen" in
    yes-yes) echo both ;;
    yes-no) echo stamp ;;
    no-yes) echo label ;;
    *) echo none ;;
  esac
}

# changed_box A B: "WIDTHxHEIGHT+X+Y" around the pixels that differ.
changed_box() {
  convert "$1" "$2" -compose difference -composite -fuzz 10% -format '%@' info: 2>/dev/null
}
digits_changed() {
  local w h
  [[ $1 =~ ^([0-9]+)x([0-9]+) ]] || return 1
  w=${BASH_REMATCH[1]} h=${BASH_REMATCH[2]}
  [ "$w" -ge 4 ] && [ "$w" -le 60 ] && [ "$h" -ge 5 ]
}

column() {
  local desktop=$1 entry
  for entry in "${programs[@]}"; do
    local verdict
    rm -rf "$out/$desktop-${entry%%|*}.first-try"
    verdict=$( (cell "$desktop" "$entry") 2>"$out/$desktop-${entry%%|*}.err" | tail -n1) || true
    # A desktop or program that did not come up gets one more try; the
    # first try's reason is kept.
    if [ "${verdict:--}" = - ]; then
      mv "$out/$desktop-${entry%%|*}" "$out/$desktop-${entry%%|*}.first-try" 2>/dev/null || true
      verdict=$( (cell "$desktop" "$entry") 2>>"$out/$desktop-${entry%%|*}.err" | tail -n1) || true
    fi
    echo "${entry%%|*} ${verdict:--}" >>"$out/$desktop.cells"
  done
}

for desktop in "${desktops[@]}"; do rm -f "$out/$desktop.cells"; done
jobs_started=()
for desktop in "${desktops[@]}"; do
  column "$desktop" &
  jobs_started+=($!)
done
for job in "${jobs_started[@]}"; do wait "$job"; done

printf '%-18s' program
for desktop in "${desktops[@]}"; do printf ' %-11s' "$desktop"; done
echo
for entry in "${programs[@]}"; do
  name=${entry%%|*}
  printf '%-18s' "$name"
  for desktop in "${desktops[@]}"; do
    printf ' %-11s' "$(awk -v n="$name" '$1 == n {print $2}' "$out/$desktop.cells")"
  done
  echo
done
echo "crops and OCR texts: $out/DESKTOP-PROGRAM/"

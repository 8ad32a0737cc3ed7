# shellcheck shell=bash
# Shared by the end-to-end tests: a private X server with a window manager,
# xterm windows as targets, the real stampix binary, checks from outside.
# Source it, then call e2e_begin. Every process started here is stopped by
# its PID when the script exits.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/lib/processes.sh"

E2E_DIR=""
STAMPIX_PID=""

e2e_log() { echo "[$(date +%H:%M:%S.%N | cut -c1-12)] $*" >&2; }

e2e_fail() {
  e2e_log "FAIL: $*"
  if [ -n "$E2E_DIR" ] && [ -f "$E2E_DIR/stampix.log" ]; then
    e2e_log "stampix output:"
    sed 's/^/    /' "$E2E_DIR/stampix.log" >&2 || true
  fi
  exit 1
}

# Last started first, each waited for, so that the X server goes last.
e2e_cleanup() { stop_started "$E2E_DIR"; }

# wait_until SECONDS DESCRIPTION COMMAND...: polls COMMAND until it
# succeeds; fails the test when the deadline passes.
poll_gave_up() { e2e_fail "timed out waiting for: $1"; }
wait_until() { poll "$@"; }

# Remembers a background process for the cleanup.
e2e_track() { pids+=("$1"); }

# The work folder, private runtime and config folders, the environment and
# the cleanup; no display yet.
e2e_prepare() {
  : "${STAMPIX_BIN:?STAMPIX_BIN must name the stampix binary}"
  for tool in Xvfb xdotool xprop; do
    command -v "$tool" >/dev/null || e2e_fail "missing tool: $tool (bash scripts/deps.sh linux tests)"
  done
  E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/stampix-e2e.XXXXXX")
  trap e2e_cleanup EXIT
  mkdir -m 0700 "$E2E_DIR/run"
  mkdir "$E2E_DIR/config"
  export XDG_RUNTIME_DIR="$E2E_DIR/run" XDG_CONFIG_HOME="$E2E_DIR/config"
  export LANG=C.UTF-8 LC_ALL=C.UTF-8
  unset WAYLAND_DISPLAY XDG_SESSION_TYPE SESSION_MANAGER
  # Without a session bus, libdbus (through Qt's tray) would autolaunch one
  # on the display that outlives the test; a test that wants a bus has its
  # own (e2e_own_session_bus).
  export DBUS_SESSION_BUS_ADDRESS=${DBUS_SESSION_BUS_ADDRESS:-unix:path=$E2E_DIR/no-session-bus}
  SETTINGS_FILE="$XDG_CONFIG_HOME/Quillon/Stampix.ini"
}

# A private Xvfb on a display it picks itself; exports DISPLAY.
e2e_start_xvfb() {
  # Xvfb writes the number of the free display it took to fd 3.
  Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$E2E_DIR/display" 2>"$E2E_DIR/xvfb.log" &
  XVFB_PID=$!
  e2e_track "$XVFB_PID"
  wait_until 20 "Xvfb to start" grep -q '[0-9]' "$E2E_DIR/display"
  DISPLAY=":$(tr -dc 0-9 <"$E2E_DIR/display")"
  export DISPLAY
  # The number comes a moment before every client gets in.
  wait_until 20 "Xvfb to take clients" xprop -root -len 0 WM_NAME
}

# e2e_begin [WM]: openbox, or the window manager named (i3, twm). Like a
# desktop, each test has a notification daemon on a session bus of its own,
# unless it sets E2E_NOTIFICATIONS=none before: then notices fall back to
# the options window and message boxes, which take the focus.
e2e_begin() {
  local wm=${1:-openbox}
  local notifications=${E2E_NOTIFICATIONS:-daemon}
  if [ "$notifications" = daemon ] && [ -z "${STAMPIX_E2E_OWN_BUS:-}" ]; then
    command -v dbus-run-session >/dev/null || e2e_fail "missing tool: dbus-run-session"
    export STAMPIX_E2E_OWN_BUS=1
    exec dbus-run-session -- bash "$0"
  fi
  for tool in "$wm" xterm; do
    command -v "$tool" >/dev/null || e2e_fail "missing tool: $tool (bash scripts/deps.sh linux tests)"
  done
  e2e_prepare
  e2e_start_xvfb
  case $wm in
    openbox) openbox --sm-disable >"$E2E_DIR/wm.log" 2>&1 & ;;
    i3)
      printf 'font pango:monospace 8\nfocus_follows_mouse no\n' >"$E2E_DIR/i3.config"
      i3 -c "$E2E_DIR/i3.config" >"$E2E_DIR/wm.log" 2>&1 &
      ;;
    # No EWMH; its default fonts are missing on a bare Xvfb, where it would end.
    twm)
      printf 'RandomPlacement\n' >"$E2E_DIR/twmrc"
      for font in Title Resize Menu Icon IconManager; do echo "${font}Font \"fixed\""; done >>"$E2E_DIR/twmrc"
      twm -f "$E2E_DIR/twmrc" >"$E2E_DIR/wm.log" 2>&1 &
      ;;
    *) e2e_fail "unknown window manager: $wm" ;;
  esac
  e2e_track $!
  if [ "$wm" = twm ]; then
    # No property of twm's shows it ready; a probe window that it frames does.
    wait_until 20 "twm to frame a probe window" twm_frames_a_probe
  else
    wait_until 20 "$wm to manage the screen" root_has _NET_SUPPORTING_WM_CHECK
  fi
  if [ "$notifications" = daemon ]; then start_notification_daemon; fi
}

has_wm_state() { xprop -id "$1" WM_STATE 2>/dev/null | grep -q 'window state'; }

# Maps a probe xterm, waits up to 3 s for twm to frame it and closes it.
twm_frames_a_probe() {
  local pid window framed=1
  xterm -T "twm probe" -geometry 10x2 -e sleep 60 >/dev/null 2>&1 &
  pid=$!
  if within 5 window_of_pid "$pid"; then
    window=$(window_of_pid "$pid")
    within 3 has_wm_state "$window" && framed=0
  fi
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  return "$framed"
}

root_has() { xprop -root "$1" | grep -q '# 0x'; }

# trayer as the notification area, its panel HEIGHT pixels high (24 by
# default); returns once it owns the tray selection.
start_trayer() {
  trayer --edge top --align right --widthtype pixel --width 120 --height "${1:-24}" --SetDockType true \
    >"$E2E_DIR/trayer.log" 2>&1 &
  e2e_track $!
  TRAYER_PID=$!
  wait_until 20 "trayer's panel" xdotool search --class trayer
}

window_of_pid() { xdotool search --pid "$1" 2>/dev/null | head -n1 | grep .; }

# start_xterm TITLE [SHELL-COMMAND]: a target window; sets XTERM_PID and
# XTERM_WINDOW (decimal id).
start_xterm() {
  local title=$1 command=${2:-sleep 600}
  xterm -T "$title" -geometry 60x10 -e sh -c "$command" >/dev/null 2>&1 &
  XTERM_PID=$!
  e2e_track "$XTERM_PID"
  wait_until 20 "xterm '$title' to map" window_of_pid "$XTERM_PID"
  # shellcheck disable=SC2034 # read by the tests that source this file
  XTERM_WINDOW=$(window_of_pid "$XTERM_PID")
}

start_stampix() {
  "$STAMPIX_BIN" "$@" >>"$E2E_DIR/stampix.log" 2>&1 &
  STAMPIX_PID=$!
  e2e_track "$STAMPIX_PID"
}

stampix_alive() { kill -0 "$STAMPIX_PID" 2>/dev/null; }

# Stampix runs as the display's instance: only the launch that took the
# instance selection takes the lock file, so a lock held by its PID tells
# that a later launch will find it (a live PID alone does not: both
# launches could still be racing for the selection).
stampix_is_the_instance() {
  local lock inode
  for lock in "$XDG_RUNTIME_DIR"/stampix-*.lock "$XDG_RUNTIME_DIR"/stampix-*/stampix-*.lock; do
    inode=$(stat -c %i "$lock" 2>/dev/null) || continue
    grep -Eq "^[0-9]+: FLOCK +ADVISORY +WRITE +$STAMPIX_PID +[0-9a-f]+:[0-9a-f]+:$inode " /proc/locks && return 0
  done
  return 1
}

# Waits for stampix to end by itself and checks its exit code.
wait_stampix_exit() {
  local expected=${1:-0}
  wait_until 20 "stampix to end" not_alive "$STAMPIX_PID"
  local code=0
  wait "$STAMPIX_PID" || code=$?
  [ "$code" -eq "$expected" ] || e2e_fail "stampix ended with $code, expected $expected"
}


activate() {
  xdotool windowactivate "$1" >/dev/null 2>&1 || true
  wait_until 10 "window $1 to be active" is_active "$1"
}

is_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }

# The title as the window manager shows it (_NET_WM_NAME, else WM_NAME).
title_of() { xdotool getwindowname "$1"; }

title_is() { [ "$(title_of "$1")" = "$2" ]; }

# TITLE - hh:mm:ss, the default template.
TIME_RE='[0-9]{2}:[0-9]{2}:[0-9]{2}'
is_stamped() { title_of "$1" | grep -Eqx -- "$(regex_quote "$2") - $TIME_RE"; }
# The title i3 or sway shows for X window $1, from the layout tree their IPC
# prints (i3-msg / swaymsg -t get_tree) on standard input; fails when the
# tree holds no such window.
ipc_tree_name_of() {
  /usr/bin/python3 -c '
import json, sys
want = int(sys.argv[1])
def walk(node):
    if node.get("window") == want:
        print(node.get("name") or "")
        sys.exit(0)
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))
sys.exit(1)' "$1"
}
regex_quote() { printf '%s' "$1" | sed 's/[][\.*^$?+(){}|/]/\\&/g'; }

# The raw bytes and type of one property, as xprop prints them in hex.
property_bytes() { xprop -id "$1" -f "$2" 8x "$2"; }

settings_has() { grep -q -- "$1" "$SETTINGS_FILE"; }

# The options window: stampix's visible window titled Stampix (stamped or
# not; xdotool matches names without regard to case, the tray icon's
# "stampix" too, so the name is checked again here).
options_window() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$STAMPIX_PID" 2>/dev/null); do
    if xdotool getwindowname "$w" | grep -Eqx "Stampix( - $TIME_RE)?"; then
      echo "$w"
      return 0
    fi
  done
  return 1
}
options_window_visible() { options_window >/dev/null; }

# Screenshot for a look by hand, when STAMPIX_E2E_SHOTS names a folder.
screenshot() {
  if [ -n "${STAMPIX_E2E_SHOTS:-}" ] && command -v import >/dev/null; then
    mkdir -p "$STAMPIX_E2E_SHOTS"
    import -window root "$STAMPIX_E2E_SHOTS/$1.png"
  fi
}

not_in_settings() { ! grep -q -- "$1" "$SETTINGS_FILE" 2>/dev/null; }

# For wait_until: conditions that must be evaluated anew on every poll.
bytes_are() { [ "$(property_bytes "$1" "$2")" = "$3" ]; }
lines_at_least() { [ "$(grep -c -- "$2" "$1" 2>/dev/null)" -ge "$3" ]; }

# Stampix's tray icon: Qt's XEmbed window, which trayer reparents into a
# socket of its panel (stampix's other windows are children of the root).
docked_icon() {
  local w
  for w in $(xdotool search --class stampix 2>/dev/null); do
    if xwininfo -tree -id "$w" 2>/dev/null | grep 'Parent window id:' | grep -vq 'the root window'; then
      echo "$w"
      return 0
    fi
  done
  return 1
}

# Qt's pop-up menu: a visible override-redirect window of stampix's process
# at the top level (Qt's docked XEmbed icon is override-redirect too, but a
# child of the tray's socket).
menu_open() { [ "$(popup_count "$STAMPIX_PID")" -ge 1 ]; }
popup_count() {
  local w n=0
  for w in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
    xwininfo -id "$w" 2>/dev/null | grep -q 'Override Redirect State: yes' || continue
    xwininfo -tree -id "$w" 2>/dev/null | grep 'Parent window id:' | grep -q 'the root window' &&
      n=$((n + 1))
  done
  echo "$n"
}

# The colour of one pixel of a window, as ImageMagick names it: srgb(r,g,b)
# (an RGB PNG, so that a window all in greys is not named gray(v)).
pixel_of() { import -window "$1" png24:- | convert - -format "%[pixel:p{$2}]" info:; }
pixel_is() { [ "$(pixel_of "$1" "$2")" = "$3" ]; }

# --- Tray hosts on a session bus of the test's own -------------------------

E2E_LIB_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# Runs the calling test again under a private session bus; call it first.
e2e_own_session_bus() {
  [ -n "${STAMPIX_E2E_OWN_BUS:-}" ] && return 0
  command -v dbus-run-session >/dev/null || e2e_fail "missing tool: dbus-run-session"
  export STAMPIX_E2E_OWN_BUS=1
  exec dbus-run-session -- bash "$0" "$@"
}

bus_has() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner "string:$1" | grep -q 'boolean true'
}
bus_lacks() { ! bus_has "$1"; }

# start_stampix_before_tray [ARGS...]: the first half of the login race.
# Stampix started with ARGS before any tray, as with /noicon, stamping a new
# xterm "Target" (its window in target); then a while without a tray.
start_stampix_before_tray() {
  start_xterm "Target"
  target=$XTERM_WINDOW
  start_stampix "$@"
  activate "$target"
  wait_until 15 "stamping without a tray" is_stamped "$target" Target
  grep -q 'no system tray' "$E2E_DIR/stampix.log" || e2e_fail "no notice of the missing tray"
  sleep 5
}

# exit_by_docked_menu ICON TARGET CAPTION: a right click on the docked icon
# opens one menu, whose Exit ends Stampix and gives TARGET its CAPTION back.
exit_by_docked_menu() {
  xdotool mousemove --window "$1" 10 10 click 3
  wait_until 10 "the menu open" menu_open
  sleep 0.3
  [ "$(popup_count "$STAMPIX_PID")" -eq 1 ] || e2e_fail "more than one menu open"
  xdotool key x
  wait_stampix_exit 0
  title_is "$2" "$3" || e2e_fail "caption after Exit: $(title_of "$2")"
}

# e2e_needs_root WHAT: ends the test as skipped (77) unless it runs as
# root, which WHAT needs.
e2e_needs_root() {
  if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: $1 needs root"
    exit 77
  fi
}

# The caption record of this user and display, as Stampix names it.
caption_record_path() {
  printf '%s/stampix-captions-%s\n' "$XDG_RUNTIME_DIR" "$(printf '%s' "$DISPLAY" | tr -c 'A-Za-z0-9.-' _)"
}

# --- sway, which refuses root -----------------------------------------------

# Runs the calling test again as nobody when it runs as root; then checks
# that the binary can be run as the user it runs as.
e2e_as_unprivileged() {
  if [ "$(id -u)" -eq 0 ]; then
    exec setpriv --reuid nobody --regid nogroup --clear-groups \
      env STAMPIX_BIN="$STAMPIX_BIN" PATH="$PATH" bash "$0" "$@"
  fi
  [ -x "$STAMPIX_BIN" ] || e2e_fail "$STAMPIX_BIN cannot be run as $(id -un)"
}

# sway_private_dirs NAME: a fresh E2E_DIR (stampix-e2e-NAME.*) with the
# runtime, config and home folders of sway and its programs, and none of the
# calling desktop's session variables.
sway_private_dirs() {
  E2E_DIR=$(mktemp -d "/tmp/stampix-e2e-$1.XXXXXX")
  trap e2e_cleanup EXIT
  mkdir -m 0700 "$E2E_DIR/run"
  mkdir "$E2E_DIR/config" "$E2E_DIR/home"
  export XDG_RUNTIME_DIR="$E2E_DIR/run" XDG_CONFIG_HOME="$E2E_DIR/config" HOME="$E2E_DIR/home"
  export LANG=C.UTF-8 LC_ALL=C.UTF-8
  unset WAYLAND_DISPLAY XDG_SESSION_TYPE SESSION_MANAGER SWAYSOCK
}

sway_socket() { ls "$XDG_RUNTIME_DIR"/sway-ipc.*.sock 2>/dev/null | head -n1 | grep .; }

# Waits for the sway just started to take IPC calls and exports SWAYSOCK for
# swaymsg.
sway_wait_ipc() {
  wait_until 20 "sway's IPC socket" sway_socket
  SWAYSOCK=$(sway_socket)
  export SWAYSOCK
}

# xfce4-panel with the systray plugin alone: it owns
# org.kde.StatusNotifierWatcher and hosts StatusNotifierItems (and XEmbed
# icons). Its settings come from an xfconfd started here, which reads them
# from XDG_CONFIG_HOME. Sets PANEL_PID.
start_xfce_panel() {
  if [ -z "${XFCONFD_PID:-}" ]; then
    local xfconfd
    xfconfd=$(ls /usr/lib/*/xfce4/xfconf/xfconfd 2>/dev/null | head -n1)
    [ -x "$xfconfd" ] || e2e_fail "missing tool: xfconfd (xfce4-panel's settings daemon)"
    local dir="$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml"
    mkdir -p "$dir"
    cat >"$dir/xfce4-panel.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=6;x=0;y=0"/>
      <property name="length" type="uint" value="100"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="30"/>
      <property name="plugin-ids" type="array">
        <value type="int" value="1"/>
      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="systray"/>
  </property>
</channel>
XML
    NO_AT_BRIDGE=1 "$xfconfd" >"$E2E_DIR/xfconfd.log" 2>&1 &
    XFCONFD_PID=$!
    e2e_track "$XFCONFD_PID"
    wait_until 10 "xfconfd on the bus" bus_has org.xfce.Xfconf
  fi
  NO_AT_BRIDGE=1 xfce4-panel --disable-wm-check >>"$E2E_DIR/panel.log" 2>&1 &
  PANEL_PID=$!
  e2e_track "$PANEL_PID"
  wait_until 20 "xfce4-panel's StatusNotifierWatcher" bus_has org.kde.StatusNotifierWatcher
}

stop_xfce_panel() {
  kill "$PANEL_PID" 2>/dev/null || true
  wait "$PANEL_PID" 2>/dev/null || true
  wait_until 10 "the watcher to leave the bus" bus_lacks org.kde.StatusNotifierWatcher
}

stop_trayer() {
  kill "$TRAYER_PID" 2>/dev/null || true
  wait "$TRAYER_PID" 2>/dev/null || true
  wait_until 10 "trayer's panel to go" not_found_class trayer
}
not_found_class() { ! xdotool search --class "$1" >/dev/null 2>&1; }

# The panel's pop-up menu: its plugins run in wrapper-2.0 processes; GTK
# marks a menu's window (and not a tooltip's) as a pop-up menu.
panel_menu_open() {
  local w
  for w in $(xdotool search --onlyvisible --class wrapper-2.0 2>/dev/null); do
    xprop -id "$w" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_POPUP_MENU && return 0
  done
  return 1
}

# The StatusNotifierItem stampix offers, through a python3-dbus client
# (Debian's python, which has the dbus module).
sni() { /usr/bin/python3 "$E2E_LIB_DIR/sni_client.py" "$STAMPIX_PID" "$@"; }
sni_registered() { sni registered; }
sni_tip_is() { [ "$(sni property ToolTip)" = "$1" ]; }
not() { ! "$@"; }

# A notification daemon of our own on the session bus, recording each
# Notify call as one JSON line in $NOTICES_FILE.
NOTICES_FILE=""
start_notification_daemon() {
  NOTICES_FILE="$E2E_DIR/notices.jsonl"
  : >"$NOTICES_FILE"
  /usr/bin/python3 "$E2E_LIB_DIR/notification_daemon.py" "$NOTICES_FILE" \
    >"$E2E_DIR/notification_daemon.log" 2>&1 &
  e2e_track $!
  wait_until 10 "the notification daemon on the bus" bus_has org.freedesktop.Notifications
}
notice_count() { wc -l <"$NOTICES_FILE"; }
notices_are() { [ "$(notice_count)" -eq "$1" ]; }
# The field $2 (summary, body) of notice number $1 (from 1).
notice_field() {
  sed -n "$1p" "$NOTICES_FILE" | /usr/bin/python3 -c 'import json,sys; print(json.load(sys.stdin)[sys.argv[1]])' "$2"
}

# shellcheck shell=bash
# Real desktops for the end-to-end tests, one per script. Source it, then
#   start_desktop NAME    (one of $DESKTOPS)
# which starts a private display, a session bus and the desktop's window
# manager (and panel or bar), exports DISPLAY and DBUS_SESSION_BUS_ADDRESS
# and returns once the window manager manages the screen (xfce: and the
# panel's notification area is up, unless DESKTOP_NO_PANEL is set; then
# start_xfce_panel starts it). Every process is stopped by its PID when the
# script exits (lib.sh's cleanup), or at stop_desktop.
#
#   desktop_run CMD...      runs CMD as the desktop's user (sway: nobody)
#   desktop_start_stampix   starts the real binary that way; sets STAMPIX_PID
#   desktop_activate W      brings W to the front as a user would
#   desktop_wm_title W      what the window manager shows as W's title;
#                           status 2 when this desktop does not tell
source "$(dirname "${BASH_SOURCE[0]}")/../x11/lib.sh"

DESKTOPS=(openbox mutter kwin xfce i3 fluxbox icewm twm sway)
DESKTOP=""
DESKTOP_USER=""
DESKTOP_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck disable=SC2034 # read by the tests that source this file
PY=/usr/bin/python3 # Debian's, where python3-gi and python3-pyqt5 live

desktop_run() {
  if [ -n "$DESKTOP_USER" ]; then
    setpriv --reuid "$DESKTOP_USER" --regid nogroup --clear-groups -- "$@"
  else
    "$@"
  fi
}

# desktop_spawn CMD...: desktop_run in the background, the process itself in
# SPAWNED_PID (tracked for the cleanup).
desktop_spawn() {
  (
    [ -z "$DESKTOP_USER" ] || exec setpriv --reuid "$DESKTOP_USER" --regid nogroup --clear-groups -- "$@"
    exec "$@"
  ) &
  SPAWNED_PID=$!
  e2e_track "$SPAWNED_PID"
}

# A folder the desktop's user may write (sway runs unprivileged).
desktop_folder() {
  mkdir -p "$1"
  [ -z "$DESKTOP_USER" ] || chown "$DESKTOP_USER:nogroup" "$1"
}

start_desktop() {
  DESKTOP=$1
  local known=" ${DESKTOPS[*]} "
  [[ $known == *" $DESKTOP "* ]] || e2e_fail "unknown desktop '$DESKTOP' (known:${known% })"
  [ -n "$E2E_DIR" ] || e2e_prepare
  # For a failure found inside a wait_until condition, whose output is dropped.
  exec {DESKTOP_ERR}>&2
  export HOME="$E2E_DIR/home"
  mkdir -p "$HOME"
  export GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1
  if [ "$DESKTOP" = sway ]; then
    start_sway
    return
  fi
  e2e_start_xvfb
  start_session_bus
  "start_$DESKTOP"
}

stop_desktop() {
  e2e_cleanup
  trap - EXIT
  pids=() E2E_DIR="" DESKTOP="" DESKTOP_USER=""
}

# A session bus of our own, as a login session has (mutter, kwin and xfconf
# need one; StatusNotifierItem hosts live on it).
start_session_bus() {
  desktop_spawn dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$E2E_DIR/bus" \
    2>"$E2E_DIR/dbus.log"
  wait_until 10 "the session bus" grep -q unix: "$E2E_DIR/bus"
  DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$E2E_DIR/bus")
  export DBUS_SESSION_BUS_ADDRESS
  # A login session has a notification daemon; ours records what it gets.
  desktop_folder "$E2E_DIR/notices"
  NOTICES_FILE="$E2E_DIR/notices/notices.jsonl"
  desktop_spawn "$PY" "$E2E_LIB_DIR/notification_daemon.py" "$NOTICES_FILE"
  wait_until 10 "the notification daemon" notification_daemon_up
}

# Asked as the desktop's user: the bus lets only its own user in.
notification_daemon_up() {
  desktop_run dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.freedesktop.Notifications | grep -q 'boolean true'
}

wm_started() {
  e2e_track "$1"
  WM_PID=$1
  wait_until 30 "$DESKTOP to manage the screen" wm_ready
}

# An EWMH window manager names its check window on the root; a plain ICCCM
# one only shows by holding the root's SubstructureRedirect.
wm_ready() {
  kill -0 "$WM_PID" 2>/dev/null || e2e_fail "$DESKTOP ended at start: $(tail -n5 "$E2E_DIR/wm.log")" 2>&"$DESKTOP_ERR"
  if [ "$DESKTOP" = twm ]; then
    xwininfo -root -events | grep -q SubstructureRedirect
  else
    local check
    check=$(xprop -root _NET_SUPPORTING_WM_CHECK | grep -o '0x[0-9a-f]*') &&
      xprop -id "$check" _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1
  fi
}

start_openbox() {
  openbox --sm-disable >"$E2E_DIR/wm.log" 2>&1 &
  wm_started $!
}

start_mutter() {
  # Its verbose log names each title it takes: what its title bar shows.
  MUTTER_VERBOSE=1 mutter --x11 --replace --sm-disable >"$E2E_DIR/wm.log" 2>&1 &
  wm_started $!
}

start_kwin() {
  # No compositing: Xvfb has no GL, and the frames are what is tested here.
  KWIN_COMPOSE=N QT_QPA_PLATFORM=xcb kwin_x11 --replace >"$E2E_DIR/wm.log" 2>&1 &
  wm_started $!
}

# XFCE: xfwm4 and an xfce4-panel with a task list and its notification area
# (a StatusNotifierItem host and an XEmbed tray), from a panel layout of ours
# so that the panel does not ask how to set itself up.
start_xfce() {
  local conf="$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml"
  mkdir -p "$conf"
  cp "$DESKTOP_DIR/xfce4-panel.xml" "$conf/"
  xfwm4 --compositor=off --sm-client-disable >"$E2E_DIR/wm.log" 2>&1 &
  wm_started $!
  [ -n "${DESKTOP_NO_PANEL:-}" ] || start_xfce_panel
}

# xfwm4 again, now with the compositor XFCE runs by default (XRender: no GL).
restart_xfwm4_composited() {
  local old_wm=$WM_PID
  xfwm4 --replace --compositor=on --sm-client-disable >>"$E2E_DIR/wm.log" 2>&1 &
  wait_until 10 "the first xfwm4 to make way" not_alive "$old_wm"
  wm_started $!
}

# Also for a test that starts the panel late or again; sets PANEL_PID.
start_xfce_panel() {
  xfce4-panel --sm-client-disable >>"$E2E_DIR/panel.log" 2>&1 &
  e2e_track $!
  PANEL_PID=$!
  wait_until 30 "xfce4-panel's notification area" bus_has_name org.kde.StatusNotifierWatcher
}

bus_has_name() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner "string:$1" | grep -q 'boolean true'
}

start_i3() {
  i3 -c "$DESKTOP_DIR/i3.config" >"$E2E_DIR/wm.log" 2>&1 &
  wm_started $!
  wait_until 10 "i3's command socket" i3-msg -t get_version
}

start_fluxbox() {
  # Remote actions let fluxbox-remote ask for the titles fluxbox shows.
  mkdir -p "$HOME/.fluxbox"
  echo 'session.screen0.allowRemoteActions: true' >"$HOME/.fluxbox/init"
  fluxbox -no-slit -no-toolbar >"$E2E_DIR/wm.log" 2>&1 &
  wm_started $!
}

start_icewm() {
  icewm >"$E2E_DIR/wm.log" 2>&1 &
  wm_started $!
}

start_twm() {
  twm -f "$DESKTOP_DIR/twmrc" >"$E2E_DIR/wm.log" 2>&1 &
  wm_started $!
}

# sway refuses to run as root: it runs as nobody on a headless output, with
# XWayland for the X clients and swaybar as its bar; its own session bus.
start_sway() {
  DESKTOP_USER=nobody
  # nobody must reach its folders and the settings folder below ours.
  chmod 0711 "$E2E_DIR"
  export XDG_RUNTIME_DIR="$E2E_DIR/sway-run"
  mkdir -m 0700 "$XDG_RUNTIME_DIR"
  chown nobody:nogroup "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" "$HOME"
  start_session_bus
  mkdir "$E2E_DIR/sway"
  chown nobody:nogroup "$E2E_DIR/sway"
  sed "s|@DIR@|$E2E_DIR/sway|g" "$DESKTOP_DIR/sway.config" >"$E2E_DIR/sway.config"
  WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    desktop_spawn sway --config "$E2E_DIR/sway.config" >"$E2E_DIR/wm.log" 2>&1
  WM_PID=$SPAWNED_PID
  wait_until 30 "sway to start XWayland" sway_ready
  export DISPLAY SWAYSOCK
  # XWayland lets in only its own user; the checks here run as root.
  wait_until 30 "XWayland to answer" desktop_run xhost +si:localuser:root
  # swaybar's tray is the StatusNotifierItem watcher on the session bus.
  wait_until 30 "swaybar's tray" desktop_run bash -c "$(declare -f bus_has_name); bus_has_name org.kde.StatusNotifierWatcher"
}

sway_ready() {
  kill -0 "$WM_PID" 2>/dev/null || e2e_fail "sway ended at start: $(tail -n5 "$E2E_DIR/wm.log")" 2>&"$DESKTOP_ERR"
  [ -s "$E2E_DIR/sway/env" ] || return 1
  DISPLAY=$(sed -n 's/^DISPLAY=//p' "$E2E_DIR/sway/env")
  SWAYSOCK=$(sed -n 's/^SWAYSOCK=//p' "$E2E_DIR/sway/env")
  [ -n "$DISPLAY" ] && [ -S "$SWAYSOCK" ]
}

# desktop_path FILE: FILE, or a copy the desktop's user can read and run when
# it cannot reach the original (a checkout in a private home folder).
desktop_path() {
  if desktop_run test -r "$1"; then
    echo "$1"
  else
    local copy
    copy="$E2E_DIR/sway/$(basename "$1")"
    [ -e "$copy" ] || install -m 0755 "$1" "$copy"
    echo "$copy"
  fi
}

desktop_start_stampix() {
  desktop_spawn "$(desktop_path "$STAMPIX_BIN")" "$@" >>"$E2E_DIR/stampix.log" 2>&1
  STAMPIX_PID=$SPAWNED_PID
}

# What counts as the front: the active window where the desktop keeps one,
# the input focus under a window manager without EWMH.
desktop_is_active() {
  if [ "$DESKTOP" = twm ]; then
    [ "$(xdotool getwindowfocus -f 2>/dev/null)" = "$1" ]
  else
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]
  fi
}

desktop_activate() {
  case "$DESKTOP" in
    i3) i3-msg "[id=$1] focus" >/dev/null 2>&1 || true ;;
    sway) swaymsg "[id=$1] focus" >/dev/null 2>&1 || true ;;
    # twm gives the focus to the window under the pointer.
    twm) xdotool mousemove --window "$1" 20 20 windowfocus "$1" >/dev/null 2>&1 || true ;;
    *) xdotool windowactivate "$1" >/dev/null 2>&1 || true ;;
  esac
  wait_until 10 "window $1 to come to the front on $DESKTOP" desktop_is_active "$1"
}

desktop_wm_title() {
  case "$DESKTOP" in
    i3) i3-msg -t get_tree | ipc_tree_name_of "$1" ;;
    sway) swaymsg -t get_tree | ipc_tree_name_of "$1" ;;
    kwin) kwin_caption "$1" ;;
    mutter) mutter_title "$1" ;;
    fluxbox) fluxbox_title "$1" ;;
    *)
      local visible
      visible=$(xprop -id "$1" -notype _NET_WM_VISIBLE_NAME 2>/dev/null) || return 2
      [[ $visible == *' = "'* ]] || return 2
      visible=${visible#*= \"}
      printf '%s\n' "${visible%\"}"
      ;;
  esac
}

# fluxbox answers ClientPatternTest on the root, one "id<TAB>title" a line.
fluxbox_title() {
  xprop -root -remove _FLUXBOX_ACTION_RESULT 2>/dev/null
  fluxbox-remote 'ClientPatternTest (title=.*)' || return 1
  wait_until 5 "fluxbox to answer" fluxbox_answered
  local answer entry id
  answer=$(xprop -root _FLUXBOX_ACTION_RESULT)
  answer=${answer#*= \"}
  answer=${answer%\"}
  id=$(printf '0x%x' "$1")
  while IFS= read -r entry; do
    if [[ $entry == "$id"$'\t'* ]]; then
      printf '%s\n' "${entry#*$'\t'}"
      return 0
    fi
  done < <(printf '%s' "$answer" | sed 's/\\n/\n/g; s/\\t/\t/g')
  return 1
}

fluxbox_answered() { xprop -root _FLUXBOX_ACTION_RESULT | grep -q ' = '; }

# The last title mutter logged for window $1.
mutter_title() {
  local line
  line=$(grep -a "for new title of $(printf '0x%x' "$1"): \"" "$E2E_DIR/wm.log" | tail -n1) || return 1
  [ -n "$line" ] || return 1
  line=${line#*: \"}
  printf '%s\n' "${line%\"}"
}

# kwin keeps its captions to itself, but a script of ours run inside it can
# print them to kwin's output. Each script stays loaded: unloading one has
# crashed kwin 5.27 here.
KWIN_SCRIPTS=0
kwin_caption() {
  local name="stampix-caption-$((++KWIN_SCRIPTS))" script="$E2E_DIR/kwin-caption.js" line
  printf 'var c = workspace.getClient(%d);\nprint("%s " + (c ? "found " + c.caption : "none"));\n' \
    "$1" "$name" >"$script"
  kwin_scripting loadScript "string:$script" "string:$name" >/dev/null || return 1
  kwin_scripting start >/dev/null || return 1
  wait_until 5 "kwin to run a script" grep -q "^js: $name " "$E2E_DIR/wm.log"
  line=$(grep -m1 "^js: $name " "$E2E_DIR/wm.log")
  line=${line#"js: $name "}
  [[ $line == found\ * ]] || return 1
  printf '%s\n' "${line#found }"
}
kwin_scripting() {
  local method=$1
  shift
  dbus-send --session --print-reply --dest=org.kde.KWin /Scripting "org.kde.kwin.Scripting.$method" "$@"
}

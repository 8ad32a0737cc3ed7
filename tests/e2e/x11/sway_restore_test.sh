#!/usr/bin/env bash
# sway (wlroots) on XWayland: its title bar follows a UTF-8 title once it
# saw one and ignores WM_NAME of any other type after that. A window with
# only WM_NAME is stamped in WM_NAME alone, so the title bar shows its own
# caption again after the restore; a window with both properties too.
# sway refuses root: it runs headless as nobody. Checked from outside with
# swaymsg, whose tree shows what the title bar shows.
source "$(dirname "$0")/lib.sh"
: "${STAMPIX_BIN:?STAMPIX_BIN must name the stampix binary}"
for tool in sway swaymsg Xwayland xterm xprop setpriv; do
  command -v "$tool" >/dev/null || { echo "skipped: no $tool"; exit 77; }
done
[ "$(id -u)" -eq 0 ] || { echo "skipped: needs root to run sway as another user"; exit 77; }

E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/stampix-e2e.XXXXXX")
trap e2e_cleanup EXIT
chmod 0755 "$E2E_DIR"
mkdir -m 0700 "$E2E_DIR/run" "$E2E_DIR/sway-run"
mkdir -m 0777 "$E2E_DIR/shared"
chown nobody:nogroup "$E2E_DIR/sway-run"
mkdir "$E2E_DIR/config"
export XDG_RUNTIME_DIR="$E2E_DIR/run" XDG_CONFIG_HOME="$E2E_DIR/config"
export LANG=C.UTF-8 LC_ALL=C.UTF-8
unset WAYLAND_DISPLAY XDG_SESSION_TYPE SESSION_MANAGER

# XWayland at once, open to us, and its display number for us to read.
cat >"$E2E_DIR/shared/config" <<CONFIG
xwayland force
exec xhost +si:localuser:$(id -un) && echo \$DISPLAY >$E2E_DIR/shared/display
CONFIG
env -i PATH=/usr/bin:/bin HOME="$E2E_DIR/shared" XDG_RUNTIME_DIR="$E2E_DIR/sway-run" \
  WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 \
  setpriv --reuid nobody --regid nogroup --clear-groups sway -c "$E2E_DIR/shared/config" \
  >"$E2E_DIR/sway.log" 2>&1 &
e2e_track $!
wait_until 30 "sway's XWayland" test -s "$E2E_DIR/shared/display"
DISPLAY=$(cat "$E2E_DIR/shared/display")
SWAYSOCK=$(ls "$E2E_DIR"/sway-run/sway-ipc.*.sock)
export DISPLAY SWAYSOCK

sway_name_of() { swaymsg -t get_tree | ipc_tree_name_of "$1"; }
sway_shows() { [ "$(sway_name_of "$1")" = "$2" ]; }
sway_shows_stamp() { sway_name_of "$1" | grep -Eqx -- "$(regex_quote "$2") - $TIME_RE"; }
focus() { swaymsg "[id=$1] focus" >/dev/null; }

start_xterm "Alpha"; alpha=$XTERM_WINDOW
start_xterm "Beta"; beta=$XTERM_WINDOW
start_xterm "Gamma"; gamma=$XTERM_WINDOW
xprop -id "$gamma" -f _NET_WM_NAME 8u -set _NET_WM_NAME "Gamma"
wait_until 10 "sway to show Gamma" sway_shows "$gamma" Gamma
start_stampix /noicon

focus "$alpha"
wait_until 15 "the stamp in sway's title bar" sway_shows_stamp "$alpha" Alpha
focus "$beta"
wait_until 10 "Alpha's own caption in sway's title bar" sway_shows "$alpha" Alpha
wait_until 10 "Beta stamped" sway_shows_stamp "$beta" Beta
focus "$gamma"
wait_until 10 "Beta's own caption in sway's title bar" sway_shows "$beta" Beta
wait_until 10 "Gamma stamped" sway_shows_stamp "$gamma" Gamma
kill -TERM "$STAMPIX_PID"
wait_stampix_exit 0
wait_until 10 "Gamma's own caption in sway's title bar" sway_shows "$gamma" Gamma
sway_shows "$alpha" Alpha || e2e_fail "Alpha shows $(sway_name_of "$alpha")"
e2e_log "ok"

#!/usr/bin/env bash
# How soon the time label shows over a window that comes to the front: on
# private Xvfb desktops (mutter --x11, xfwm4), against a GTK 3 window with a
# header bar and against Chromium (when installed), x11_label_latency_bench
# brings the window and an xterm to the front in turn, ROUNDS times each,
# and prints p50/p95/p99/max of request -> label and of the window manager's
# _NET_ACTIVE_WINDOW change -> label. Stampix runs with default settings.
# Needs python3-gi and gir1.2-gtk-3.0 (scripts/deps.sh desktops).
# Usage: bench/x11/run_label_latency.sh BUILD_DIR [ROUNDS]   (default 60)
#   LABEL_DESKTOPS="mutter xfce" and LABEL_TARGETS="gtk chromium" select.
set -euo pipefail
build=${1:?usage: run_label_latency.sh BUILD_DIR [ROUNDS]}
rounds=${2:-60}
here=$(cd "$(dirname "$0")" && pwd)
observer=$(cd "$build" && pwd)/bench/x11/x11_label_latency_bench
STAMPIX_BIN=$(cd "$build" && pwd)/platform/qt/stampix
export STAMPIX_BIN
for binary in "$observer" "$STAMPIX_BIN"; do
  [ -x "$binary" ] || {
    echo "run_label_latency.sh: no $binary" >&2
    exit 2
  }
done
read -r -a desktops <<<"${LABEL_DESKTOPS:-mutter xfce}"
read -r -a targets <<<"${LABEL_TARGETS:-gtk chromium}"

# The browser window, once the window manager manages it: Chromium may map
# and drop a window of its own on the way there.
chromium_managed() {
  window=$(xdotool search --onlyvisible --class '^Chromium$' 2>/dev/null | head -n1 | grep .) &&
    has_wm_state "$window" && xdotool getwindowname "$window" | grep -q Chromium
}

# One desktop with one target, in a subshell of its own: its cleanup stops
# every process it started when it ends.
cell() (
  local desktop=$1 target=$2 window=""
  # shellcheck source=SCRIPTDIR/../../tests/e2e/desktops/desktop.sh
  source "$here/../../tests/e2e/desktops/desktop.sh"
  DESKTOP_NO_PANEL=1 start_desktop "$desktop" >/dev/null
  # A session's XDG_RUNTIME_DIR is a tmpfs (/run/user/UID), where the caption
  # record's fsync before the first stamp of a window costs nothing; on a
  # disk (LABEL_RUNTIME_ON_DISK=1) that fsync comes before the label too.
  if [ -z "${LABEL_RUNTIME_ON_DISK:-}" ] && [ -d /dev/shm ]; then
    XDG_RUNTIME_DIR=$(mktemp -d /dev/shm/stampix-label-run.XXXXXX)
    chmod 0700 "$XDG_RUNTIME_DIR"
    trap 'e2e_cleanup; rm -rf "$XDG_RUNTIME_DIR"' EXIT
  fi
  start_xterm "Plain terminal"
  # shellcheck disable=SC2119 # default settings: no arguments
  desktop_start_stampix
  desktop_activate "$XTERM_WINDOW"
  wait_until 10 "stampix to stamp the xterm" is_stamped "$XTERM_WINDOW" "Plain terminal"
  case "$target" in
    gtk)
      "$PY" "$DESKTOP_DIR/gtk3_headerbar_target.py" "Header" "$E2E_DIR/gtk.id" \
        >"$E2E_DIR/gtk.out" 2>"$E2E_DIR/gtk.log" &
      e2e_track $!
      wait_until 20 "the GTK window" test -s "$E2E_DIR/gtk.id"
      window=$(cat "$E2E_DIR/gtk.id")
      ;;
    chromium)
      chromium --no-sandbox --disable-gpu --no-first-run --no-default-browser-check --password-store=basic \
        --user-data-dir="$E2E_DIR/chromium" --window-size=800,500 --window-position=60,80 about:blank \
        >"$E2E_DIR/chromium.log" 2>&1 &
      e2e_track $!
      wait_until 60 "Chromium's window to map" chromium_managed
      ;;
  esac
  desktop_activate "$window"
  sleep 2 # the window has drawn its bar, the label has shown once
  echo "== $desktop, $target ($rounds rounds)"
  "$observer" "$window" "$XTERM_WINDOW" "$rounds"
)

for desktop in "${desktops[@]}"; do
  for target in "${targets[@]}"; do
    if [ "$target" = chromium ] && ! command -v chromium >/dev/null; then
      echo "== $desktop, chromium: not installed"
      continue
    fi
    cell "$desktop" "$target" || echo "== $desktop, $target: failed ($?)"
  done
done

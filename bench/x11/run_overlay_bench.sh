#!/usr/bin/env bash
# Stampix's cost with the time label showing: on a private Xvfb with
# openbox, a GTK 3 window with a header bar (it draws its own title bar, so
# the label is shown over it) and an xterm (the window manager draws its
# title bar: no label). Prints CPU share and wakeups at Speed 250 with
# "$c - $tt", first with the xterm in front, then with the GTK window.
# Needs python3-gi and gir1.2-gtk-3.0 (scripts/deps.sh desktops).
# Usage: bench/x11/run_overlay_bench.sh BUILD_DIR [SECONDS [full]]   (default 60)
#   full: a header bar with no room for the label, which shows as a tab above it.
set -euo pipefail
build=${1:?usage: run_overlay_bench.sh BUILD_DIR [SECONDS]}
period=${2:-60}
bar=${3:-}
stampix="$build/platform/qt/stampix"
here=$(cd "$(dirname "$0")" && pwd)

# shellcheck source=SCRIPTDIR/../../scripts/lib/processes.sh
source "$here/../../scripts/lib/processes.sh"
# shellcheck source=SCRIPTDIR/desktop.sh
source "$here/desktop.sh"
bench_private_dir
export NO_AT_BRIDGE=1 DBUS_SESSION_BUS_ADDRESS="unix:path=$dir/no-session-bus"
start_bench_desktop "$dir"
/usr/bin/python3 "$here/../../tests/e2e/desktops/gtk3_headerbar_target.py" "Header bar" "$dir/gtk.id" \
  ${bar:+"$bar"} >/dev/null 2>&1 &
pids+=($!)
poll 20 "the GTK window" test -s "$dir/gtk.id"
gtk=$(cat "$dir/gtk.id")
xterm -T "Bench target" -e sleep 86400 &
xterm_pid=$!
pids+=("$xterm_pid")
poll 20 "the xterm" sh -c "xdotool search --pid $xterm_pid | grep -q ."
xterm_window=$(xdotool search --pid "$xterm_pid" | head -n1)

printf '%s\n' '[Stampix]' "Format=\$c - \$tt" 'Speed=250' 'RemoveCount=0' >"$XDG_CONFIG_HOME/Quillon/Stampix.ini"
"$stampix" /noicon >/dev/null 2>&1 &
pid=$!
pids+=("$pid")

label_shown() {
  local w
  w=$(xdotool search --classname '^stampix-overlay$' 2>/dev/null | head -n1) &&
    xwininfo -id "$w" | grep -q 'Map State: IsViewable'
}
measure() {
  local what=$1 window=$2
  xdotool windowactivate "$window"
  poll 10 "$what in front" sh -c "[ \"\$(xdotool getactivewindow)\" = $window ]"
  poll 10 "the stamp on $what" sh -c "xdotool getwindowname $window | grep -q ' - '"
  sleep 1
  local label=no
  ! label_shown || label=yes
  read -r start_ns start_runs < <(schedstat "$pid")
  local start
  start=$(date +%s.%N)
  sleep "$period"
  read -r end_ns end_runs < <(schedstat "$pid")
  awk -v what="$what" -v label="$label" -v ns=$((end_ns - start_ns)) -v runs=$((end_runs - start_runs)) \
    -v start="$start" -v now="$(date +%s.%N)" 'BEGIN {
      wall = now - start
      printf "== %-22s (label %-3s) at 250 ms: CPU %.4f%% of one core, %.1f wakeups/s over %.0f s\n",
        what, label, 100 * ns / 1e9 / wall, runs / wall, wall }'
}
measure "xterm" "$xterm_window"
measure "GTK header bar window" "$gtk"

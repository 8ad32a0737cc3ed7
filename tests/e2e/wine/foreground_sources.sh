#!/usr/bin/env bash
# Not a test: what tells a program under Wine that another window came to
# the front. For each source of foreground_probe, two windows are brought to
# the front by a program, then by clicks and Alt+Tab through the X server,
# the mouse is moved 100 times and three keys are typed; printed: what the
# source reported in each step, and the probe's wake-ups per mouse move.
#   ctest --preset mingw -R wine_probe_foreground_sources -V
source "$(dirname "$0")/common.sh"
probe=$(dirname "$E2E_HELPER")/foreground_probe.exe

schedruns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{runs += $3} END {print runs + 0}'; }

open_target a "Probe one"
open_target b "Probe two"
helper move a 20 80 || fail "could not move a"
helper move b 520 80 || fail "could not move b"
before=$(helper foreground)
xdotool key alt+Tab
sleep 0.3
note "Alt+Tab through the X server: \"$before\" in front before, \"$(helper foreground)\" after"
for source in shell-window shell-hook cbt-hook winevent-out winevent-in mouse-ll keyboard-ll raw-mouse; do
  log=$work/$source.log
  : >"$log"
  # Appended to by the probe and by the steps below, each line whole.
  wine "$probe" "$source" 60 </dev/null >>"$log" 2>/dev/null &
  probe_pid=$!
  pids+=("$probe_pid")
  wait_for 20 "the $source probe" grep -q 'ready\|refused' "$log"
  if grep -q refused "$log"; then
    note "$source: $(tr -d '\r' <"$log" | grep refused)"
    continue
  fi
  step() { echo "STEP $1" >>"$log"; }
  step program
  helper front a
  helper front b
  sleep 0.3
  step click
  xdotool mousemove 260 200 click 1
  sleep 0.3
  xdotool mousemove 760 200 click 1
  sleep 0.3
  step alt-tab
  xdotool key alt+Tab
  sleep 0.3
  step moves
  runs0=$(schedruns "$probe_pid")
  for ((i = 0; i < 100; i++)); do xdotool mousemove $((300 + i)) 300; done
  sleep 0.3
  runs1=$(schedruns "$probe_pid")
  step keys
  xdotool type abc
  sleep 0.3
  step end
  kill "$probe_pid" 2>/dev/null || true
  wait "$probe_pid" 2>/dev/null || true
  # What came in each step, by report code, after the probe's own start.
  tr -d '\r' <"$log" | awk -v source="$source" -v runs="$((runs1 - runs0))" '
    $1 == "STEP" { if (name != "") print_step(); name = $2; delete seen; n = 0; next }
    name != "" && $2 == source { if (!($3 in seen)) order[++n] = $3; seen[$3]++ }
    function print_step(   i, text) {
      text = ""
      for (i = 1; i <= n; i++) text = text " " order[i] "x" seen[order[i]]
      printf "-- %s, %s:%s\n", source, name, (text == "" ? " nothing" : text)
    }
    END { printf "-- %s: %.1f wake-ups of the probe per mouse move\n", source, runs / 100 }'
done

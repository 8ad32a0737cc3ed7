#!/usr/bin/env bash
# The shell's own surfaces, known by their window classes (the Windows 11
# tray overflow flyout, the task switcher host), are never stamped when they
# come to the front; the window stamped before gets its caption back, as
# when the taskbar is clicked, and is stamped again afterwards.
source "$(dirname "$0")/common.sh"

set_registry Speed 100
start_stampix
own="Working window"
open_target a "$own"
wait_for 10 "a stamped" stamped_as a "$own"

for class in TopLevelWindowForOverflowXamlIsland XamlExplorerHostIslandWindow; do
  caption="Shell surface $class"
  open_target "=$class" "$caption"
  wait_for 10 "a given back its caption with $class in front" caption_is a "$own"
  sleep 1.5  # fifteen ticks with the surface in front
  helper in-front "=$class" || fail "$class left the front by itself"
  caption_is "=$class" "$caption" || fail "$class written: $(caption "=$class")"
  [ "$(helper writes "=$class")" = 0 ] || fail "$class got $(helper writes "=$class") caption writes"
  helper front a
  wait_for 10 "a stamped again after $class" stamped_as a "$own"
  helper close "=$class"
done
note "neither shell surface was written; a stamped again after each"

#!/usr/bin/env bash
# The options are read from the registry at start and written back, whole,
# when the program ends.
source "$(dirname "$0")/common.sh"

note "first run: nothing stored, defaults written at the end"
start_stampix
helper stampix-close
wait_stampix_exit || fail "Stampix ended with an error"
[ "$(registry_value Format)" = '$c - $tt' ] || fail "Format: $(registry)"
[ "$(registry_value AMPM)" = "False" ] || fail "AMPM: $(registry)"
[ "$(registry_value Speed)" = "250" ] || fail "Speed: $(registry)"
[ "$(registry_value RemoveCount)" = "1" ] || fail "RemoveCount: $(registry)"
[ "$(registry_value RemoveList1)" = " - Microsoft Internet Explorer" ] || fail "RemoveList1: $(registry)"

note "stored options in force, and saved back over what was there"
clear_registry
set_registry Format '<$c> $tt'
set_registry AMPM TRUE
set_registry Speed 500
set_registry RemoveCount 2
set_registry RemoveList1 'Draft>>>Final'
set_registry RemoveList2 ' 日本'
set_registry RemoveList3 'left over'
set_registry ShowNow Y
start_stampix
own="Draft 日本 report"
open_target a "$own"
is_composed() {
  [[ "$(caption a)" == "<Final report> "[01][0-9]:[0-5][0-9]:[0-5][0-9]" "[AP]M ]]
}
wait_for 10 "a stamped with the stored template, rules and AM/PM option" is_composed
helper stampix-close
wait_stampix_exit || fail "Stampix ended with an error"
wait_for 10 "a given back its own caption" caption_is a "$own"

expected=$(printf '%s\n' '"AMPM"="True"' '"Format"="<$c> $tt"' '"RemoveCount"="2"' \
  '"RemoveList1"="Draft>>>Final"' '"RemoveList2"=" 日本"' '"Speed"="500"')
actual=$(registry | grep '^"' | sort)
[ "$actual" = "$expected" ] || fail "stored after the run:
$actual
expected:
$expected"
note "read at start, written whole at the end"

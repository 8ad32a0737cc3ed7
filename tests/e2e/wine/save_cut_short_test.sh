#!/usr/bin/env bash
# The shut-down's save is cut short after each of its registry writes in
# turn (the process ends there, as a kill would end it). The next start
# sees either the options from before the save or the saved ones, whole:
# never some of each.
source "$(dirname "$0")/common.sh"

old_options() {
  clear_registry
  set_registry Format '<$c> $tt'
  set_registry AMPM TRUE
  set_registry Speed 500.4
  set_registry RemoveCount 2
  set_registry RemoveList1 'Draft>>>Final'
  set_registry RemoveList2 ' 日本'
  set_registry RemoveList3 'left over'
}
# The same options as a save writes them: what differs tells old from new.
old=$(printf '%s\n' '"AMPM"="TRUE"' '"Format"="<$c> $tt"' '"RemoveCount"="2"' \
  '"RemoveList1"="Draft>>>Final"' '"RemoveList2"=" 日本"' '"RemoveList3"="left over"' \
  '"Speed"="500.4"')
new=$(printf '%s\n' '"AMPM"="True"' '"Format"="<$c> $tt"' '"RemoveCount"="2"' \
  '"RemoveList1"="Draft>>>Final"' '"RemoveList2"=" 日本"' '"Speed"="500"')

saw_old=0
saw_new=0
for stop_after in $(seq 1 40); do
  old_options
  STAMPIX_TEST_SAVE_STOP_AFTER=$stop_after start_stampix
  wait_for 10 "the tray icon" tray_shows on
  helper stampix-close
  code=0
  wait_stampix_exit || code=$?

  # The next start, once its options are loaded (the icon comes after).
  start_stampix
  wait_for 10 "the next start's tray icon" tray_shows on
  seen=$(registry | grep '^"' | sort)
  if [ "$seen" = "$old" ]; then
    saw_old=$((saw_old + 1))
  elif [ "$seen" = "$new" ]; then
    saw_new=$((saw_new + 1))
  else
    fail "cut after write $stop_after, the next start sees:
$seen"
  fi
  helper stampix-close
  wait_stampix_exit || fail "the next start ended with an error"
  note "cut after write $stop_after (exit $code): $([ "$seen" = "$old" ] && echo old || echo new)"
  # A save that ran to its end: every point has been tried.
  [ "$code" -ne 99 ] && break
done
[ "$code" -eq 0 ] || fail "no save ran to its end in 40 writes"
[ "$saw_old" -ge 10 ] && [ "$saw_new" -ge 1 ] || fail "old $saw_old times, new $saw_new times"
note "old or new, whole, after every cut"

#!/usr/bin/env bash
# Programs left alone. Two xterms of the classes Foo and Bar; Foo is skipped
# by the stored options: over many ticks, while Bar is stamped and Foo comes
# to the front again and again, Foo's title is never written (every write
# shows in xprop -spy) and Bar gets its caption back whenever Foo is in
# front. Then from the tray menu (trayer, XEmbed): "Don't stamp Bar" chosen
# while Bar is the target gives its caption back at once, and choosing the
# entry again with Foo in front stamps Foo; the list is saved.
source "$(dirname "$0")/lib.sh"
e2e_begin
start_trayer

# start_xterm_of CLASS TITLE: sets XTERM_WINDOW.
start_xterm_of() {
  xterm -class "$1" -T "$2" -geometry 60x10 -e sh -c 'sleep 600' >/dev/null 2>&1 &
  e2e_track $!
  wait_until 20 "xterm '$2' to map" window_of_pid $!
  XTERM_WINDOW=$(window_of_pid $!)
}
start_xterm_of Foo "Foo window"; foo=$XTERM_WINDOW
start_xterm_of Bar "Bar window"; bar=$XTERM_WINDOW

mkdir -p "$(dirname "$SETTINGS_FILE")"
printf '[Stampix]\nSpeed=100\nSkipCount=1\nSkipList1=Foo\n' >"$SETTINGS_FILE"
start_stampix
wait_until 15 "the icon docked in trayer" docked_icon
activate "$bar"
wait_until 15 "Bar stamped" is_stamped "$bar" "Bar window"

# Every change of a title property, one line each, from here on.
declare -A spies
spy() {
  xprop -spy -id "$1" WM_NAME _NET_WM_NAME >"$E2E_DIR/spy-$2" 2>&1 &
  e2e_track $!
  spies[$2]=$!
}
spy "$foo" foo
spy "$bar" bar
wait_until 5 "the spies' first look" lines_at_least "$E2E_DIR/spy-foo" . 2
sleep 0.3
foo_lines=$(wc -l <"$E2E_DIR/spy-foo")
for round in 1 2 3 4; do
  activate "$foo"
  wait_until 5 "Bar's caption back with Foo in front ($round)" title_is "$bar" "Bar window"
  sleep 1  # ten ticks with the skipped window in front
  title_is "$foo" "Foo window" || e2e_fail "Foo written: $(title_of "$foo")"
  activate "$bar"
  wait_until 5 "Bar stamped again ($round)" is_stamped "$bar" "Bar window"
  sleep 2
done
kill "${spies[foo]}" "${spies[bar]}"
[ "$(wc -l <"$E2E_DIR/spy-foo")" -eq "$foo_lines" ] ||
  e2e_fail "Foo's title was written: $(cat "$E2E_DIR/spy-foo")"
grep -v -e '= "Foo window"$' -e 'not found' "$E2E_DIR/spy-foo" && e2e_fail "Foo's title changed"
# A stamp is written when its text changes: once a second here.
bar_stamps=$(grep -Ec "= \"Bar window - $TIME_RE\"" "$E2E_DIR/spy-bar" || true)
[ "$bar_stamps" -ge 8 ] || e2e_fail "Bar stamped only $bar_stamps times"
e2e_log "Foo untouched while Bar was stamped $bar_stamps times"

kill "$STAMPIX_PID"
wait_stampix_exit 0
settings_has '^SkipList1=Foo$' || e2e_fail "the list was not kept: $(cat "$SETTINGS_FILE")"

# Ticks two seconds apart: a caption back within half a second is the
# choice's own doing, not the next tick's.
sed -i 's/^Speed=.*/Speed=2000/' "$SETTINGS_FILE"
start_stampix
wait_until 15 "the icon docked in trayer" docked_icon
activate "$bar"
wait_until 15 "Bar stamped" is_stamped "$bar" "Bar window"
# menu_choose_skip: right click on the icon, then the fifth entry (the
# separator is passed over) by the keyboard.
menu_choose_skip() {
  xdotool mousemove --window "$(docked_icon)" 10 10 click 3
  wait_until 10 "the menu open" menu_open
  sleep 0.3
  xdotool key Down Down Down Down Return
}
# within_ms MS COMMAND...: COMMAND succeeds within MS milliseconds.
within_ms() {
  local deadline=$(($(date +%s%3N) + $1))
  shift
  until "$@"; do
    [ "$(date +%s%3N)" -lt "$deadline" ] || return 1
    sleep 0.02
  done
}
menu_choose_skip
within_ms 500 title_is "$bar" "Bar window" ||
  e2e_fail "Bar's caption not back at once: $(title_of "$bar")"
sleep 4.5
title_is "$bar" "Bar window" || e2e_fail "Bar written once skipped: $(title_of "$bar")"

activate "$foo"
sleep 2.5
title_is "$foo" "Foo window" || e2e_fail "Foo stamped while still skipped"
menu_choose_skip
wait_until 5 "Foo stamped once no longer skipped" is_stamped "$foo" "Foo window"

kill "$STAMPIX_PID"
wait_stampix_exit 0
settings_has '^SkipCount=1$' && settings_has '^SkipList1=Bar$' ||
  e2e_fail "saved list: $(grep Skip "$SETTINGS_FILE")"
title_is "$foo" "Foo window" || e2e_fail "Foo's caption after the end: $(title_of "$foo")"

# A choice is kept at once: chosen, then killed, it is in the file and the
# next start leaves that program alone.
sed -i 's/^Speed=.*/Speed=250/' "$SETTINGS_FILE"
start_stampix
wait_until 15 "the icon docked in trayer" docked_icon
activate "$foo"
wait_until 15 "Foo stamped" is_stamped "$foo" "Foo window"
menu_choose_skip
wait_until 5 "Foo's caption back once skipped" title_is "$foo" "Foo window"
wait_until 5 "the choice stored" settings_has '^SkipList2=Foo$'
kill -KILL "$STAMPIX_PID"
wait_stampix_exit 137
settings_has '^SkipCount=2$' || e2e_fail "stored after the kill: $(grep Skip "$SETTINGS_FILE")"
start_stampix
wait_until 15 "the icon docked in trayer" docked_icon
activate "$bar"
activate "$foo"
sleep 1.5
title_is "$foo" "Foo window" || e2e_fail "Foo stamped after the kill: $(title_of "$foo")"
e2e_log "ok"

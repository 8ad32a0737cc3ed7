#!/usr/bin/env bash
# Start at login from the tray menu: checking it writes the value Stampix
# under HKCU\...\CurrentVersion\Run with the quoted full path of the running
# exe, unchecking deletes it. A login is simulated by running the value's
# command: that Stampix stamps.
source "$(dirname "$0")/common.sh"

run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
# The value's data, or nothing while it is missing.
run_value() {
  rm -f "$work/run.reg"
  wine reg export "$run_key" "$work/run.reg" /y </dev/null >/dev/null 2>&1 || return 0
  iconv -f UTF-16 -t UTF-8 "$work/run.reg" | tr -d '\r' | sed -n 's/^"Stampix"="\(.*\)"$/\1/p'
}
run_value_is() { [ "$(run_value)" = "$1" ]; }
forget_run_value() {
  wine reg delete "$run_key" /v Stampix /f </dev/null >/dev/null 2>&1 || true
}
forget_run_value

no_menu() { ! helper stampix-menu; }

# "Start at &login", the last of the menu's eight entries (a separator among them).
choose_start_at_login() {
  xdotool mousemove 700 300
  tray_click 516 517 123
  wait_for 10 "the menu" helper stampix-menu
  local item
  item=$(helper menu-item 7 8)
  xdotool mousemove $item
  sleep 0.3
  xdotool click 1
  wait_for 10 "the menu closed" no_menu
}

start_stampix
open_target a "Login target"
wait_for 10 "a stamped" stamped_as a "Login target"

# In a .reg export a backslash is doubled and a quote escaped.
exe=$(winepath -w "$STAMPIX_EXE" 2>/dev/null | tr -d '\r')
expected=$(printf '%s' "\"$exe\"" | sed 's/\\/\\\\/g; s/"/\\"/g')
choose_start_at_login
wait_for 10 "the Run value" run_value_is "$expected"
choose_start_at_login
wait_for 10 "the Run value deleted" run_value_is ""
choose_start_at_login
wait_for 10 "the Run value again" run_value_is "$expected"

helper stampix-close
wait_stampix_exit || fail "Stampix ended with an error"
wait_for 10 "a given back its own caption" caption_is a "Login target"

note "the login: the value's command, one quoted path"
command=$(wine reg query "$run_key" /v Stampix </dev/null 2>/dev/null | tr -d '\r' |
  sed -n 's/^ *Stampix *REG_SZ *//p')
[[ "$command" == \"*\" ]] || fail "not a quoted path: $command"
path=${command#\"}
path=${path%\"}
wait_for 20 "no Stampix window left from before" no_stampix_window
wine "$path" </dev/null >"$work/login.log" 2>&1 &
stampix_pid=$!
pids+=("$stampix_pid")
wait_for 30 "the logged-in Stampix's window" stampix_window_exists
helper front a
wait_for 10 "a stamped by the logged-in Stampix" stamped_as a "Login target"
helper stampix-close
wait_stampix_exit || fail "the logged-in Stampix ended with an error"
forget_run_value

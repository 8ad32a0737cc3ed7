#!/usr/bin/env bash
# Every signal that would end the program ends it in order: the target gets
# its caption back byte for byte, the options are saved (the stored section
# is written anew: a key of no meaning goes, the stored speed and skip entry
# stay), and the exit code is 0. SIGPIPE is no end at all: with stderr a
# pipe whose reader left, a line printed on it changes nothing.
source "$(dirname "$0")/lib.sh"
e2e_begin

start_xterm "Target"; target=$XTERM_WINDOW
original_wm_name=$(property_bytes "$target" WM_NAME)
original_net_wm_name=$(property_bytes "$target" _NET_WM_NAME)

store_options() {
  mkdir -p "$(dirname "$SETTINGS_FILE")"
  printf '[Stampix]\nSpeed=100\nSkipCount=1\nSkipList1=NoSuchProgram\nLeftOver=1\n' >"$SETTINGS_FILE"
}

check_orderly_end() {
  local what=$1
  wait_stampix_exit 0
  [ "$(property_bytes "$target" WM_NAME)" = "$original_wm_name" ] ||
    e2e_fail "$what left WM_NAME as: $(property_bytes "$target" WM_NAME)"
  [ "$(property_bytes "$target" _NET_WM_NAME)" = "$original_net_wm_name" ] ||
    e2e_fail "$what left _NET_WM_NAME as: $(property_bytes "$target" _NET_WM_NAME)"
  settings_has '^Format=\$c - \$tt$' || e2e_fail "$what: no template saved"
  settings_has '^Speed=100$' || e2e_fail "$what: the speed not saved: $(cat "$SETTINGS_FILE")"
  settings_has '^SkipList1=NoSuchProgram$' || e2e_fail "$what: the skip list not saved"
  not_in_settings '^LeftOver=' || e2e_fail "$what: the options were not saved anew"
}

for signal in TERM INT HUP QUIT USR1 USR2 ALRM; do
  store_options
  start_stampix
  activate "$target"
  wait_until 15 "stamped before SIG$signal" is_stamped "$target" Target
  kill -s "$signal" "$STAMPIX_PID"
  check_orderly_end "SIG$signal"
  e2e_log "SIG$signal: an orderly end"
done

# SIGPIPE sent, then a real one: stderr a pipe whose reader has gone when
# a tray turns up and Stampix says so.
store_options
mkfifo "$E2E_DIR/stderr-pipe"
cat "$E2E_DIR/stderr-pipe" >"$E2E_DIR/stderr-read" &
reader=$!
e2e_track "$reader"
"$STAMPIX_BIN" 2>"$E2E_DIR/stderr-pipe" &
STAMPIX_PID=$!
e2e_track "$STAMPIX_PID"
activate "$target"
wait_until 15 "stamped with stderr a pipe" is_stamped "$target" Target
wait_until 10 "the no-tray line read" grep -q 'no system tray' "$E2E_DIR/stderr-read"
kill -s PIPE "$STAMPIX_PID"
kill "$reader"
wait "$reader" 2>/dev/null || true
start_trayer
wait_until 15 "the icon docked once the tray came" docked_icon
sleep 1
stampix_alive || e2e_fail "a write to a pipe without reader ended Stampix"
wait_until 15 "stamping goes on" is_stamped "$target" Target
kill -s TERM "$STAMPIX_PID"
check_orderly_end "SIGTERM after SIGPIPE"
e2e_log "ok"

#!/usr/bin/env bash
# A start the single-instance check refuses says why in a message box as well
# as on the error stream, then ends with 1 once the box is closed: for the
# name held by an object of another kind, and for a mutex this user may not
# open (as an instance started as administrator holds it).
# From nothing stored, so that a write of the refused start shows.
export STAMPIX_FIRST_RUN=1
source "$(dirname "$0")/common.sh"

name='Local\Quillon.Stampix'

for kind in event mutex-denied; do
  note "the name held as: $kind"
  wine "$E2E_HELPER" hold-name "$kind" "$name" </dev/null >"$work/hold.log" 2>&1 &
  holder=$!
  pids+=("$holder")
  wait_for 20 "the name held" grep -q held "$work/hold.log"

  wine "$STAMPIX_EXE" </dev/null >"$work/stampix.log" 2>&1 &
  stampix_pid=$!
  pids+=("$stampix_pid")
  wait_for 30 "the message box" helper message-box Stampix
  text=$(helper message-box Stampix)
  case "$kind" in
    event) expected="Stampix cannot start: another program holds the name*" ;;
    mutex-denied) expected="Stampix is already running as administrator.*" ;;
  esac
  # shellcheck disable=SC2053 # the expected text is a pattern
  [[ "$text" == $expected ]] || fail "the box says: $text"
  no_stampix_window || fail "the options window exists although the start was refused"
  tray_shows none || fail "a tray icon although the start was refused"
  stampix_running || fail "ended before the box was closed"

  helper message-box-ok Stampix
  code=0
  wait_stampix_exit || code=$?
  [ "$code" -eq 1 ] || fail "ended with $code, not 1"
  [ "$(grep -c 'cannot tell whether Stampix already runs' "$work/stampix.log")" -eq 1 ] ||
    fail "not told once on the error stream: $(cat "$work/stampix.log")"

  kill "$holder"
  wait_for 10 "the holder to end" not_alive "$holder"
done
[ -z "$(registry)" ] || fail "settings written by a refused start: $(registry)"

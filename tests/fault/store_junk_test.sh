#!/usr/bin/env bash
# Junk in the settings store at start-up, in several forms: the program
# starts, stamps with whatever template the junk amounts to, ends cleanly,
# and saves options that lie in their ranges.
source "$(dirname "$0")/../e2e/x11/lib.sh"
e2e_begin

start_xterm "Target"; target=$XTERM_WINDOW
start_xterm "Other"; other=$XTERM_WINDOW

random_bytes() { head -c 4096 /dev/urandom; }
out_of_range() {
  printf '[Stampix]\nFormat=$c [$tt]\nAMPM=TRUE\nSpeed=99999999\nRemoveCount=1000\n'
  for i in $(seq 1 150); do printf 'RemoveList%d=zz%d\n' "$i" "$i"; done
}
negative() { printf '[Stampix]\nSpeed=-5\nRemoveCount=-7\nAMPM=-1\n'; }
broken_text() { printf '[Stampix]\nFormat=$c \xff\xfe [$tt]\x00tail\nSpeed=1e9\nRemoveCount=\x01\x02\n[[\n=\n'; }
huge_template() { printf '[Stampix]\nFormat='; head -c 200000 /dev/zero | tr '\0' 'c' | sed 's/c/$c/g'; printf '\n'; }

title_matches() { title_of "$1" | grep -Eq -- "$2"; }
title_longer_than() { [ "$(title_of "$1" | wc -c)" -gt "$2" ]; }

saved_in_range() {
  local speed count ampm rules
  speed=$(sed -n 's/^Speed=//p' "$SETTINGS_FILE")
  count=$(sed -n 's/^RemoveCount=//p' "$SETTINGS_FILE")
  ampm=$(sed -n 's/^AMPM=//p' "$SETTINGS_FILE")
  rules=$(grep -c '^RemoveList[0-9]*=' "$SETTINGS_FILE" || true)
  [[ "$speed" =~ ^[0-9]+$ ]] && [ "$speed" -ge 1 ] && [ "$speed" -le 2000 ] || e2e_fail "saved Speed '$speed'"
  [[ "$count" =~ ^[0-9]+$ ]] && [ "$count" -le 100 ] || e2e_fail "saved RemoveCount '$count'"
  [ "$rules" -eq "$count" ] || e2e_fail "$rules rule keys for RemoveCount $count"
  [ "$ampm" = True ] || [ "$ampm" = False ] || e2e_fail "saved AMPM '$ampm'"
}

# name, writer, stamp check, saved check
run_case() {
  local name=$1 writer=$2
  shift 2
  e2e_log "case: $name"
  mkdir -p "$(dirname "$SETTINGS_FILE")"
  rm -rf "$SETTINGS_FILE"
  "$writer" >"$SETTINGS_FILE"
  : >"$E2E_DIR/stampix.log"
  start_stampix /noicon
  activate "$target"
  wait_until 20 "$name: the target stamped" "$@"
  kill -TERM "$STAMPIX_PID"
  wait_stampix_exit 0
  title_is "$target" "Target" || e2e_fail "$name: title not restored"
  saved_in_range
  activate "$other"
}

run_case random random_bytes is_stamped "$target" Target
run_case out-of-range out_of_range title_matches "$target" "^Target \\[$TIME_RE (AM|PM)\\]\$"
[ "$(sed -n 's/^RemoveCount=//p' "$SETTINGS_FILE")" = 100 ] || e2e_fail "more than 100 rules kept"
[ "$(sed -n 's/^AMPM=//p' "$SETTINGS_FILE")" = True ] || e2e_fail "AMPM=TRUE not taken as on"
run_case negative negative is_stamped "$target" Target
run_case broken-text broken_text title_matches "$target" "^Target "
# The composer's bound: 65536 units of "Target" repeated.
run_case huge-template huge_template title_longer_than "$target" 65000
[ "$(title_of "$target" | wc -c)" -gt 1 ] || e2e_fail "no title"

# The store itself unreadable: a directory where the file should be. The
# start is a first run, said so once; the end leaves the directory alone.
e2e_log "case: directory"
rm -rf "$SETTINGS_FILE"
mkdir -p "$SETTINGS_FILE"
: >"$E2E_DIR/stampix.log"
start_stampix /noicon
activate "$target"
wait_until 20 "directory: the target stamped" is_stamped "$target" Target
kill -TERM "$STAMPIX_PID"
wait_stampix_exit 0
[ -d "$SETTINGS_FILE" ] || e2e_fail "the directory was replaced"
[ "$(grep -c 'settings' "$E2E_DIR/stampix.log")" -eq 1 ] || e2e_fail "not exactly one line about the settings"
grep -q "cannot read the settings file $SETTINGS_FILE (not a regular file)" "$E2E_DIR/stampix.log" ||
  e2e_fail "the unreadable store was not named"
title_is "$target" "Target" || e2e_fail "directory: title not restored"
e2e_log "ok"

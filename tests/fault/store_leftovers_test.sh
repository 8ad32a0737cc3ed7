#!/usr/bin/env bash
# Killed at any moment of its shut-down save, again and again: the settings
# file is always one whole version, and whatever a killed save left beside
# it (temporaries, a lock file, also those of older versions) is gone after
# the next start.
source "$(dirname "$0")/../e2e/x11/lib.sh"
e2e_begin

start_xterm "Target"; target=$XTERM_WINDOW
dir=$(dirname "$SETTINGS_FILE")
mkdir -p "$dir"
printf '[Stampix]\nFormat=$c - $tt\nAMPM=False\nSpeed=250\nRemoveCount=0\n' >"$SETTINGS_FILE"

whole() {
  [ "$(sed -n 's/^RemoveCount=//p' "$SETTINGS_FILE")" = 0 ] && grep -q '^Speed=250$' "$SETTINGS_FILE" &&
    grep -q '^AMPM=False$' "$SETTINGS_FILE" && grep -q '^Format=\$c - \$tt$' "$SETTINGS_FILE"
}

for i in $(seq 1 40); do
  start_stampix /noicon
  wait_until 15 "run $i: started" test -e "$XDG_RUNTIME_DIR/stampix-$DISPLAY.0.lock"
  # The save runs right after the signal; the kill lands before, in or after it.
  kill -TERM "$STAMPIX_PID"
  sleep "0.00$((i % 10))"
  kill -KILL "$STAMPIX_PID" 2>/dev/null || true
  wait "$STAMPIX_PID" 2>/dev/null || true
  whole || e2e_fail "run $i: the settings file is not whole: $(cat "$SETTINGS_FILE")"
done

# Also what an older version (QSettings) left behind.
touch "$dir/Stampix.ini.AbC123" "$dir/Stampix.ini.XyZ789.lock" "$dir/Stampix.ini.lock"
: >"$E2E_DIR/stampix.log"
start_stampix /noicon
activate "$target"
# The killed runs left their stamp on the target, so a stamp alone does not
# tell that the new run got as far as its clean-up: wait for that itself.
leftovers() { find "$dir" -mindepth 1 ! -name Stampix.ini; }
no_leftovers() { [ -z "$(leftovers)" ]; }
within 15 no_leftovers || e2e_fail "left behind after the next start: $(leftovers)"
wait_until 15 "stamping" is_stamped "$target" Target
kill -TERM "$STAMPIX_PID"
wait_stampix_exit 0
whole || e2e_fail "the last save is not whole"
e2e_log "ok"

#!/usr/bin/env bash
# Killed while stamping (SIGKILL: no shut-down runs), the program leaves the
# stamp behind; the next start gives the window its own title back before
# it stamps anything, and removes the record it found. A record that is junk,
# or not private, is not acted upon.
source "$(dirname "$0")/../e2e/x11/lib.sh"
e2e_begin

record=$(caption_record_path)
record_private() { [ "$(stat -c '%a %u' "$record")" = "600 $(id -u)" ]; }

start_xterm "Report - Editor"; target=$XTERM_WINDOW
start_xterm "Other"; other=$XTERM_WINDOW

# What a start finds where the record should be: junk is removed, a file
# others could have written is not trusted and left alone.
head -c 300 /dev/urandom >"$E2E_DIR/junk"
cp "$E2E_DIR/junk" "$record"
chmod 600 "$record"
start_stampix /noicon
wait_until 15 "word of the junk record" grep -q "caption record $record was not a record; removed" "$E2E_DIR/stampix.log"
# The first tick comes right after the start and may already have recorded
# the window in front anew.
! cmp -s "$record" "$E2E_DIR/junk" || e2e_fail "the junk record was kept"
kill -TERM "$STAMPIX_PID"
wait_stampix_exit 0
echo planted >"$record"
chmod 644 "$record"
start_stampix /noicon
wait_until 15 "word of the untrusted record" grep -q "cannot read the caption record $record" "$E2E_DIR/stampix.log"
kill -TERM "$STAMPIX_PID"
wait_stampix_exit 0
rm -f "$record"
: >"$E2E_DIR/stampix.log"

start_stampix /noicon
activate "$target"
wait_until 15 "the target to be stamped" is_stamped "$target" "Report - Editor"
wait_until 5 "a private caption record" record_private

kill -KILL "$STAMPIX_PID"
wait "$STAMPIX_PID" 2>/dev/null || true
is_stamped "$target" "Report - Editor" || e2e_fail "the stamp did not outlive the killed process"

# The next start finds the other window in front, so nothing stamps the
# target again once its title is back.
activate "$other"
start_stampix /noicon
wait_until 15 "the target's own title back" title_is "$target" "Report - Editor"
wait_until 15 "the new run to stamp the window in front" is_stamped "$other" "Other"
grep -q 'gave 1 window(s) their own title back' "$E2E_DIR/stampix.log" || e2e_fail "no word of the mended title"
title_is "$target" "Report - Editor" || e2e_fail "the target was stamped again"

kill -TERM "$STAMPIX_PID"
wait_stampix_exit 0
title_is "$other" "Other" || e2e_fail "the orderly end did not restore the window in front"
[ ! -e "$record" ] || e2e_fail "the record outlived the orderly end"
e2e_log "ok"

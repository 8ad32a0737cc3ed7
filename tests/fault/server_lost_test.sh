#!/usr/bin/env bash
# The X server is killed under a program that is stamping with options of
# its own: it saves exactly those options, removes its caption record (the
# windows it named are gone), says why it ends, and exits with 1 rather
# than crashing.
source "$(dirname "$0")/../e2e/x11/lib.sh"
e2e_begin

record=$(caption_record_path)
mkdir -p "$(dirname "$SETTINGS_FILE")"
printf '[Stampix]\nFormat=[$t] $c\nAMPM=True\nSpeed=40\nRemoveCount=2\nRemoveList1=Report>>>Rpt\nRemoveList2=a>>>b\n' >"$SETTINGS_FILE"

title_matches() { title_of "$1" | grep -Eq -- "$2"; }
start_xterm "Report - Editor"; target=$XTERM_WINDOW
start_stampix
activate "$target"
wait_until 15 "stamping with the stored options" title_matches "$target" '^\[[0-9]{2}:[0-9]{2} (AM|PM)\] Rpt - Editor$'
wait_until 5 "the caption record" test -s "$record"

kill -KILL "$XVFB_PID"
wait_stampix_exit 1
grep -q 'X server went away' "$E2E_DIR/stampix.log" || e2e_fail "no word of the lost server"
grep -Eqi 'sanitizer|segmentation|abort|core dumped' "$E2E_DIR/stampix.log" && e2e_fail "the program crashed"

expected=$'Format=[$t] $c\nAMPM=True\nSpeed=40\nRemoveCount=2\nRemoveList1=Report>>>Rpt\nRemoveList2=a>>>b'
saved=$(grep -E '^(Format|AMPM|Speed|RemoveCount|RemoveList[0-9]+)=' "$SETTINGS_FILE" | sort)
[ "$saved" = "$(printf '%s\n' "$expected" | sort)" ] || e2e_fail "saved options differ: $saved"
[ ! -e "$record" ] || e2e_fail "the caption record outlived the server"
e2e_log "ok"

#!/usr/bin/env bash
# Killed while stamping, the program leaves the stamp and a volatile record
# of it in the registry; the next start gives the window its own caption
# back before it stamps anything, and its orderly end removes the record.
source "$(dirname "$0")/common.sh"

own="Report - Editor"
record_key='HKCU\Software\Quillon\Stampix\CaptionRecord'
record_present() { wine reg query "$record_key" /v Record </dev/null >/dev/null 2>&1; }
record_absent() { ! record_present; }

open_target a "$own"
start_stampix /noicon
wait_for 10 "a stamped" stamped_as a "$own"
wait_for 10 "the caption record" record_present

kill -KILL "$stampix_pid"
wait "$stampix_pid" 2>/dev/null || true
stampix_pid=""
stamped_as a "$own" || fail "the stamp did not outlive the killed process"

# Another window in front, so that nothing stamps a again once it is mended.
open_target b "Other"
start_stampix /noicon
wait_for 20 "a given its own caption back" caption_is a "$own"
wait_for 10 "b stamped by the new run" stamped_as b "Other"
caption_is a "$own" || fail "a was stamped again"
tr -d '\r' <"$work/stampix.log" | grep -q 'gave 1 window(s) their own title back' ||
  fail "no word of the mended caption: $(cat "$work/stampix.log")"

helper stampix-close
wait_stampix_exit || fail "Stampix ended with an error"
wait_for 10 "b given back its own caption" caption_is b "Other"
record_absent || fail "the record outlived the orderly end"
note "killed run mended"

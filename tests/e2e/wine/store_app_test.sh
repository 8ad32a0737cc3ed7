#!/usr/bin/env bash
# A Store app's frame (class ApplicationFrameWindow, from a process named
# ApplicationFrameHost.exe) is named by the app it hosts, the process of
# its Windows.UI.Core.CoreWindow child: with the hosted app on the skip list
# the frame is left alone, and with another app in the same frame it is
# stamped. Three copies of the helper play the frame host and the two apps.
source "$(dirname "$0")/common.sh"

cp "$E2E_HELPER" "$work/ApplicationFrameHost.exe"
cp "$E2E_HELPER" "$work/hosted_app.exe"
cp "$E2E_HELPER" "$work/other_app.exe"
set_registry Speed 100
set_registry SkipCount 1
set_registry SkipList1 HOSTED_APP.EXE
start_stampix

own="Plain window"
open_target a "$own"
wait_for 10 "a stamped" stamped_as a "$own"

frame="=ApplicationFrameWindow"
app="Calculator"
wine "$work/ApplicationFrameHost.exe" "$open_mode" "$frame" "$(hex "$app")" </dev/null \
  >"$work/frame.log" 2>&1 &
pids+=($!)
wait_for 20 "the frame in front" helper in-front "$frame"

no_app_in_frame() { ! helper has-child "$frame" Windows.UI.Core.CoreWindow; }

# app_in_frame EXE: the app's CoreWindow inside the frame; prints its PID.
app_in_frame() {
  wine "$work/$1" open-child "$frame" Windows.UI.Core.CoreWindow </dev/null >"$work/$1.log" 2>&1 &
  pids+=($!)
  app_pid=$!
  wait_for 20 "$1's CoreWindow in the frame" helper has-child "$frame" Windows.UI.Core.CoreWindow
}

app_in_frame hosted_app.exe
helper front a
wait_for 10 "a stamped" stamped_as a "$own"
wait_for 10 "the frame's own caption back" caption_is "$frame" "$app"
before=$(helper writes "$frame")
helper front "$frame"
wait_for 10 "a given back its caption with the frame in front" caption_is a "$own"
sleep 1.5
caption_is "$frame" "$app" || fail "the skipped app's frame written: $(caption "$frame")"
[ "$(helper writes "$frame")" = "$before" ] || fail "the skipped app's frame got caption writes"

# The same frame hosting another app: not skipped, so stamped.
kill "$app_pid"
wait_for 20 "the first app's CoreWindow gone" no_app_in_frame
app_in_frame other_app.exe
helper front a
wait_for 10 "a stamped" stamped_as a "$own"
helper front "$frame"
wait_for 10 "the other app's frame stamped" stamped_as "$frame" "$app"
note "skipped as hosted_app.exe, stamped as other_app.exe, never as ApplicationFrameHost.exe"

#!/usr/bin/env bash
# --log (Windows style /log here) makes stampix append one line per
# foreground change and stamp to %LOCALAPPDATA%\Stampix\stampix.log.
source "$(dirname "$0")/common.sh"

local_app_data=$(wine cmd /c echo '%LOCALAPPDATA%' 2>/dev/null | tr -d '\r')
log_file=$(winepath -u "$local_app_data\\Stampix\\stampix.log" 2>/dev/null)
[ -n "$log_file" ] || fail "no Unix path for $local_app_data"
rm -f "$log_file"
stamp='^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}\.[0-9]{3}Z'
has_line() { tr -d '\r' <"$log_file" 2>/dev/null | grep -Eq -- "$stamp $1\$"; }

start_stampix /log
open_target a "Alpha"
wait_for 10 "a stamped" stamped_as a "Alpha"
wait_for 10 "the foreground change in the log" has_line 'foreground 0x[0-9a-f]+ "Alpha"'
wait_for 10 "the stamp in the log" \
  has_line 'stamp 0x[0-9a-f]+ "Alpha" -> "Alpha - [0-9]{2}:[0-9]{2}:[0-9]{2}"'
note "logged to $local_app_data\\Stampix\\stampix.log"

#!/usr/bin/env bash
# STAMPIX_LOG=debug, and --log, make stampix write one line per foreground
# change, stamp, restore and tray host to stderr; without either it writes
# none.
source "$(dirname "$0")/lib.sh"
e2e_begin

start_xterm "Alpha"; alpha=$XTERM_WINDOW
start_xterm "Beta"; beta=$XTERM_WINDOW
a=$(printf '0x%x' "$alpha")
b=$(printf '0x%x' "$beta")
log=$E2E_DIR/stampix.log
stamp='^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}\.[0-9]{3}Z'
has_line() { grep -Eq -- "$stamp $1\$" "$log"; }

# Without the switch: stamped, not logged.
activate "$alpha"
start_stampix
wait_until 15 "Alpha stamped" is_stamped "$alpha" Alpha
kill -TERM "$STAMPIX_PID"
wait_stampix_exit 0
if grep -Eq "$stamp " "$log"; then e2e_fail "logged without being asked: $(cat "$log")"; fi

start_trayer
STAMPIX_LOG=debug start_stampix
wait_until 15 "the tray host logged" has_line 'tray-host 0x0 "XEmbed"'
wait_until 15 "the foreground change logged" has_line "foreground $a \"Alpha\""
wait_until 15 "Alpha's stamp logged" has_line "stamp $a \"Alpha\" -> \"Alpha - $TIME_RE\""
activate "$beta"
wait_until 15 "Alpha's restore logged" has_line "restore $a \"Alpha - $TIME_RE\" -> \"Alpha\""
wait_until 15 "Beta in front logged" has_line "foreground $b \"Beta\""
wait_until 15 "Beta's stamp logged" has_line "stamp $b \"Beta\" -> \"Beta - $TIME_RE\""
title_is "$alpha" "Alpha" || e2e_fail "Alpha not given back: $(title_of "$alpha")"
kill -TERM "$STAMPIX_PID"
wait_stampix_exit 0

: >"$log"
activate "$alpha"
start_stampix --log
wait_until 15 "--log: Alpha's stamp logged" has_line "stamp $a \"Alpha\" -> \"Alpha - $TIME_RE\""
e2e_log "ok"

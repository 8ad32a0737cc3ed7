#!/usr/bin/env bash
# A settings file full of junk: the program starts with the defaults, stamps,
# and its orderly end replaces the junk with its own settings.
source "$(dirname "$0")/lib.sh"
e2e_begin

mkdir -p "$(dirname "$SETTINGS_FILE")"
head -c 4096 /dev/urandom >"$SETTINGS_FILE"
printf '\n[Stampix\nSpeed=abc\n[[[\n=\nRemoveCount=zz\n\x01\x02' >>"$SETTINGS_FILE"

start_xterm "Target"; target=$XTERM_WINDOW
start_stampix /noicon
activate "$target"
wait_until 15 "stamping with the default template" is_stamped "$target" Target
kill -TERM "$STAMPIX_PID"
wait_stampix_exit 0
settings_has '^Format=\$c - \$tt$' || e2e_fail "the junk was not replaced"
e2e_log "ok"

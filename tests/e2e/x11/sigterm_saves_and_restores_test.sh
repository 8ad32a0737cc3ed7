#!/usr/bin/env bash
# SIGTERM, SIGINT and SIGHUP end the program in order: the target gets its
# caption back and the settings file is written; the exit code is 0.
source "$(dirname "$0")/lib.sh"
e2e_begin

start_xterm "Target"; target=$XTERM_WINDOW
for signal in TERM INT HUP; do
  rm -f "$SETTINGS_FILE"
  start_stampix
  activate "$target"
  wait_until 15 "stamped before SIG$signal" is_stamped "$target" Target
  kill -s "$signal" "$STAMPIX_PID"
  wait_stampix_exit 0
  title_is "$target" "Target" || e2e_fail "SIG$signal left the caption as: $(title_of "$target")"
  settings_has '^\[Stampix\]' || e2e_fail "SIG$signal: no settings written"
  settings_has '^Format=\$c - \$tt$' || e2e_fail "SIG$signal: no template saved"
  settings_has '^Speed=250$' || e2e_fail "SIG$signal: no speed saved"
done
e2e_log "ok"

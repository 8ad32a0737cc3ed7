#!/usr/bin/env bash
# A program that renames its window while it is stamped: the new caption is
# taken as its own, stamped, and given back when focus moves.
source "$(dirname "$0")/lib.sh"
e2e_begin

mkfifo "$E2E_DIR/rename"
# xterm takes the OSC 2 sequence as its new title (both title properties).
start_xterm "Before" "read line <'$E2E_DIR/rename'; printf '\\033]2;After rename\\007'; sleep 600"
target=$XTERM_WINDOW
start_xterm "Other"; other=$XTERM_WINDOW

start_stampix
activate "$target"
wait_until 15 "target stamped" is_stamped "$target" Before

echo go >"$E2E_DIR/rename"
wait_until 10 "the renamed window stamped" is_stamped "$target" "After rename"

activate "$other"
wait_until 10 "the new own caption back" title_is "$target" "After rename"
e2e_log "ok"

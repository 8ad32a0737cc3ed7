#!/usr/bin/env bash
# The caption record where others can reach, and under another spelling of
# the display. In a shared sticky runtime folder where another user made the
# record's names first (links to a file of ours), Stampix follows none of
# them: it keeps the record in a private folder of its own there. A run
# started with DISPLAY=:N.0 and killed is mended by one started with
# DISPLAY=unix:N. Needs root to act as another user.
source "$(dirname "$0")/../e2e/x11/lib.sh"

e2e_needs_root "acting as another user"
e2e_begin

start_xterm "Report - Editor"; target=$XTERM_WINDOW
start_xterm "Other"; other=$XTERM_WINDOW
activate "$target"

# Outside our private test folder, which the other user could not enter.
shared=$(mktemp -d "${TMPDIR:-/tmp}/stampix-shared.XXXXXX")
trap 'e2e_cleanup; rm -rf "$shared"' EXIT
chmod 1777 "$shared"
victim="$E2E_DIR/victim"
echo "not a record" >"$victim"
name="stampix-captions-_${DISPLAY#:}"
for planted in "$name" "$name.new"; do
  setpriv --reuid 65534 --regid 65534 --clear-groups ln -s "$victim" "$shared/$planted"
done
export XDG_RUNTIME_DIR="$shared"
display=$DISPLAY
own_record="$shared/stampix-$(id -u)/$name"
record_private() { [ "$(stat -c '%a %u %F' "$own_record")" = "600 $(id -u) regular file" ]; }

DISPLAY="$display.0" start_stampix /noicon
wait_until 15 "the target to be stamped" is_stamped "$target" "Report - Editor"
wait_until 5 "a private record in a folder of our own" record_private
[ "$(cat "$victim")" = "not a record" ] || e2e_fail "a planted link was followed"
{ [ -L "$shared/$name" ] && [ -L "$shared/$name.new" ]; } || e2e_fail "a planted link was replaced"

kill -KILL "$STAMPIX_PID"
wait "$STAMPIX_PID" 2>/dev/null || true
is_stamped "$target" "Report - Editor" || e2e_fail "the stamp did not outlive the killed process"
activate "$other"
DISPLAY="unix$display" start_stampix /noicon
wait_until 15 "the target's own title back" title_is "$target" "Report - Editor"
grep -q 'gave 1 window(s) their own title back' "$E2E_DIR/stampix.log" || e2e_fail "no word of the mended title"
kill -TERM "$STAMPIX_PID"
wait_stampix_exit 0
[ ! -e "$own_record" ] || e2e_fail "the record outlived the orderly end"
[ "$(cat "$victim")" = "not a record" ] || e2e_fail "a planted link was followed"
e2e_log "ok"

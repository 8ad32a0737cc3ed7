#!/usr/bin/env bash
# The single-instance lock where other users can reach. A lock file another
# user made in our place means Stampix cannot tell whether it is alone: it
# says so once, stamps nothing, writes no settings and ends with 1. A shared
# runtime directory where another user holds the lock file does not stop
# it: it locks in a private folder of its own there, and a second launch
# still finds it (one stamp, not two). Needs root to act as another user.
source "$(dirname "$0")/../e2e/x11/lib.sh"

e2e_needs_root "acting as another user"
e2e_begin

start_xterm "Target"; target=$XTERM_WINDOW
start_xterm "Other"; other=$XTERM_WINDOW
activate "$target"

e2e_log "case: the lock file belongs to someone else"
echo theirs >"$XDG_RUNTIME_DIR/stampix-$DISPLAY.0.lock"
chown 65534:65534 "$XDG_RUNTIME_DIR/stampix-$DISPLAY.0.lock"
start_stampix /noicon
wait_stampix_exit 1
[ "$(grep -c 'cannot tell whether Stampix already runs' "$E2E_DIR/stampix.log")" -eq 1 ] ||
  e2e_fail "not told once why it did not start"
title_is "$target" "Target" || e2e_fail "stamped although it could not tell"
[ ! -e "$SETTINGS_FILE" ] || e2e_fail "wrote settings although it did not start"
rm -f "$XDG_RUNTIME_DIR/stampix-$DISPLAY.0.lock"

e2e_log "case: a shared runtime directory, its lock file held by another user"
# Outside our private test folder, which the other user could not enter.
shared=$(mktemp -d "${TMPDIR:-/tmp}/stampix-shared.XXXXXX")
trap 'e2e_cleanup; rm -rf "$shared"' EXIT
chmod 1777 "$shared"
export XDG_RUNTIME_DIR="$shared"
# One process (bash, then sleep in its place) holds it, so its PID stops it.
setpriv --reuid 65534 --regid 65534 --clear-groups \
  bash -c 'exec 9>>"$1" && flock 9 && exec sleep 600' _ "$shared/stampix-$DISPLAY.0.lock" >/dev/null 2>&1 &
e2e_track $!
wait_until 10 "the other user's lock" test -e "$shared/stampix-$DISPLAY.0.lock"
: >"$E2E_DIR/stampix.log"
start_stampix /noicon
first=$STAMPIX_PID
wait_until 15 "stamping despite the other user's lock" is_stamped "$target" Target
[ "$(stat -c '%a %u' "$shared/stampix-0")" = "700 0" ] || e2e_fail "the lock's folder is not private"

start_stampix /noicon
wait_stampix_exit 0
STAMPIX_PID=$first
wait_until 15 "the second launch's show request answered" options_window_visible
activate "$target"
wait_until 15 "stamping again" is_stamped "$target" Target
# A second stamper would show as "Target - hh:mm:ss - hh:mm:ss" within a tick or two.
for _ in $(seq 20); do
  is_stamped "$target" Target || e2e_fail "not stamped exactly once: $(title_of "$target")"
  sleep 0.1
done
kill -TERM "$STAMPIX_PID"
wait_stampix_exit 0
title_is "$target" "Target" || e2e_fail "title not given back"
activate "$other"
e2e_log "ok"

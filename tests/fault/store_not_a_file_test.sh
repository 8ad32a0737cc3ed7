#!/usr/bin/env bash
# The settings file is something that cannot be read as one: a FIFO, a link
# to /dev/zero, a file of many megabytes, or unreadable. Stampix starts at
# once with the default options, says so in one line, ends on SIGTERM, and
# leaves the thing as it was (no defaults saved over it). Stored options are
# read in place: a missing TMPDIR changes nothing. A link to a file not yet
# there is followed: the save creates the file, the link stays, and the next
# start has the options.
source "$(dirname "$0")/../e2e/x11/lib.sh"
e2e_begin

start_xterm "Target"; target=$XTERM_WINDOW
start_xterm "Other"; other=$XTERM_WINDOW
dir=$(dirname "$SETTINGS_FILE")
mkdir -p "$dir"

fifo() { mkfifo "$SETTINGS_FILE"; }
zero() { ln -s /dev/zero "$SETTINGS_FILE"; }
huge() { printf '[Stampix]\nFormat=$c [$tt]\n' >"$SETTINGS_FILE"; truncate -s 64M "$SETTINGS_FILE"; }
# Root reads any file: the unreadable case needs another user.
unreadable() { printf '[Stampix]\nFormat=$c [$tt]\n' >"$SETTINGS_FILE"; chmod 000 "$SETTINGS_FILE"; }

fingerprint() { stat -c '%F %s %i %a' "$SETTINGS_FILE"; [ -f "$SETTINGS_FILE" ] && sha256sum <"$SETTINGS_FILE" || true; }

run_case() {
  local name=$1 make=$2 why=$3
  e2e_log "case: $name"
  rm -rf "$SETTINGS_FILE"
  "$make"
  local before
  before=$(fingerprint)
  : >"$E2E_DIR/stampix.log"
  start_stampix /noicon
  activate "$target"
  wait_until 15 "$name: stamping with the defaults" is_stamped "$target" Target
  kill -TERM "$STAMPIX_PID"
  wait_stampix_exit 0
  title_is "$target" "Target" || e2e_fail "$name: title not restored"
  [ "$(fingerprint)" = "$before" ] || e2e_fail "$name: the settings file was changed"
  [ "$(grep -c 'settings' "$E2E_DIR/stampix.log")" -eq 1 ] || e2e_fail "$name: not one line about the settings"
  grep -q "cannot read the settings file $SETTINGS_FILE ($why)" "$E2E_DIR/stampix.log" ||
    e2e_fail "$name: the reason was not told"
  [ -z "$(find "$dir" -mindepth 1 ! -name Stampix.ini)" ] || e2e_fail "$name: left behind: $(ls -A "$dir")"
  activate "$other"
}

run_case fifo fifo "not a regular file"
run_case "link to /dev/zero" zero "not a regular file"
run_case huge huge "larger than 4 MiB"
if [ "$(id -u)" -ne 0 ]; then run_case unreadable unreadable "Permission denied"; fi

e2e_log "case: no TMPDIR"
rm -rf "$SETTINGS_FILE"
printf '[Stampix]\nFormat=$c [$tt]\nSpeed=100\nAMPM=False\nRemoveCount=0\n' >"$SETTINGS_FILE"
: >"$E2E_DIR/stampix.log"
TMPDIR="$E2E_DIR/no-such-dir" start_stampix /noicon
activate "$target"
wait_until 15 "the stored template in force" bash -c "xdotool getwindowname $target | grep -Eqx 'Target \\[$TIME_RE\\]'"
kill -TERM "$STAMPIX_PID"
wait_stampix_exit 0
settings_has 'Format=$c \[$tt\]' || e2e_fail "the stored options were replaced: $(cat "$SETTINGS_FILE")"
activate "$other"

e2e_log "case: a link to a file not there yet"
rm -rf "$SETTINGS_FILE"
mkdir -p "$E2E_DIR/dotfiles"
ln -s "$E2E_DIR/dotfiles/Stampix.ini" "$SETTINGS_FILE"
: >"$E2E_DIR/stampix.log"
start_stampix /noicon
activate "$target"
wait_until 15 "stamping with the defaults" is_stamped "$target" Target
kill -TERM "$STAMPIX_PID"
wait_stampix_exit 0
[ -L "$SETTINGS_FILE" ] || e2e_fail "the link was replaced"
grep -q '^Format=\$c - \$tt$' "$E2E_DIR/dotfiles/Stampix.ini" || e2e_fail "the save did not reach the link's target"
sed -i 's/^Format=.*/Format=$c <$tt>/' "$E2E_DIR/dotfiles/Stampix.ini"
start_stampix /noicon
activate "$target"
wait_until 15 "the options through the link" bash -c "xdotool getwindowname $target | grep -Eqx 'Target <$TIME_RE>'"
kill -TERM "$STAMPIX_PID"
wait_stampix_exit 0
[ ! -s "$E2E_DIR/stampix.log" ] || e2e_fail "unexpected output: $(cat "$E2E_DIR/stampix.log")"
e2e_log "ok"

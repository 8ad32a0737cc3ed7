#!/usr/bin/env bash
# Start at login for a binary in awkward folders. A path with spaces, a
# percent sign, quotes and a dollar sign is written into the entry so that
# GLib's own launcher (gio launch, as a GNOME or XFCE session starts it)
# runs that very binary. A path with a line break cannot be named in an
# entry: the choice is refused with a word on stderr and a desktop notice, no
# entry is written and the menu does not show it checked. An entry that is
# a link stays one; the file it leads to is written.
source "$(dirname "$0")/lib.sh"
e2e_own_session_bus "$@"
command -v gio >/dev/null || e2e_fail "missing tool: gio (libglib2.0-bin)"
e2e_begin
start_xfce_panel
start_xterm "Target"; target=$XTERM_WINDOW
entry="$XDG_CONFIG_HOME/autostart/stampix.desktop"
login_check() { sni menu | awk -F'\t' '$2 == "Start at _login" { print $3 }'; }
login_check_is() { [ "$(login_check)" = "$1" ]; }

# start_copy FOLDER: Stampix started from a copy of the binary in FOLDER.
start_copy() {
  mkdir -p "$1"
  cp "$STAMPIX_BIN" "$1/stampix"
  "$1/stampix" >>"$E2E_DIR/stampix.log" 2>&1 &
  STAMPIX_PID=$!
  e2e_track "$STAMPIX_PID"
  wait_until 15 "the item registered with the panel's watcher" sni_registered
}

e2e_log "case: spaces, a percent sign, quotes and a dollar sign"
odd="$E2E_DIR/My Tools 100% \"new\" \$HOME"
start_copy "$odd"
sni click "Start at _login"
wait_until 10 "the autostart entry" test -f "$entry"
wait_until 10 "the entry checked" login_check_is 1
sni click E_xit
wait_stampix_exit 0
gio launch "$entry" >>"$E2E_DIR/stampix.log" 2>&1 &
e2e_track $!
# The process whose binary is the copy in the odd folder.
launched() {
  local pid
  for pid in $(pgrep -x stampix); do
    [ "$(readlink "/proc/$pid/exe")" = "$odd/stampix" ] && echo "$pid" && return 0
  done
  return 1
}
wait_until 15 "a Stampix started by gio" launched
STAMPIX_PID=$(launched)
wait_until 15 "its item registered" sni_registered
activate "$target"
wait_until 15 "the launched Stampix stamping" is_stamped "$target" Target
sni click "Start at _login"
wait_until 10 "the entry removed" not test -e "$entry"
sni click E_xit
# Not a child of this shell: gio started it.
wait_until 20 "the launched Stampix to end" not_alive "$STAMPIX_PID"

e2e_log "case: a line break in the path"
start_copy "$E2E_DIR/new"$'\n'"line"
sni click "Start at _login"
wait_until 10 "word of the refused entry" grep -q 'cannot start at login' "$E2E_DIR/stampix.log"
refused_notice() { grep -q '"summary": "Stampix could not change whether it starts at login."' "$NOTICES_FILE"; }
wait_until 10 "the refusal notified" refused_notice
grep -q 'cannot stand in an autostart entry' "$NOTICES_FILE" ||
  e2e_fail "the notice does not say why: $(cat "$NOTICES_FILE")"
[ ! -e "$entry" ] || e2e_fail "an entry was written: $(cat "$entry")"
login_check_is 0 || e2e_fail "checked although refused: $(sni menu)"
sni click E_xit
wait_stampix_exit 0

e2e_log "case: the entry is a link into a dotfiles folder"
mkdir -p "$XDG_CONFIG_HOME/autostart" "$E2E_DIR/dotfiles"
ln -s "$E2E_DIR/dotfiles/stampix.desktop" "$entry"
start_copy "$E2E_DIR/plain"
sni click "Start at _login"
wait_until 10 "the linked file written" test -f "$E2E_DIR/dotfiles/stampix.desktop"
[ -L "$entry" ] || e2e_fail "the link was replaced by a file"
wait_until 10 "the entry checked" login_check_is 1
grep -qx "Exec=$E2E_DIR/plain/stampix" "$E2E_DIR/dotfiles/stampix.desktop" ||
  e2e_fail "Exec: $(cat "$E2E_DIR/dotfiles/stampix.desktop")"
sni click E_xit
wait_stampix_exit 0
e2e_log "ok"

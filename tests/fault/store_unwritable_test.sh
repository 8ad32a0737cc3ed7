#!/usr/bin/env bash
# The settings directory turns read-only, or its disk fills up, while the
# program runs. At the end the save fails: the previous settings file stays
# byte for byte, no temporary file is left, exactly one line on stderr says
# the save failed, and the rest of the shut-down (the restore) still runs.
# Needs root for a small tmpfs of its own; skips otherwise.
source "$(dirname "$0")/../e2e/x11/lib.sh"

e2e_needs_root "mounting a small tmpfs"

MOUNTS=()
unmount_all() {
  local m
  for m in "${MOUNTS[@]}"; do umount "$m" 2>/dev/null || umount -l "$m" 2>/dev/null || true; done
}
e2e_begin
trap 'unmount_all; e2e_cleanup' EXIT

start_xterm "Target"; target=$XTERM_WINDOW
start_xterm "Other"; other=$XTERM_WINDOW

run_case() {
  local name=$1 break_store=$2
  e2e_log "case: $name"
  export XDG_CONFIG_HOME="$E2E_DIR/config-$name"
  local dir="$XDG_CONFIG_HOME/Quillon"
  SETTINGS_FILE="$dir/Stampix.ini"
  mkdir -p "$dir"
  if ! mount -t tmpfs -o size=64k,mode=0700 tmpfs "$dir" 2>"$E2E_DIR/mount.log"; then
    echo "SKIP: cannot mount a tmpfs here: $(cat "$E2E_DIR/mount.log")"
    exit 77
  fi
  MOUNTS+=("$dir")
  # A save would drop the unknown key and rewrite the rest in its own form.
  printf '[Stampix]\nFormat=$c [$tt]\nSpeed=100\nAMPM=False\nRemoveCount=0\nUnknown=kept\n' >"$SETTINGS_FILE"
  local before
  before=$(sha256sum <"$SETTINGS_FILE")

  : >"$E2E_DIR/stampix.log"
  start_stampix /noicon
  activate "$target"
  wait_until 15 "stamping with the stored template" title_matches "$target" "^Target \\[$TIME_RE\\]\$"
  "$break_store" "$dir"
  kill -TERM "$STAMPIX_PID"
  wait_stampix_exit 0

  [ "$(sha256sum <"$SETTINGS_FILE")" = "$before" ] || e2e_fail "$name: the previous settings file changed"
  local stray
  stray=$(find "$dir" -mindepth 1 ! -name Stampix.ini ! -name filler)
  [ -z "$stray" ] || e2e_fail "$name: left behind: $stray"
  [ "$(grep -c 'save' "$E2E_DIR/stampix.log")" -eq 1 ] || e2e_fail "$name: not exactly one line about the save"
  grep -q "could not save the settings to $SETTINGS_FILE" "$E2E_DIR/stampix.log" ||
    e2e_fail "$name: the failure was not reported"
  title_is "$target" "Target" || e2e_fail "$name: the shut-down did not restore the title"
  activate "$other"
}

title_matches() { title_of "$1" | grep -Eq -- "$2"; }
read_only() { mount -o remount,ro "$1"; }
# Fills every block; the settings file itself keeps its own.
disk_full() { dd if=/dev/zero of="$1/filler" bs=4k count=64 2>/dev/null || true; }

run_case read-only read_only
run_case disk-full disk_full
e2e_log "ok"

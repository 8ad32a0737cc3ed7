#!/usr/bin/env bash
# A program that renames its window about 1000 times a second for a while
# (STAMPIX_STORM_SECONDS, 10 by default): the caption record is rewritten a
# few times a second at most, not on every rename, and never synced on the
# runtime folder in memory. Prints the record writes, syncs and Stampix's
# CPU share. The last name is still recorded: a kill after the storm is
# mended to it.
source "$(dirname "$0")/../e2e/x11/lib.sh"
: "${STAMPIX_RENAME_FLOOD:?STAMPIX_RENAME_FLOOD must name the rename_flood program}"
command -v strace >/dev/null || e2e_fail "missing tool: strace"
seconds=${STAMPIX_STORM_SECONDS:-10}
e2e_begin

# $XDG_RUNTIME_DIR is a tmpfs on a desktop; so it is here.
if [ "$(stat -f -c %T /dev/shm 2>/dev/null)" = tmpfs ]; then
  XDG_RUNTIME_DIR=$(mktemp -d /dev/shm/stampix-storm.XXXXXX)
  export XDG_RUNTIME_DIR
  trap 'e2e_cleanup; rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi

start_xterm "Storm - Editor"; target=$XTERM_WINDOW
start_xterm "Other"; other=$XTERM_WINDOW
activate "$target"

# Only the calls that write the record are stopped for strace.
strace -f --seccomp-bpf -qq -c -e trace=fsync,fdatasync,rename,renameat,renameat2 \
  -o "$E2E_DIR/strace.txt" "$STAMPIX_BIN" /noicon >>"$E2E_DIR/stampix.log" 2>&1 &
tracer=$!
e2e_track "$tracer"
wait_until 15 "stampix under strace" pgrep -P "$tracer"
STAMPIX_PID=$(pgrep -P "$tracer")
wait_until 15 "the target to be stamped" is_stamped "$target" "Storm - Editor"

renames=$((seconds * 1000))
schedstat() { cat /proc/"$1"/task/*/schedstat | awk '{ns += $1} END {printf "%.0f\n", ns}'; }
start_ns=$(schedstat "$STAMPIX_PID")
start=$(date +%s.%N)
"$STAMPIX_RENAME_FLOOD" 1000 "$target" "$seconds" >/dev/null
end=$(date +%s.%N)
used_ns=$(($(schedstat "$STAMPIX_PID") - start_ns))
wait_until 10 "the last name stamped" is_stamped "$target" "Frame $renames - Editor"
# The last name waits at most the spacing to be written.
sleep 1

kill -KILL "$STAMPIX_PID"
wait "$tracer" 2>/dev/null || true
calls() { awk -v name="$1" '$NF == name {print $4; found=1} END {if (!found) print 0}' "$E2E_DIR/strace.txt"; }
record_writes=$(($(calls rename) + $(calls renameat) + $(calls renameat2)))
syncs=$(($(calls fsync) + $(calls fdatasync)))
awk -v renames="$renames" -v writes="$record_writes" -v syncs="$syncs" -v ns="$used_ns" \
  -v start="$start" -v end="$end" -v fs="$(stat -f -c %T "$XDG_RUNTIME_DIR")" 'BEGIN {
    wall = end - start
    printf "== %d renames in %.1f s (%.0f/s): %d record writes (%.1f/s), %d fsyncs on %s, stampix CPU %.1f%% of one core\n",
      renames, wall, renames / wall, writes, writes / wall, syncs, fs, 100 * ns / 1e9 / wall }' >&2

is_stamped "$target" "Frame $renames - Editor" || e2e_fail "the kill took the stamp with it"
activate "$other"
start_stampix /noicon
wait_until 15 "the last name back" title_is "$target" "Frame $renames - Editor"
kill -TERM "$STAMPIX_PID"
wait_stampix_exit 0
e2e_log "ok"

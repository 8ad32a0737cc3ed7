# shellcheck shell=bash
# Process and wait helpers for every script and test that starts processes
# of its own (a private desktop, Stampix, Wine). Source it; it sets no shell
# options.
#
#   pids+=("$!")              remember a started process
#   stop_started [FOLDER]     end them, last started first, each waited for
#                             (Stampix gives the captions back while the X
#                             server still runs), then remove FOLDER
#   within SECONDS COMMAND... poll COMMAND (its output dropped) until it
#                             succeeds; status 1 once SECONDS have passed
#   poll SECONDS WHAT COMMAND...  the same, but a timeout ends the script
#                             through poll_gave_up WHAT SECONDS, which a
#                             caller may define anew
pids=()

# A process given this long after SIGTERM is killed outright: a Wine child
# stuck in its message loop, or fluxbox 1.3.5 deadlocked in its own SIGTERM
# handler, would otherwise hold the script forever.
STOP_GRACE_SECONDS=${STOP_GRACE_SECONDS:-10}

# Gone, or a zombie that only waits to be reaped.
not_alive() {
  local state
  state=$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null) || return 0
  [ "${state:0:1}" = Z ]
}

stop_started() {
  local i pid
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    pid=${pids[i]}
    kill "$pid" 2>/dev/null || true
    within "$STOP_GRACE_SECONDS" not_alive "$pid" || kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  pids=()
  [ -z "${1:-}" ] || rm -rf "$1"
}

within() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@" >/dev/null 2>&1; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

poll_gave_up() {
  echo "$(basename "$0"): gave up waiting for $1 after $2 s" >&2
  exit 1
}

poll() {
  local seconds=$1 what=$2
  shift 2
  within "$seconds" "$@" || poll_gave_up "$what" "$seconds"
}

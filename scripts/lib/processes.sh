# Shared by the scripts that start a private desktop: the processes they
# start go into `pids`, and `stop_started` ends them, last started first,
# each waited for (Stampix gives the captions back while the X server still
# runs), then removes the work folder `dir`.
pids=()

stop_started() {
  local i
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null || true
    wait "${pids[i]}" 2>/dev/null || true
  done
  [ -z "${dir:-}" ] || rm -rf "$dir"
}

# poll SECONDS WHAT COMMAND...: waits until COMMAND succeeds, or gives up.
poll() {
  local deadline=$((SECONDS + $1)) what=$2
  shift 2
  until "$@" >/dev/null 2>&1; do
    if [ "$SECONDS" -ge "$deadline" ]; then
      echo "$(basename "$0"): gave up waiting for $what" >&2
      exit 1
    fi
    sleep 0.05
  done
}

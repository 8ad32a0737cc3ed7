#!/usr/bin/env bash
# Soak: a 1 ms tick while windows are created, retitled by their programs,
# focused and destroyed at a high rate for STAMPIX_SOAK_SECONDS (default
# 600). The program must not crash, its resident memory must stay flat, no
# rename may be lost to a stamp write, and after the final SIGTERM every
# surviving window shows its own title.
source "$(dirname "$0")/../e2e/x11/lib.sh"
e2e_begin

duration=${STAMPIX_SOAK_SECONDS:-600}
[[ "$duration" =~ ^[0-9]+$ ]] && [ "$duration" -ge 10 ] || e2e_fail "STAMPIX_SOAK_SECONDS must be a whole number >= 10"
max_windows=8
# Windows must outlive the soak: the default xterm command ends after 600 s.
keep_open="sleep $((duration + 600))"

# Interval 1 ms: Speed 1 puts the slider at its left end.
mkdir -p "$(dirname "$SETTINGS_FILE")"
printf '[Stampix]\nFormat=$c - $tt\nSpeed=1\nRemoveCount=0\n' >"$SETTINGS_FILE"

declare -A TITLE=() XPID=() HISTORY=()
WINDOWS=()
events=0
serial=0

rss_kb() { sed -n 's/^VmRSS:[[:space:]]*\([0-9]*\) kB/\1/p' "/proc/$STAMPIX_PID/status"; }
pick() { echo "${WINDOWS[RANDOM % ${#WINDOWS[@]}]}"; }

create() {
  serial=$((serial + 1))
  start_xterm "win$serial" "$keep_open"
  WINDOWS+=("$XTERM_WINDOW")
  TITLE[$XTERM_WINDOW]="win$serial"
  HISTORY[$XTERM_WINDOW]="win$serial"
  XPID[$XTERM_WINDOW]=$XTERM_PID
}
destroy() {
  local w=$1 kept=() x
  kill "${XPID[$w]}" 2>/dev/null || true
  wait "${XPID[$w]}" 2>/dev/null || true
  for x in "${WINDOWS[@]}"; do [ "$x" = "$w" ] || kept+=("$x"); done
  WINDOWS=("${kept[@]}")
  unset "TITLE[$w]" "XPID[$w]" "HISTORY[$w]"
}
# A rename is lost when a stamp write went over it: by the window's next
# rename it shows neither that title nor a stamp of it.
renames=0
renames_lost=0
check_kept() {
  local w=$1 shown
  shown=$(title_of "$w" 2>/dev/null) || return 0
  [ "$shown" = "${TITLE[$w]}" ] && return 0
  printf '%s' "$shown" | grep -Eqx -- "$(regex_quote "${TITLE[$w]}") - $TIME_RE" && return 0
  renames_lost=$((renames_lost + 1))
  e2e_log "rename lost: window $w shows '$shown', its own title is '${TITLE[$w]}'"
}
retitle() {
  local w=$1 title="$2"
  check_kept "$w"
  xdotool set_window --name "$title" "$w" 2>/dev/null || e2e_fail "cannot retitle $w"
  TITLE[$w]=$title
  HISTORY[$w]+=$'\n'$title
  renames=$((renames + 1))
}

start_xterm "anchor" "$keep_open"; anchor=$XTERM_WINDOW
for _ in 1 2 3; do create; done
start_stampix /noicon
activate "${WINDOWS[0]}"
wait_until 15 "stamping at a 1 ms tick" is_stamped "${WINDOWS[0]}" "${TITLE[${WINDOWS[0]}]}"

start=$SECONDS
end=$((start + duration))
warm=$((start + (duration / 10 > 5 ? duration / 10 : 5)))
rss_start=""
e2e_log "soak for ${duration}s"
while [ "$SECONDS" -lt "$end" ]; do
  stampix_alive || e2e_fail "stampix died during the soak after $events window events"
  [ -z "$rss_start" ] && [ "$SECONDS" -ge "$warm" ] && rss_start=$(rss_kb)
  r=$((RANDOM % 100))
  if [ "$r" -lt 4 ] && [ "${#WINDOWS[@]}" -lt "$max_windows" ]; then
    create
  elif [ "$r" -lt 7 ] && [ "${#WINDOWS[@]}" -gt 2 ]; then
    destroy "$(pick)"
  elif [ "$r" -lt 55 ]; then
    w=$(pick)
    # xdotool types every title STRING (Latin-1), so only ASCII comes out as it went in.
    retitle "$w" "w$w-$events$([ $((RANDOM % 4)) -eq 0 ] && printf ' - %s: $c $tt' "$RANDOM")"
  else
    xdotool windowactivate "$(pick)" 2>/dev/null || true
  fi
  events=$((events + 1))
done
rss_end=$(rss_kb)
stampix_alive || e2e_fail "stampix died at the end of the soak"
e2e_log "soak done: $events window events in $((SECONDS - start))s; resident memory ${rss_start} kB after warm-up, ${rss_end} kB at the end"

# Last titles, set while no window is stamped (a retitle racing a stamp
# write is the one thing no tracker can tell apart), then each window is
# stamped once more and released.
# The window manager may let an activation request go by; ask until it takes.
activate_now() { xdotool windowactivate "$1" 2>/dev/null; is_active "$1"; }
bring_forward() {
  within 20 activate_now "$1" ||
    e2e_fail "window $1 not activated: $(xwininfo -id "$1" | grep 'Map State'); $(xprop -id "$1" _NET_WM_STATE)"
}
bring_forward "$anchor"
for w in "${WINDOWS[@]}"; do
  if ! within 10 title_is "$w" "${TITLE[$w]}"; then
    shown=$(title_of "$w")
    if printf '%s\n' "${HISTORY[$w]}" | grep -Fxq -- "$shown"; then
      e2e_fail "window $w shows '$shown', an earlier title of its own: its last, '${TITLE[$w]}', was lost"
    fi
    e2e_fail "window $w shows '$shown', never a title of its own; the last was '${TITLE[$w]}'"
  fi
  retitle "$w" "final $w"
done
for w in "${WINDOWS[@]}"; do
  bring_forward "$w"
  wait_until 10 "$w stamped after the soak" is_stamped "$w" "${TITLE[$w]}"
done
kill -TERM "$STAMPIX_PID"
wait_stampix_exit 0
for w in "${WINDOWS[@]}" "$anchor"; do
  want=${TITLE[$w]:-anchor}
  title_is "$w" "$want" || e2e_fail "window $w shows '$(title_of "$w")', its own title is '$want'"
done

# Memory: flat after warm-up. AddressSanitizer's quarantine keeps freed
# blocks on purpose, so there the figures are only reported.
if ldd "$STAMPIX_BIN" 2>/dev/null | grep -q libasan; then
  e2e_log "resident memory not judged under AddressSanitizer"
elif [ "$rss_end" -gt $((rss_start + rss_start / 5 + 4096)) ]; then
  e2e_fail "resident memory grew from ${rss_start} kB to ${rss_end} kB"
fi
e2e_log "renames lost to a stamp write: $renames_lost of $renames"
[ "$renames_lost" -eq 0 ] || e2e_fail "$renames_lost of $renames renames were lost to a stamp write"
e2e_log "ok (${#WINDOWS[@]} surviving windows, each with its own last title)"

#!/usr/bin/env bash
# One desktop of the matrix: on it, for each kind of target window (xterm,
# GTK 3, Qt 5), the real Stampix must
#   stamp the window within 2 s with the current time, in each title property
#   the window has and in no other one;
#   follow a rename made while stamped;
#   give both title properties back byte for byte on a focus change, when the
#   program renames itself just before the focus leaves, and after SIGTERM;
#   leave the window manager showing what the window shows.
# Every check runs and is reported; the script fails when one of them did.
# Usage: matrix_test.sh DESKTOP
source "$(dirname "$0")/desktop.sh"

desktop=${1:?usage: matrix_test.sh DESKTOP}
TARGETS=(xterm gtk3 qt5)
RESULTS=()
failed=0

# --- title properties, read from outside --------------------------------

TITLE_PROPS=(WM_NAME _NET_WM_NAME)

# Both title properties as raw bytes with their types ("not found" for one
# the window lacks): what a byte-exact restore is measured by.
raw_titles() { xprop -id "$1" -f WM_NAME 8x -f _NET_WM_NAME 8x WM_NAME _NET_WM_NAME; }
# The same, readable, for the report.
shown_titles() { xprop -id "$1" WM_NAME _NET_WM_NAME | tr '\n' ' '; }

# prop_text W PROP: the property's text; status 1 when the window lacks it.
prop_text() {
  local line
  line=$(xprop -id "$1" "$2" 2>/dev/null) || return 1
  [[ $line == *' = "'* ]] || return 1
  line=${line#*= \"}
  printf '%s\n' "${line%\"}"
}
prop_type() { xprop -id "$1" "$2" 2>/dev/null | sed -n 's/^[^(]*(\([A-Z0-9_]*\)) = .*/\1/p'; }
# ICCCM lets WM_NAME be STRING or COMPOUND_TEXT, whichever holds the text.
type_class() { case "$1" in STRING | COMPOUND_TEXT) echo icccm-text ;; *) echo "$1" ;; esac; }

# The title properties a window has.
prop_names() {
  local p names=()
  for p in "${TITLE_PROPS[@]}"; do
    ! prop_text "$1" "$p" >/dev/null || names+=("$p")
  done
  echo "${names[*]}"
}

# WM_NAME, when there, is in a type ICCCM gives it (STRING, COMPOUND_TEXT).
wm_name_icccm() {
  prop_text "$1" WM_NAME >/dev/null || return 0
  [ "$(type_class "$(prop_type "$1" WM_NAME)")" = icccm-text ]
}

# "CAPTION - hh:mm:ss" with a time at most 3 s away from ours.
is_our_stamp() {
  local text=$1 caption=$2 stamp now
  [[ $text == "$caption - "[0-9][0-9]:[0-9][0-9]:[0-9][0-9] ]] || return 1
  stamp=${text##* - }
  now=$(date +%s)
  local h=${stamp:0:2} m=${stamp:3:2} s=${stamp:6:2}
  local at=$((10#$h * 3600 + 10#$m * 60 + 10#$s)) today=$(((now - $(date -d 00:00 +%s)) % 86400))
  local d=$(((today - at + 86400) % 86400))
  [ "$d" -le 3 ] || [ "$d" -ge $((86400 - 3)) ]
}

# Every title property the window has shows our stamp of CAPTION.
stamped_as() {
  local p text any=0
  for p in "${TITLE_PROPS[@]}"; do
    text=$(prop_text "$1" "$p") || continue
    any=1
    is_our_stamp "$text" "$2" || return 1
  done
  [ "$any" = 1 ]
}

# Every title property the window has reads CAPTION (a program's rename has
# landed in all of them).
titles_are() {
  local p text any=0
  for p in "${TITLE_PROPS[@]}"; do
    text=$(prop_text "$1" "$p") || continue
    any=1
    [ "$text" = "$2" ] || return 1
  done
  [ "$any" = 1 ]
}

raw_is() { [ "$(raw_titles "$1")" = "$2" ]; }

# --- what the window manager shows ----------------------------------------

# wm_shows W PREDICATE ARGS...: the window manager's title for W passes the
# predicate; status 2 when this desktop does not tell.
wm_shows() {
  local w=$1 title status=0
  shift
  title=$(desktop_wm_title "$w") || status=$?
  [ "$status" = 0 ] || return "$status"
  "$@" "$title"
}
wm_stamp_of() { is_our_stamp "$2" "$1"; }
wm_equals() { [ "$2" = "$1" ]; }

# --- checks --------------------------------------------------------------

# within SECONDS COMMAND...: polls COMMAND until it succeeds or time is up.
within() {
  local deadline=$(($(date +%s%N) + $1 * 1000000000))
  shift
  until "$@" >/dev/null 2>&1; do
    [ "$(date +%s%N)" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

# holds SECONDS COMMAND...: COMMAND keeps succeeding for that long.
holds() {
  local deadline=$(($(date +%s%N) + $1 * 1000000000))
  shift
  while [ "$(date +%s%N)" -lt "$deadline" ]; do
    "$@" >/dev/null 2>&1 || return 1
    sleep 0.1
  done
}

record() {
  local target=$1 check=$2 verdict=$3
  RESULTS+=("| $desktop | $target | $check | $verdict |")
  e2e_log "$desktop/$target: $check: $verdict"
  [[ $verdict != FAIL* ]] || failed=1
}

# check TARGET NAME SEEN-COMMAND -- COMMAND...: ok when COMMAND succeeds,
# else FAIL with what SEEN-COMMAND prints.
check() {
  local target=$1 name=$2 seen=$3
  shift 4
  if "$@"; then
    record "$target" "$name" ok
  else
    record "$target" "$name" "FAIL: $($seen)"
  fi
}

# check_stamped TARGET NAME STAMPED SEEN-COMMAND -- COMMAND...: a check of a
# stamped window, or of the restore after it; it cannot pass when the window
# was never stamped (STAMPED is not 1), there being nothing to check then.
check_stamped() {
  local target=$1 name=$2 stamped=$3
  shift 3
  if [ "$stamped" = 1 ]; then
    check "$target" "$name" "$@"
  else
    record "$target" "$name" "FAIL: the window was not stamped beforehand"
  fi
}

# stamped_within SECONDS W CAPTION: prints 1 when W shows our stamp of
# CAPTION in time, 0 otherwise.
stamped_within() { if within "$1" stamped_as "$2" "$3"; then echo 1; else echo 0; fi; }

# check_wm TARGET NAME STAMPED W PREDICATE ARGS...: the window manager's
# title for W passes; n/a on a desktop that does not publish it. STAMPED as
# for check_stamped, or "-" for a check of the stamp itself.
check_wm() {
  local target=$1 name=$2 stamped=$3 w=$4 status=0
  shift 4
  desktop_wm_title "$w" >/dev/null 2>&1 || status=$?
  if [ "$status" = 2 ]; then
    record "$target" "$name" "n/a (not published by the window manager)"
  elif [ "$stamped" = 0 ]; then
    record "$target" "$name" "FAIL: the window was not stamped beforehand"
  elif within 2 wm_shows "$w" "$@"; then
    record "$target" "$name" ok
  else
    record "$target" "$name" "FAIL: shows \"$(desktop_wm_title "$w")\""
  fi
}

# --- targets -------------------------------------------------------------

# start_target KIND TITLE: a window of that kind that takes each line written
# to $TARGET_FIFO as its new title; sets TARGET_WINDOW. Each reader keeps the
# fifo open for reading and writing: a line written between two opens by the
# reader would be lost, and an open with no writer would read as the end.
TARGET_COUNT=0
start_target() {
  local kind=$1 title=$2 dir="$E2E_DIR/targets/$((++TARGET_COUNT))"
  desktop_folder "$dir"
  TARGET_FIFO="$dir/rename"
  mkfifo -m 0666 "$TARGET_FIFO"
  case "$kind" in
    xterm)
      desktop_spawn xterm -T "$title" -geometry 60x8 \
        -e sh -c 'exec 3<>"$0"; while read -r line <&3; do printf "\033]2;%s\007" "$line"; done' "$TARGET_FIFO" \
        >"$dir/log" 2>&1
      wait_until 20 "the xterm target to map" window_of_pid "$SPAWNED_PID"
      TARGET_WINDOW=$(window_of_pid "$SPAWNED_PID")
      ;;
    gtk3 | qt5)
      GDK_BACKEND=x11 QT_QPA_PLATFORM=xcb \
        desktop_spawn "$PY" "$(desktop_path "$DESKTOP_DIR/${kind}_target.py")" "$title" "$TARGET_FIFO" "$dir/id" >"$dir/log" 2>&1
      wait_until 20 "the $kind target to map" test -s "$dir/id"
      TARGET_WINDOW=$(cat "$dir/id")
      ;;
  esac
  wait_until 10 "the $kind target titled '$title'" titles_are "$TARGET_WINDOW" "$title"
}

rename_target() { printf '%s\n' "$2" >"$1"; }

# --- one cell: a target on this desktop ------------------------------------

run_cell() {
  local kind=$1 w fifo before ref_b ref_c names_before stamped
  local first="$kind: Draft" b="$kind: Report" c="$kind: Summary" d="$kind: Notes"
  start_target "$kind" "$first"
  w=$TARGET_WINDOW fifo=$TARGET_FIFO
  before=$(raw_titles "$w")
  names_before=$(prop_names "$w")

  rm -f "$SETTINGS_FILE"
  desktop_start_stampix
  # Running once it stamps the other window (2 s from here on mean 2 s of a
  # running Stampix, not of its start).
  desktop_activate "$other"
  within 8 stamped_as "$other" "Other window" || e2e_log "$desktop: the other window was not stamped"

  # Stamped as it comes to the front, in the properties it has.
  desktop_activate "$w"
  stamped=$(stamped_within 2 "$w" "$first")
  check "$kind" "stamped within 2 s" "shown_titles $w" -- test "$stamped" = 1
  check_stamped "$kind" "no title property added" "$stamped" "prop_names $w" -- \
    test "$(prop_names "$w")" = "$names_before"
  check_stamped "$kind" "WM_NAME written as ICCCM text" "$stamped" "prop_type $w WM_NAME" -- wm_name_icccm "$w"
  check_wm "$kind" "window manager shows the stamp" - "$w" wm_stamp_of "$first"

  desktop_activate "$other"
  check_stamped "$kind" "focus change: both properties byte-exact" "$stamped" "shown_titles $w" -- \
    within 2 raw_is "$w" "$before"
  check_wm "$kind" "window manager shows the own caption again" "$stamped" "$w" wm_equals "$first"

  # What the program itself writes for the names used below, while it is
  # not in the front (Stampix leaves it alone then).
  rename_target "$fifo" "$b"
  wait_until 5 "the rename to '$b' to land" titles_are "$w" "$b"
  ref_b=$(raw_titles "$w")
  rename_target "$fifo" "$c"
  wait_until 5 "the rename to '$c' to land" titles_are "$w" "$c"
  ref_c=$(raw_titles "$w")
  rename_target "$fifo" "$d"
  wait_until 5 "the rename to '$d' to land" titles_are "$w" "$d"

  # A rename while stamped is adopted, and given back as the program wrote it.
  desktop_activate "$w"
  stamped=$(stamped_within 2 "$w" "$d")
  rename_target "$fifo" "$b"
  check_stamped "$kind" "rename while stamped adopted" "$stamped" "shown_titles $w" -- \
    within 3 stamped_as "$w" "$b"
  check_wm "$kind" "window manager shows the renamed stamp" - "$w" wm_stamp_of "$b"
  desktop_activate "$other"
  check_stamped "$kind" "after the rename, focus change: byte-exact" "$stamped" "shown_titles $w" -- \
    within 2 raw_is "$w" "$ref_b"
  check_wm "$kind" "window manager shows the renamed caption" "$stamped" "$w" wm_equals "$b"

  # A rename and at once a focus change: whatever order the program's writes
  # and the restore take, no stamp is left.
  desktop_activate "$w"
  stamped=$(stamped_within 2 "$w" "$b")
  rename_target "$fifo" "$c"
  desktop_activate "$other"
  check_stamped "$kind" "rename then focus away: byte-exact, no stamp left" "$stamped" "shown_titles $w" -- \
    eval 'within 3 raw_is "$w" "$ref_c" && holds 1 raw_is "$w" "$ref_c"'
  check_wm "$kind" "window manager shows the caption of that rename" "$stamped" "$w" wm_equals "$c"

  # SIGTERM while stamped.
  desktop_activate "$w"
  stamped=$(stamped_within 2 "$w" "$c")
  kill -TERM "$STAMPIX_PID"
  wait_until 10 "stampix to end on SIGTERM" not_alive "$STAMPIX_PID"
  check_stamped "$kind" "SIGTERM: both properties byte-exact" "$stamped" "shown_titles $w" -- raw_is "$w" "$ref_c"
  check_wm "$kind" "window manager shows the own caption after SIGTERM" "$stamped" "$w" wm_equals "$c"
}

started=$SECONDS
start_desktop "$desktop"
desktop_folder "$E2E_DIR/targets"
start_target xterm "Other window"
other=$TARGET_WINDOW
for kind in "${TARGETS[@]}"; do
  run_cell "$kind"
done

printf '%s\n' "${RESULTS[@]}"
# A folder to collect every desktop's table in, for the test script's summary.
if [ -n "${STAMPIX_MATRIX_REPORT:-}" ]; then
  printf '%s\n' "${RESULTS[@]}" >"$STAMPIX_MATRIX_REPORT/$desktop.md"
fi
e2e_log "$desktop: $((SECONDS - started)) s"
[ "$failed" = 0 ] || e2e_fail "$desktop: some checks failed (above)"
e2e_log "ok"

#!/bin/sh
# Runs a cross-built Windows program under Wine, in the build tree's own
# prefix unless WINEPREFIX is already set. Usage: wine-run.sh PREFIX EXE [ARGS...]
set -eu
default_prefix=$1
shift
: "${WINEPREFIX:=$default_prefix}"
export WINEPREFIX
: "${WINEDEBUG:=-all}"
export WINEDEBUG
# No Mono or Gecko installer prompts while a prefix is made.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  # Several tests may start at once; one of them makes the prefix.
  flock "$WINEPREFIX.lock" sh -c '[ -f "$WINEPREFIX/system.reg" ] || { wineboot -i && wineserver -w; }' >/dev/null 2>&1
fi
exec wine "$@"

#!/usr/bin/env bash
# The display and Wine prefix the end-to-end tests share in one run.
#   fixture.sh setup STATE_DIR    starts Xvfb on a free display, makes a fresh
#                                 prefix with a desktop and taskbar, and fonts
#                                 (E2E_LOG_PIXELS set: at that DPI)
#   fixture.sh cleanup STATE_DIR  stops the prefix's wineserver and Xvfb
set -euo pipefail
action=$1
state=$2
prefix=$state/prefix

export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# The checks expect English designators (AM, PM) and a UTF-8 terminal.
export LC_ALL=C.UTF-8

source "$(dirname "$0")/../../../scripts/lib/processes.sh"
poll_gave_up() {
  echo "fixture: timed out waiting for $1" >&2
  exit 1
}

case "$action" in
  setup)
    mkdir -p "$state"
    # A run that was cut short may have left its display and prefix behind.
    bash "$0" cleanup "$state" || true
    rm -rf "$prefix" "$state/display"
    : >"$state/display"
    # -displayfd picks a display nobody uses and writes its number.
    setsid Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp \
      3>"$state/display" </dev/null >"$state/xvfb.log" 2>&1 &
    echo $! >"$state/xvfb.pid"
    poll 20 "Xvfb" test -s "$state/display"
    DISPLAY=":$(tr -dc 0-9 <"$state/display")"
    export DISPLAY WINEPREFIX=$prefix
    echo "$DISPLAY" >"$state/display.name"

    wineboot -i </dev/null >"$state/wineboot.log" 2>&1
    # A desktop with taskbar and tray; without one every window close waits.
    wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /t REG_SZ /d shell /f >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v shell /t REG_SZ /d 1024x768 /f \
      >/dev/null 2>&1
    # Debian's Wine does not load its own fonts by itself; Arial and Times New
    # Roman, which the options window names, come as their metric twins.
    cp /usr/share/wine/fonts/*.ttf "$prefix/drive_c/windows/Fonts/"
    for pair in "Arial=Liberation Sans" "Times New Roman=Liberation Serif"; do
      wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "${pair%%=*}" /t REG_SZ \
        /d "${pair#*=}" /f >/dev/null 2>&1
    done
    # A desktop at another scale (E2E_LOG_PIXELS, e.g. 144 for 150 %), set
    # before anything reads it.
    if [ -n "${E2E_LOG_PIXELS:-}" ]; then
      wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$E2E_LOG_PIXELS" /f \
        >/dev/null 2>&1
    fi
    # Start the desktop now, with output that no test waits on.
    poll 60 "the taskbar" wine "$E2E_HELPER" taskbar </dev/null >>"$state/desktop.log" 2>&1
    echo "fixture: $DISPLAY, prefix ready"
    ;;
  cleanup)
    if [ -d "$prefix" ]; then
      WINEPREFIX=$prefix wineserver -k >/dev/null 2>&1 || true
      WINEPREFIX=$prefix wineserver -w >/dev/null 2>&1 || true
    fi
    if [ -s "$state/xvfb.pid" ]; then
      pid=$(cat "$state/xvfb.pid")
      kill "$pid" 2>/dev/null || true
      within 10 not_alive "$pid" || kill -9 "$pid" 2>/dev/null || true
      rm -f "$state/xvfb.pid"
    fi
    ;;
  *)
    echo "usage: fixture.sh setup|cleanup STATE_DIR" >&2
    exit 2
    ;;
esac

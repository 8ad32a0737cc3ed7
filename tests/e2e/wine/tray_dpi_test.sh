#!/usr/bin/env bash
# At 150 % (144 dpi) the tray shows the picture drawn for 24 pixels, on a
# desktop of its own at that DPI: its own display and prefix, made and
# removed here around tray_dpi_check.sh.
set -euo pipefail
here=$(dirname "$0")
state=$(mktemp -d "${E2E_STATE:?}/dpi.XXXXXX")
cleanup() {
  bash "$here/fixture.sh" cleanup "$state" || true
  rm -rf "$state"
}
trap cleanup EXIT
E2E_LOG_PIXELS=144 bash "$here/fixture.sh" setup "$state"
E2E_STATE=$state bash "$here/tray_dpi_check.sh"

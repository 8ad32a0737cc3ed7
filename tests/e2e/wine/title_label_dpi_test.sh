#!/usr/bin/env bash
# The time label follows the DPI: on a desktop at 200 % (192 dpi, a prefix
# and display of its own, made and removed here) it is about twice as tall
# and as wide as on the shared one at 96 dpi, in the same place in the
# title strip, centred on it and left of the caption buttons' room.
set -euo pipefail
here=$(dirname "$0")
state=$(mktemp -d "${E2E_STATE:?}/label-dpi.XXXXXX")
cleanup() {
  bash "$here/fixture.sh" cleanup "$state" || true
  rm -rf "$state"
}
trap cleanup EXIT

at96=$(bash "$here/title_label_dpi_check.sh" 96 | tee /dev/stderr | tail -n 1)
E2E_LOG_PIXELS=192 bash "$here/fixture.sh" setup "$state"
at192=$(E2E_STATE=$state bash "$here/title_label_dpi_check.sh" 192 | tee /dev/stderr | tail -n 1)
read -r _ height96 width96 _ strip96 _ gap96 <<<"$at96"
read -r _ height192 width192 _ strip192 _ gap192 <<<"$at192"
echo "-- label ${width96}x${height96} at 96 dpi, ${width192}x${height192} at 192 dpi;" \
  "strip $strip96 and $strip192 high; room left of the buttons $gap96 and $gap192"

# twice X, give or take a tenth (font hinting rounds each size its own way)
about_twice() { [ $(($2 * 10)) -ge $(($1 * 18)) ] && [ $(($2 * 10)) -le $(($1 * 22)) ]; }
about_twice "$strip96" "$strip192" || { echo "FAIL: f's own strip did not grow with the DPI" >&2; exit 1; }
about_twice "$height96" "$height192" || { echo "FAIL: the label is not twice as tall at 192 dpi" >&2; exit 1; }
about_twice "$width96" "$width192" || { echo "FAIL: the label is not twice as wide at 192 dpi" >&2; exit 1; }
about_twice "$gap96" "$gap192" || { echo "FAIL: the room left of the buttons did not grow with the DPI" >&2; exit 1; }

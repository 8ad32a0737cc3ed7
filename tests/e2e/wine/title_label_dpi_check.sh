#!/usr/bin/env bash
# Run by title_label_dpi_test.sh on a desktop at one DPI: the label over a
# window that draws its own title bar, in its strip, centred on it and left
# of its buttons. Prints "label HEIGHT WIDTH strip HEIGHT" for the caller
# to compare across DPIs; with STAMPIX_E2E_SHOTS=DIR set, keeps a shot of
# the screen there as title-label-DPI.png.
source "$(dirname "$0")/common.sh"
source "$(dirname "$0")/title_label.sh"
dpi=${1:?DPI}

start_with_labelled_frameless
read -r left top right bottom _ <<<"$(title_bar label)"
read -r _ s_top _ s_bottom buttons <<<"$(title_bar strip f)"
note "at $dpi dpi: label at $left,$top-$right,$bottom; f's strip: $(title_bar strip f)"
if [ -n "${STAMPIX_E2E_SHOTS:-}" ]; then
  mkdir -p "$STAMPIX_E2E_SHOTS"
  sleep 0.3  # past the label's next second
  import -display "$DISPLAY" -window root "$STAMPIX_E2E_SHOTS/title-label-$dpi.png"
fi
helper stampix-close >/dev/null
wait_stampix_exit || fail "Stampix ended with an error"
echo "label $((bottom - top)) $((right - left)) strip $((s_bottom - s_top)) gap $((buttons - right))"

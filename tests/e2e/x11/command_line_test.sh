#!/usr/bin/env bash
# --help, --version and --compose answer without any display; UTF-8 out.
set -euo pipefail
: "${STAMPIX_BIN:?}" "${STAMPIX_VERSION:?}"
unset DISPLAY WAYLAND_DISPLAY
export LC_ALL=C.UTF-8
fail() { echo "FAIL: $*" >&2; exit 1; }

out=$("$STAMPIX_BIN" --version) || fail "--version exit $?"
[ "$out" = "Stampix $STAMPIX_VERSION" ] || fail "--version printed: $out"

out=$("$STAMPIX_BIN" --help) || fail "--help exit $?"
grep -q -- '--compose TEMPLATE' <<<"$out" || fail "--help printed: $out"

out=$("$STAMPIX_BIN" --compose '«$c»' --caption 'Привет - Browser' --rule ' - Browser') || fail "--compose exit $?"
[ "$out" = "«Привет»" ] || fail "--compose printed: $out"

code=0
"$STAMPIX_BIN" --compose >/dev/null 2>"${TMPDIR:-/tmp}/stampix-cli.$$" || code=$?
err=$(cat "${TMPDIR:-/tmp}/stampix-cli.$$"); rm -f "${TMPDIR:-/tmp}/stampix-cli.$$"
[ "$code" -eq 2 ] || fail "--compose without template ended with $code"
[ -n "$err" ] || fail "no word on stderr for the misuse"

# Without those options it needs a display and says so.
code=0
"$STAMPIX_BIN" /noicon 2>/dev/null || code=$?
[ "$code" -eq 1 ] || fail "no display: ended with $code"
echo ok

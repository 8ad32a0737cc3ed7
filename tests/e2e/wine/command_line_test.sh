#!/usr/bin/env bash
# The informational options print to standard output and end at once,
# without a window, a tray icon or a settings write. Help lists the
# template's tokens and the rule forms, for Windows users who have no man
# page.
export STAMPIX_FIRST_RUN=1 # nothing stored, so that any write shows
source "$(dirname "$0")/common.sh"

run() { wine "$STAMPIX_EXE" "$@" </dev/null 2>"$work/err" | tr -d '\r'; return "${PIPESTATUS[0]}"; }

version=$(run --version) || fail "--version ended with an error"
[[ "$version" == *"$STAMPIX_VERSION"* ]] || fail "--version printed: $version, not $STAMPIX_VERSION"

for asked in --help '/?'; do
  help=$(run "$asked") || fail "$asked ended with an error"
  [[ "$help" == *"--compose TEMPLATE"* ]] || fail "$asked printed: $help"
  [[ "$help" == *'$dsy: year, two digits (04)'* ]] || fail "$asked lists no tokens: $help"
  [[ "$help" == *'FIND>>>REPLACEMENT puts REPLACEMENT'* ]] || fail "$asked gives no rule form: $help"
done

composed=$(run --compose '<$c> $tt' --caption 'Отчёт - Microsoft Internet Explorer' \
  --rule ' - Microsoft Internet Explorer') || fail "--compose ended with an error"
[[ "$composed" == "<Отчёт> "[0-2][0-9]:[0-5][0-9]:[0-5][0-9] ]] || fail "--compose printed: $composed"

code=0
run --compose >/dev/null || code=$?
[ "$code" -eq 2 ] || fail "--compose without a template ended with $code"
[ -s "$work/err" ] || fail "no usage text on standard error"

[ -z "$(registry)" ] || fail "the registry was written: $(registry)"
stampix_window_exists && fail "a window was left"
note "options printed"

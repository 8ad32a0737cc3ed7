#!/usr/bin/env bash
# The time and date tokens in real locales, through the binary: the
# locale's own separator where it writes punctuation between the fields,
# ":" and "/" where it writes unit marks, designators and names whole (an
# EUC-JP locale as well), "AM"/"PM" where the locale has none.
set -euo pipefail
: "${STAMPIX_BIN:?}" "${STAMPIX_TEST_LOCALES:?}"
unset DISPLAY WAYLAND_DISPLAY LANG LANGUAGE
export LOCPATH=$STAMPIX_TEST_LOCALES
fail() { echo "FAIL: $*" >&2; exit 1; }

# locale | time separator | date separator | before noon | after noon
table=(
  "ja_JP.UTF-8|:|/|午前|午後"
  "ja_JP.EUC-JP|:|/|午前|午後"
  "zh_CN.UTF-8|:|/|上午|下午"
  "ko_KR.UTF-8|:|/|오전|오후"
  "ar_EG.UTF-8|:|/|ص|م"
  "en_US.UTF-8|:|/|AM|PM"
  "de_DE.UTF-8|:|.|AM|PM"
)

for row in "${table[@]}"; do
  IFS='|' read -r locale tsep dsep am pm <<<"$row"
  codeset=${locale#*.}
  # glibc's own abbreviated month, padded in some locales, as the oracle for the name.
  month=$(LC_ALL=$locale date +%b | iconv -f "$codeset" -t UTF-8 | sed 's/^ *//; s/ *$//')
  [ -n "$month" ] || fail "$locale: locale not compiled"
  for _ in 1 2 3; do
    before=$(LC_ALL=C date '+%I %M %p %d %m %y %-d %Y')
    out=$(LC_ALL=$locale "$STAMPIX_BIN" --compose '$tt|$d|$dd' --ampm) || fail "$locale: exit $?"
    after=$(LC_ALL=C date '+%I %M %p %d %m %y %-d %Y')
    [ "$before" = "$after" ] && break
  done
  read -r hour minute half day mon year dayshort year4 <<<"$before"
  designator=$am
  [ "$half" = PM ] && designator=$pm
  expected_date="$day$dsep$mon$dsep$year"
  expected_long="$dayshort $month, $year4"
  IFS='|' read -r time date long <<<"$out"
  [[ "$time" =~ ^$hour$tsep$minute${tsep}[0-5][0-9]\ (.*)$ ]] || fail "$locale: time '$time' ($out)"
  [ "${BASH_REMATCH[1]}" = "$designator" ] ||
    fail "$locale: designator '${BASH_REMATCH[1]}', not '$designator'"
  [ "$date" = "$expected_date" ] || fail "$locale: date '$date', not '$expected_date'"
  [ "$long" = "$expected_long" ] || fail "$locale: long date '$long', not '$expected_long'"
  echo "$locale: $out"
done
echo ok

#!/usr/bin/env bash
# Compiles the locales the locale tests read into DIR (for LOCPATH), so
# that they need nothing installed system-wide. A locale already there is
# kept.
set -euo pipefail
dir=${1:?usage: make_test_locales.sh DIR}
mkdir -p "$dir"
locales=(ja_JP.UTF-8 zh_CN.UTF-8 ko_KR.UTF-8 ar_EG.UTF-8 ja_JP.EUC-JP en_US.UTF-8 de_DE.UTF-8)
pids=()
for name in "${locales[@]}"; do
  [ -e "$dir/$name/LC_TIME" ] && continue
  # -c: glibc's own sources draw warnings that do not matter here.
  localedef -c -i "${name%%.*}" -f "${name#*.}" "$dir/$name.part" >/dev/null 2>&1 &
  pids+=("$!:$name")
done
status=0
for entry in "${pids[@]}"; do
  pid=${entry%%:*} name=${entry#*:}
  wait "$pid" || true
  if [ -e "$dir/$name.part/LC_TIME" ]; then
    rm -rf "${dir:?}/$name" && mv "$dir/$name.part" "$dir/$name"
  else
    echo "cannot compile the locale $name (is the locales package installed?)" >&2
    status=1
  fi
done
exit "$status"

#!/usr/bin/env bash
# The stamp follows a change of the system's time zone while Stampix runs:
# in a mount namespace of its own, /etc is a copy in which /etc/localtime
# is replaced by a rename (as timedatectl does), Berlin to Tokyo; the hour
# in the title changes to Tokyo's without a restart. Needs root (unshare).
if [ -z "${STAMPIX_ZONE_NAMESPACE:-}" ]; then
  if [ "$(id -u)" -ne 0 ] || ! command -v unshare >/dev/null; then
    echo "SKIP: a mount namespace of its own needs root and unshare"
    exit 77
  fi
  STAMPIX_ZONE_NAMESPACE=1 exec unshare -m --propagation private bash "$0" "$@"
fi
source "$(dirname "$0")/lib.sh"
zoneinfo=/usr/share/zoneinfo
[ -e "$zoneinfo/Europe/Berlin" ] && [ -e "$zoneinfo/Asia/Tokyo" ] || e2e_fail "no zoneinfo (tzdata)"
unset TZ

e2e_begin
# Seen by this namespace only; the copy goes with the test's folder once
# everything started here has ended.
mkdir "$E2E_DIR/etc"
cp -a /etc/. "$E2E_DIR/etc/"
mount --bind "$E2E_DIR/etc" /etc
trap 'stop_started; umount /etc; rm -rf "$E2E_DIR"' EXIT
ln -sfn "$zoneinfo/Europe/Berlin" /etc/localtime

start_xterm "Target"; target=$XTERM_WINDOW
start_stampix
activate "$target"
wait_until 15 "stamped" is_stamped "$target" Target

# stamp_hour_is ZONE: the title's hour is that zone's, now or a moment ago.
stamp_hour() { title_of "$target" | sed -E 's/.* - ([0-9]{2}):[0-9]{2}:[0-9]{2}$/\1/'; }
stamp_hour_is() {
  local hour
  hour=$(stamp_hour)
  [ "$hour" = "$(TZ="$zoneinfo/$1" date +%H)" ] ||
    [ "$hour" = "$(TZ="$zoneinfo/$1" date -d '-2 seconds' +%H)" ]
}
wait_until 5 "Berlin's hour in the title" stamp_hour_is Europe/Berlin

ln -s "$zoneinfo/Asia/Tokyo" /etc/localtime.new
mv -T /etc/localtime.new /etc/localtime
wait_until 5 "Tokyo's hour in the title" stamp_hour_is Asia/Tokyo
e2e_log "the hour went from Berlin's to Tokyo's: $(title_of "$target")"

kill -TERM "$STAMPIX_PID"
wait_stampix_exit 0
title_is "$target" "Target" || e2e_fail "caption after the end: $(title_of "$target")"
e2e_log "ok"

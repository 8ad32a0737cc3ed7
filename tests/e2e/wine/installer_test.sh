#!/usr/bin/env bash
# The per-user installer as a user runs it: silently (/S, with the optional
# start at login), without administrator rights, into the user's programs
# folder with a Start menu entry and an Apps & features entry. The installed
# program stamps a window. The uninstaller ends it in order (its caption
# comes back, its options are saved), removes its files, the Run value and
# its entry, and leaves the user's options.
source "$(dirname "$0")/common.sh"
: "${STAMPIX_INSTALLER:?}"

run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Stampix'
key_values() {  # KEY: its own values as text, exported by Wine's reg tool
  rm -f "$work/key.reg"
  wine reg export "$1" "$work/key.reg" /y </dev/null >/dev/null 2>&1 || return 0
  iconv -f UTF-16 -t UTF-8 "$work/key.reg" | tr -d '\r' | awk '/^\[/ { sections++ } sections <= 1'
}
windows_path() { wine cmd /c echo "$1" </dev/null 2>/dev/null | tr -d '\r'; }

programs=$(windows_path '%LOCALAPPDATA%')'\Programs\Stampix'
folder=$(winepath -u "$programs" 2>/dev/null)
start_menu=$(winepath -u "$(windows_path '%APPDATA%')\\Microsoft\\Windows\\Start Menu\\Programs" 2>/dev/null)

# An option of the user's from an earlier install, to outlive this one.
set_registry Speed 300

wine "$STAMPIX_INSTALLER" /S /AUTOSTART </dev/null >"$work/setup.log" 2>&1 || fail "installer failed"
for file in stampix.exe uninstall.exe README.md LICENSE.txt; do
  [ -f "$folder/$file" ] || fail "not installed: $programs\\$file"
done
[ -f "$start_menu/Stampix.lnk" ] || fail "no Start menu entry in $start_menu"
key_values "$run_key" | grep -qF "\"Stampix\"=\"\\\"${programs//\\/\\\\}\\\\stampix.exe\\\"\"" ||
  fail "no Run value for the installed exe: $(key_values "$run_key")"
key_values "$uninstall_key" | grep -q "\"DisplayVersion\"=\"$STAMPIX_VERSION\"" ||
  fail "no Apps & features entry: $(key_values "$uninstall_key")"

STAMPIX_EXE="$folder/stampix.exe"
start_stampix
own="Installed and stamping"
open_target a "$own"
wait_for 10 "a stamped by the installed exe" stamped_as a "$own"

wine "$folder/uninstall.exe" /S </dev/null >"$work/uninstall.log" 2>&1 || fail "uninstaller failed"
wait_stampix_exit || fail "Stampix ended with an error when the uninstaller closed it"
wait_for 10 "a given back its own caption" caption_is a "$own"
wait_for 30 "the installed files removed" bash -c "[ ! -e '$folder/stampix.exe' ] && [ ! -e '$folder/uninstall.exe' ]"
[ ! -e "$start_menu/Stampix.lnk" ] || fail "the Start menu entry outlived the uninstall"
[ -z "$(key_values "$run_key" | grep '"Stampix"=')" ] || fail "the Run value outlived the uninstall"
[ -z "$(key_values "$uninstall_key")" ] || fail "the Apps & features entry outlived the uninstall"
[ "$(registry_value Speed)" = 300 ] || fail "the user's options did not survive: $(registry)"
[ "$(registry_value Format)" = '$c - $tt' ] || fail "the options were not saved at the close: $(registry)"
note "installed, stamped, uninstalled; options kept"

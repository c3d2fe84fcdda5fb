#!/usr/bin/env bash
# Round trip of the Windows setup program under Wine, in a fresh scratch prefix, checking what it
# does rather than its exit status: a silent install; the program, its Start-menu entry and its
# entry in the system's list of programs (the Uninstall key and its values) are there; the program
# started from its Start-menu entry shows its window on a virtual X server and Escape closes it
# (its exit status is not seen through the entry: scripts/check-windows-dialog.sh checks it); a
# silent uninstall and the restart that finishes it; then nothing of it is left: no file
# the round trip added anywhere in the prefix, no Uninstall key, no registry value naming it.
#   scripts/check-windows-setup.sh [setup.exe]    (default build/windows/wakeminder-setup.exe)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/wine.sh
source scripts/lib/windows_dialog.sh

fail() {
  echo "check-windows-setup: FAIL: $*" >&2
  exit 1
}
say() { echo "check-windows-setup: $*"; }

setup=$(realpath -e "${1:-build/windows/wakeminder-setup.exe}") ||
  fail "no setup program (build the windows preset)"
program=$(dirname "$setup")/app/wakeminder.exe
[ $# -eq 0 ] || program=""  # another setup program: its program is not compared byte for byte
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Wakeminder'
started=$SECONDS

wine_find || fail "no Wine"
work=$(mktemp -d "${TMPDIR:-/tmp}/wakeminder-setup.XXXXXX")
trap 'wine_stop; xvfb_stop; rm -rf "$work"' EXIT
wine_prefix_init "$work/prefix" || fail "setting up a scratch Wine prefix"
xvfb_start "$work" || fail "no virtual X server"
drive=$WINEPREFIX/drive_c
folder=$drive/Program\ Files/Wakeminder
entry=$drive/ProgramData/Microsoft/Windows/Start\ Menu/Programs/Wakeminder.lnk

# Every path of the prefix but its links to the host's drives.
prefix_files() { (cd "$WINEPREFIX" && find . -path ./dosdevices -prune -o -print | LC_ALL=C sort); }
# The value of one Uninstall value, or nothing.
uninstall_value() {
  "$wine" reg query "$uninstall_key" /v "$1" 2>/dev/null | tr -d '\r' |
    sed -n "s/^ *$1 *REG_[A-Z_]* *//p"
}
prefix_files >"$work/before"

say "install silently"
timeout 120 "$wine" "$setup" /S || fail "the setup program exited with status $?"
wine_gui_ready
for file in wakeminder.exe uninstall.exe copyright.txt; do
  [ -f "$folder/$file" ] || fail "no $file in $folder"
done
if [ -n "$program" ]; then
  cmp -s "$program" "$folder/wakeminder.exe" || fail "the installed program is not $program"
fi
[ -f "$entry" ] || fail "no Start-menu entry $entry"
[ "$(uninstall_value DisplayName)" = Wakeminder ] || fail "no DisplayName Wakeminder under $uninstall_key"
[ "$(uninstall_value UninstallString)" = '"C:\Program Files\Wakeminder\uninstall.exe"' ] ||
  fail "UninstallString is '$(uninstall_value UninstallString)'"
[ "$(uninstall_value QuietUninstallString)" = '"C:\Program Files\Wakeminder\uninstall.exe" /S' ] ||
  fail "QuietUninstallString is '$(uninstall_value QuietUninstallString)'"
[ "$(uninstall_value InstallLocation)" = 'C:\Program Files\Wakeminder' ] || fail "wrong InstallLocation"
[ -n "$(uninstall_value DisplayVersion)" ] && [ -n "$(uninstall_value DisplayIcon)" ] ||
  fail "no DisplayVersion or DisplayIcon"

say "start the program from its Start-menu entry"
# As the desktop does: the shell opens the entry, which starts the program in the user's profile.
timeout 30 "$wine" start 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Wakeminder.lnk' ||
  fail "the Start-menu entry did not open"
window=$(wine_wait_for_window "$dialog_title" "" 30) || fail "the installed program showed no window"
say "window $window is up; Escape"
xdotool key Escape
wine_wait_for_no_window "$dialog_title" 30 || fail "Escape did not close the program"
wine_gui_ready

say "uninstall silently"
# The uninstaller runs a copy of itself from the temporary folder and returns at once; the copy
# has ended when the prefix's wineserver has.
timeout 120 "$wine" 'C:\Program Files\Wakeminder\uninstall.exe' /S || fail "the uninstaller exited with status $?"
wine_gui_ready
# That copy cannot delete itself: it leaves itself to the next start of the system, as on Windows.
timeout 120 "$wine" wineboot --restart >/dev/null 2>&1 || fail "wineboot --restart"
wine_gui_ready

[ ! -e "$folder" ] || fail "$folder is still there"
[ ! -e "$entry" ] || fail "the Start-menu entry is still there"
if "$wine" reg query "$uninstall_key" >/dev/null 2>&1; then
  fail "$uninstall_key is still there"
fi
prefix_files >"$work/after"
# One thing stays, on Windows as here: the copy's folder in the temporary folder. The restart
# deletes the folder before the copy in it (in the order the copy asked for), so the folder,
# emptied, outlives it. It must be empty.
temp_copy='^\./drive_c/users/[^/]*/Temp/~nsu[0-9]*\.tmp$'
left=$(LC_ALL=C comm -13 "$work/before" "$work/after" | grep -v "$temp_copy" || true)
[ -z "$left" ] || fail "the round trip left files behind: $left"
# The wineserver has ended, so the registry files are written.
if grep -il wakeminder "$WINEPREFIX"/*.reg; then
  grep -in wakeminder "$WINEPREFIX"/*.reg | head -5 >&2
  fail "the registry still names the program"
fi
say "ok: installed, started, uninstalled, nothing left ($((SECONDS - started)) s)"

#!/usr/bin/env bash
# Round trip of the Windows setup program under Wine, in a fresh scratch prefix, checking what it
# does rather than its exit status: a silent install; the program, its Start-menu entry and its
# entry in the system's list of programs (the Uninstall key and its values) are there; the program
# started from its Start-menu entry shows its window on a virtual X server and Escape closes it
# (its exit status is not seen through the entry: scripts/check-windows-dialog.sh checks it).
# While it runs, a silent install and a silent uninstall change nothing and end with a non-zero
# status, and an interactive install or uninstall asks first, closes it on OK and, cancelled,
# changes nothing. A second install into another folder leaves exactly one copy, there, whose entry starts
# it; a stray copy's uninstaller removes that copy and leaves the entry and the shortcut, which are
# not its own, and the one of its files held open by another program goes at the next restart.
# Last a silent uninstall and the restart that finishes it; then nothing of it is
# left: no file the round trip added anywhere in the prefix (the folders the second install
# created above its own included), no Uninstall key, no registry value naming it.
#   scripts/check-windows-setup.sh [setup.exe]    (default build/windows/wakeminder-setup.exe)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/wine.sh
source scripts/lib/windows_dialog.sh

report_name=check-windows-setup
source scripts/lib/report.sh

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
entry_windows='C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Wakeminder.lnk'
# The second install's folder: two levels the install creates, with blanks in them.
other_windows='C:\My Apps\Wake Minder'
other=$drive/My\ Apps/Wake\ Minder

# Every path of the prefix but its links to the host's drives.
prefix_files() { (cd "$WINEPREFIX" && find . -path ./dosdevices -prune -o -print | LC_ALL=C sort); }
# The value of one Uninstall value, or nothing.
uninstall_value() {
  "$wine" reg query "$uninstall_key" /v "$1" 2>/dev/null | tr -d '\r' |
    sed -n "s/^ *$1 *REG_[A-Z_]* *//p"
}
# run_line PROGRAM-UNIX ARGUMENTS: runs the program with that command line as it stands and
# returns its status. NSIS takes /D= and _?= only last and unquoted, blanks and all, which a
# batch file writes as it is (Wine would quote an argument with blanks).
run_line() {
  printf '@"%s" %s\r\n@exit /b %%errorlevel%%\r\n' "$(wine_path "$1")" "$2" >"$work/run.bat"
  timeout 120 "$wine" cmd /c "$(wine_path "$work/run.bat")"
}
# The uninstaller run silently from a copy of it, waited for, as NSIS documents for its error
# level: uninstaller_waited FOLDER-UNIX FOLDER-WINDOWS; returns its status.
uninstaller_waited() {
  rm -rf "$work/uninstaller" && mkdir "$work/uninstaller"
  cp "$1/uninstall.exe" "$work/uninstaller/"
  run_line "$work/uninstaller/uninstall.exe" "/S _?=$2"
}
# What an install is made of: its files with their contents, the shortcut and the Uninstall key.
install_state() {
  (cd "$drive" && find . -path ./users -prune -o -path ./windows -prune -o -type f -print0 |
    LC_ALL=C sort -z | xargs -0 md5sum)
  "$wine" reg query "$uninstall_key" 2>/dev/null | tr -d '\r'
}
# The Start-menu entry's target, as the shortcut holds it (UTF-16 or ANSI).
entry_names() { { strings -e l "$entry"; strings "$entry"; } | grep -iF "$1" >/dev/null; }
# start_from_entry: starts the program as the desktop does and waits for its window.
start_from_entry() {
  timeout 30 "$wine" start "$entry_windows" || fail "the Start-menu entry did not open"
  wine_wait_for_window "$dialog_title" "" 30 || fail "the installed program showed no window"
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
window=$(start_from_entry)
entry_names 'C:\Program Files\Wakeminder\wakeminder.exe' || fail "the entry does not start the installed program"

say "while it runs: a silent install and a silent uninstall change nothing and fail"
install_state >"$work/installed"
status=0
timeout 120 "$wine" "$setup" /S || status=$?
[ "$status" -ne 0 ] || fail "a silent install over the running program exited with status 0"
install_state | cmp -s - "$work/installed" || fail "a silent install over the running program changed it"
status=0
uninstaller_waited "$folder" 'C:\Program Files\Wakeminder' || status=$?
[ "$status" -ne 0 ] || fail "a silent uninstall of the running program exited with status 0"
install_state | cmp -s - "$work/installed" || fail "a silent uninstall of the running program changed it"
xdotool search --onlyvisible --name "^${dialog_title}\$" >/dev/null || fail "the program is gone"

# asks_then_cancels PID TITLE PAGE WHAT: WHAT (running as PID, its windows titled TITLE) asks to
# close the running program before it changes anything; OK closes the program, its PAGE follows,
# and Escape there ends WHAT with the copy as it was.
asks_then_cancels() {
  local pid=$1 title=$2 page=$3 what=$4
  wine_wait_for_window "$title" "$pid" 30 >/dev/null || fail "$what did not ask"
  install_state | cmp -s - "$work/installed" || fail "$what changed the copy before it asked"
  xdotool key Return
  wine_wait_for_no_window "$dialog_title" 30 || fail "OK did not close the program"
  wine_wait_for_window "$title: $page" "$pid" 30 >/dev/null || fail "$what showed no $page page"
  xdotool key Escape
  timeout 30 tail --pid="$pid" -f /dev/null || fail "Escape did not end $what"
  wait "$pid" || true
  install_state | cmp -s - "$work/installed" || fail "cancelled, $what changed the copy"
  wine_gui_ready
}

say "an interactive install asks first; OK closes the program (window $window)"
"$wine" "$setup" &
asks_then_cancels $! "Wakeminder Setup" "Installation Folder" "the setup program"

say "an interactive uninstall asks first as well; OK closes the program"
start_from_entry >/dev/null
rm -rf "$work/uninstaller" && mkdir "$work/uninstaller"
cp "$folder/uninstall.exe" "$work/uninstaller/"
run_line "$work/uninstaller/uninstall.exe" '_?=C:\Program Files\Wakeminder' &
asks_then_cancels $! "Wakeminder Uninstall" "Confirmation" "the uninstaller"

say "a second install into $other_windows: one copy, there"
run_line "$setup" "/S /D=$other_windows" || fail "the second install exited with status $?"
wine_gui_ready
[ ! -e "$folder" ] || fail "the first copy is still in $folder"
for file in wakeminder.exe uninstall.exe copyright.txt; do
  [ -f "$other/$file" ] || fail "no $file in $other"
done
[ "$(uninstall_value InstallLocation)" = "$other_windows" ] || fail "InstallLocation is '$(uninstall_value InstallLocation)'"
[ "$(uninstall_value UninstallString)" = "\"$other_windows\\uninstall.exe\"" ] ||
  fail "UninstallString is '$(uninstall_value UninstallString)'"
entry_names "$other_windows\\wakeminder.exe" || fail "the entry does not start the second copy"
start_from_entry >/dev/null
xdotool key Escape
wine_wait_for_no_window "$dialog_title" 30 || fail "Escape did not close the program"
wine_gui_ready

say "a stray copy's uninstaller leaves the entry and the shortcut of the installed copy"
mkdir "$drive/Stray"
cp "$other"/* "$drive/Stray/"
# One of its files held open, for a few seconds, by a program that does not let it be deleted.
"$wine" cmd /c 'ping -n 10 127.0.0.1 >nul <C:\Stray\copyright.txt' &
holder=$!
held=$(realpath "$drive/Stray/copyright.txt")
held_open() { [ -n "$(find /proc/[0-9]*/fd -lname "$held" -print -quit 2>/dev/null)" ]; }
wait_until 20 "" held_open || true
uninstaller_waited "$drive/Stray" 'C:\Stray' || fail "the stray copy's uninstaller exited with status $?"
[ -f "$drive/Stray/copyright.txt" ] || fail "the held file was not held"
[ ! -e "$drive/Stray/wakeminder.exe" ] || fail "the stray copy's program is still there"
wait "$holder" || true
wine_gui_ready
say "the held file goes at the next restart"
timeout 120 "$wine" wineboot --restart >/dev/null 2>&1 || fail "wineboot --restart"
wine_gui_ready
[ ! -e "$drive/Stray" ] || fail "the stray copy is still there after a restart"
[ -f "$entry" ] || fail "the stray copy's uninstaller removed the Start-menu entry"
[ "$(uninstall_value InstallLocation)" = "$other_windows" ] ||
  fail "the stray copy's uninstaller removed or changed the entry"

say "uninstall silently"
# The uninstaller runs a copy of itself from the temporary folder and returns at once; the copy
# has ended when the prefix's wineserver has.
timeout 120 "$wine" "$other_windows\\uninstall.exe" /S || fail "the uninstaller exited with status $?"
wine_gui_ready
# That copy cannot delete itself: it leaves itself to the next start of the system, as on Windows.
timeout 120 "$wine" wineboot --restart >/dev/null 2>&1 || fail "wineboot --restart"
wine_gui_ready

[ ! -e "$drive/My Apps" ] || fail "$other or the folder above it is still there"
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

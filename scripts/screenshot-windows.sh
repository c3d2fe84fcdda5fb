#!/usr/bin/env bash
# Takes a screenshot of the Windows program under Wine, beside the Linux one: starts the windows
# build's wakeminder.exe on a virtual X server in a scratch folder, waits for its window and its
# first display tick (read from another process), writes a PNG of the dialog and ends it.
#   scripts/screenshot-windows.sh [output.png]   (default docs/screenshot-wine.png; the
#                                                 windows preset already built)
#   WAKEMINDER_DPI=144 scripts/screenshot-windows.sh docs/screenshot-wine-144dpi.png
#                      at another DPI (96 is 100 %), in a prefix of its own kept for it
#                      (build/windows-wine-144dpi), on a screen large enough for the dialog
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/wine.sh
source scripts/lib/windows_dialog.sh
out=$(realpath -m "${1:-docs/screenshot-wine.png}")
program=$PWD/build/windows/app/wakeminder.exe
dialog_probe=$PWD/build/windows/tests/windows/dialog_probe.exe
[ -f "$program" ] && [ -f "$dialog_probe" ] || { echo "build the windows preset first" >&2; exit 1; }

wine_find
work=$(mktemp -d)
pid=""
trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null; wine_stop; xvfb_stop; rm -rf "$work"' EXIT
dpi=${WAKEMINDER_DPI:-96}
if [ "$dpi" = 96 ]; then
  wine_prefix_init build/windows-wine
else
  wine_prefix_init "build/windows-wine-${dpi}dpi"
fi
wine_set_dpi "$dpi"
xvfb_start "$work" 2048x1536x24
wine_gui_ready
(cd "$work" && exec "$wine" "$program") &
pid=$!
window=$(wine_wait_for_window "$dialog_title" "$pid" 30)
dialog_wait_text "$IDC_TIME" '^[0-9]{2}:[0-9]{2}:[0-9]{2}$' >/dev/null
# A tick later every control has painted at least once.
dialog_wait_text "$IDC_STATUS" '^Not Armed$' >/dev/null
mkdir -p "$(dirname "$out")"
import -window "$window" "$out"
xdotool key Escape
timeout 30 tail --pid="$pid" -f /dev/null
wait "$pid"
pid=""
echo "$out"

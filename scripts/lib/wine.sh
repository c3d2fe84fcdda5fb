# Wine for the Windows stage and the Windows benchmarks: finding wine64, one scratch prefix set up
# for programs with and without windows, and a virtual X server for those with. Source it.
#
#   source scripts/lib/wine.sh
#   wine_find || exit 1                 # sets $wine and $wineserver
#   wine_prefix_init build/windows-wine # exports WINEPREFIX, WINEDEBUG, WINEDLLOVERRIDES
#   wine_set_dpi 144                    # the display's DPI in the prefix (96 is 100 %)
#   xvfb_start "$scratch"               # exports DISPLAY; xvfb_stop ends it
#   wine_gui_ready                      # before each program with a window
#   wine_stop                           # ends every Wine process of the prefix
#
# What the prefix needs, and why:
#   - fonts-wine's fonts in its Fonts folder: Debian's Wine does not read its own, and without
#     them the dialog font is a fallback with other metrics (the dialog comes out 465 px wide
#     instead of 399);
#   - "Decorated" and "Managed" off for the X11 driver: there is no window manager on a virtual
#     X server, and with them on, every hide of a window stalls for 2 s waiting for one;
#   - no crash dialog from the debugger, which would wait for a click that never comes;
#   - no menu entries or file associations written for the user (winemenubuilder), no Mono or
#     Gecko installer prompts.

source "$(dirname "${BASH_SOURCE[0]}")/wait.sh"

# An interrupted or terminated script still runs its EXIT trap, which ends what it started.
trap 'exit 130' INT
trap 'exit 143' TERM
wine_fonts=/usr/share/wine/fonts
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-winemenubuilder.exe=d;mscoree=d;mshtml=d}

# wine_find: sets $wine (Debian's wine64 loader) and $wineserver beside it; fails with a message.
wine_find() {
  wine=/usr/lib/wine/wine64
  if [ ! -x "$wine" ]; then
    wine=$(command -v wine64) || {
      echo "wine64 is not installed (scripts/install-deps.sh)" >&2
      return 1
    }
  fi
  wineserver=$(dirname "$wine")/wineserver
  [ -x "$wineserver" ] || wineserver=$(command -v wineserver) || {
    echo "no wineserver beside $wine" >&2
    return 1
  }
}

# wine_prefix_init DIR: makes DIR (created when missing) the prefix of every Wine program started
# from here on and sets it up as described above. Idempotent; a few seconds on an existing prefix.
wine_prefix_init() {
  mkdir -p "$1"
  WINEPREFIX=$(cd "$1" && pwd)
  export WINEPREFIX
  # Once, before programs start in parallel: one started while the prefix is still being set up
  # fails. wineboot returns before the set-up ends; the wineserver's end waits for all of it.
  "$wine" wineboot --init >/dev/null 2>&1 || {
    echo "wineboot --init failed in $WINEPREFIX" >&2
    return 1
  }
  [ -d "$wine_fonts" ] || {
    echo "$wine_fonts is missing (fonts-wine, scripts/install-deps.sh)" >&2
    return 1
  }
  local fonts=$WINEPREFIX/drive_c/windows/Fonts
  mkdir -p "$fonts"
  cp -u "$wine_fonts"/* "$fonts"/
  local settings=$WINEPREFIX/wakeminder-settings.reg
  cat >"$settings" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Decorated"="N"
"Managed"="N"

[HKEY_CURRENT_USER\Software\Wine\WineDbg]
"ShowCrashDialog"=dword:00000000
REG
  "$wine" reg import "$(wine_path "$settings")" >/dev/null 2>&1 || {
    echo "importing the prefix's settings into $WINEPREFIX failed" >&2
    return 1
  }
  "$wineserver" -w
}

# wine_set_dpi DPI: makes DPI (96 is 100 %) the display's in the prefix, as the desktop's scale
# setting does; programs started after the prefix's wineserver has ended draw at it.
wine_set_dpi() {
  local settings=$WINEPREFIX/wakeminder-dpi.reg hex
  hex=$(printf '%08x' "$1")
  cat >"$settings" <<REG
REGEDIT4

[HKEY_CURRENT_USER\Control Panel\Desktop]
"LogPixels"=dword:$hex

[HKEY_LOCAL_MACHINE\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts]
"LogPixels"=dword:$hex
REG
  "$wine" reg import "$(wine_path "$settings")" >/dev/null 2>&1 || {
    echo "setting the DPI of $WINEPREFIX failed" >&2
    return 1
  }
  "$wineserver" -w
}

# wine_path UNIX-PATH: the same file as Wine's programs name it (Z: is the root).
wine_path() {
  local path
  path=$(realpath -m "$1")
  echo "Z:${path//\//\\}"
}

# wine_gui_ready: waits until the prefix's wineserver, and with it every program of the prefix, has
# ended, so that the next program with a window starts on a settled prefix (one started while the
# last wineserver winds down may lose its first window). Bounded: 60 s, then everything is ended.
wine_gui_ready() {
  timeout 60 "$wineserver" -w || {
    echo "the prefix's programs did not end within 60 s; ending them" >&2
    "$wineserver" -k 2>/dev/null || true
  }
}

# wine_stop: ends every program of the prefix and its wineserver.
wine_stop() {
  [ -n "${wineserver:-}" ] && [ -n "${WINEPREFIX:-}" ] || return 0
  "$wineserver" -k 2>/dev/null || true
  timeout 20 "$wineserver" -w 2>/dev/null || true
}

# xvfb_start DIR [SCREEN]: starts a virtual X server (SCREEN, default 1024x768x24) on a free
# display, keeping its display number in DIR, exports DISPLAY and sets $xvfb_pid. Fails when no
# display came within 20 s.
xvfb_start() {
  local file=$1/xvfb-display screen=${2:-1024x768x24}
  : >"$file"
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$file" >/dev/null 2>&1 &
  xvfb_pid=$!
  if wait_until 20 "$xvfb_pid" grep -q '^[0-9]' "$file"; then
    DISPLAY=:$(head -n 1 "$file")
    export DISPLAY
    return 0
  fi
  echo "Xvfb did not start" >&2
  return 1
}

# xvfb_stop: ends the virtual X server that xvfb_start started.
xvfb_stop() {
  [ -n "${xvfb_pid:-}" ] || return 0
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
}

# wine_wait_for_window TITLE PID [SECONDS]: waits (default 20 s) until a visible window whose title
# is exactly TITLE is mapped on $DISPLAY, or until process PID ends (PID "": no process to watch),
# and prints its X window id.
wine_wait_for_window() {
  local title=$1 pid=$2 seconds=${3:-20} window=""
  if wait_until "$seconds" "$pid" find_window "^${title}\$"; then
    echo "$window"
    return 0
  fi
  echo "no window \"$title\" appeared" >&2
  return 1
}

# wine_wait_for_no_window TITLE [SECONDS]: waits (default 20 s) until no visible window whose title
# is exactly TITLE is on $DISPLAY; fails when one is still there.
wine_wait_for_no_window() {
  local title=$1 seconds=${2:-20}
  wait_until "$seconds" "" no_window "^${title}\$" && return 0
  echo "the window \"$title\" is still there" >&2
  return 1
}

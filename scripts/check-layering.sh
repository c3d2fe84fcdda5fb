#!/usr/bin/env bash
# Checks every #include of the layers against the layering, each layer reaching only those below:
#   engine/           engine/, platform/kernel/ and the C++ standard library
#   app/              app/, engine/, platform/ui/, platform/sound/, platform/kernel/ and the
#                     C++ standard library (native services go through platform/)
#   platform/kernel/  platform/kernel/ and system headers (C++, POSIX, Win32); no Qt, no ALSA
#   platform/sound/   platform/sound/, platform/kernel/, system headers and ALSA; no Qt
#   platform/ui/      platform/ui/, platform/kernel/, system headers and Qt; no ALSA
# and through the headers they pull in: nothing engine/ or app/ includes reaches Qt or ALSA, and
# nothing platform/ui's public headers (platform/ui/*.h) include reaches Qt. Inside platform/ui,
# the seam (platform/ui/detail/*) and each backend (platform/ui/detail/qt/, detail/win/) reach the
# public side only through the seam: of platform/ui they include the seam, their own backend's
# files and the plain types, messages, styles and template records, never the public classes
# (wnd.h, dialog.h, win_app.h, gdi.h, ...) nor the other backend; and the public side knows a
# backend only through the seam (only the test library, platform/ui/testing/, reaches into one).
# Reports every offending file and include, then fails.
#   scripts/check-layering.sh [source root]   (default: this script's tree)
set -euo pipefail

root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
cd "$root"

# The C++20 standard library, and the C library headers it keeps.
standard_headers=" algorithm any array atomic barrier bit bitset charconv chrono codecvt compare
  complex concepts condition_variable coroutine deque exception execution expected filesystem
  format forward_list fstream functional future initializer_list iomanip ios iosfwd iostream
  istream iterator latch limits list locale map memory memory_resource mutex new numbers numeric
  optional ostream queue random ranges ratio regex scoped_allocator semaphore set shared_mutex
  source_location span sstream stack stdexcept stop_token streambuf string string_view syncstream
  system_error thread tuple type_traits typeindex typeinfo unordered_map unordered_set utility
  valarray variant vector version
  cassert cctype cerrno cfenv cfloat cinttypes climits clocale cmath csetjmp csignal cstdarg
  cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype
  assert.h ctype.h errno.h fenv.h float.h inttypes.h limits.h locale.h math.h setjmp.h signal.h
  stdarg.h stddef.h stdint.h stdio.h stdlib.h string.h time.h uchar.h wchar.h wctype.h "
standard_headers=$(tr -s ' \n' '  ' <<<"$standard_headers")

is_standard() { [[ "$standard_headers" == *" $1 "* ]]; }

# What of platform/ui's public side the seam and the backends may include: the types, messages,
# styles and template records the seam's functions speak in, and no class.
seam_plain_headers=" platform/ui/ui_types.h platform/ui/messages.h platform/ui/window_styles.h
  platform/ui/dialog_template.h "
seam_plain_headers=$(tr -s ' \n' '  ' <<<"$seam_plain_headers")
is_qt() { [[ "$1" =~ ^(Q[A-Za-z0-9]*|Qt[A-Za-z0-9]*/.+|q[a-z0-9_]+\.h)$ ]]; }
is_alsa() { [[ "$1" =~ ^(alsa/.+|asoundlib\.h)$ ]]; }

# Sets layer to the layer a path is in.
layer_of() {
  case $1 in
    engine/*) layer=engine ;;
    app/*) layer=app ;;
    platform/kernel/*) layer=platform/kernel ;;
    platform/sound/*) layer=platform/sound ;;
    platform/ui/*) layer=platform/ui ;;
    *) layer=other ;;
  esac
}

# The layers each layer may include by a quoted path.
declare -A allowed_layers=(
  [engine]="engine platform/kernel"
  [app]="app engine platform/ui platform/sound platform/kernel"
  [platform/kernel]="platform/kernel"
  [platform/sound]="platform/sound platform/kernel"
  [platform/ui]="platform/ui platform/kernel"
)

# "<line> <kind> <name>" for each #include of a file, kind < or ", read once.
declare -A includes_of=()
read_includes() {
  [ -n "${includes_of[$1]+set}" ] && return 0
  includes_of[$1]=$(awk 'match($0, /^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"][^>"]+[>"]/) {
      text = substr($0, RSTART, RLENGTH)
      sub(/^[^<"]*/, "", text)
      print FNR, substr(text, 1, 1), substr(text, 2, length(text) - 2)
    }' "$1")
}

# Sets target to the file a quoted include names: a path from the source root, or one beside
# the including file.
resolve() {
  local file=$1 name=$2 beside
  beside=${file%/*}/$name
  if [ -f "$name" ]; then
    target=$name
  elif [ -f "$beside" ]; then
    target=$(realpath --relative-to=. "$beside")
  else
    target=$name
  fi
}

violations=0
report() {
  echo "check-layering: $1" >&2
  violations=$((violations + 1))
}

# Direct includes: quoted ones against the layers the file's layer may include, angle ones
# against its rule for system headers.
check_direct() {
  local file=$1 own line kind name
  layer_of "$file"
  own=$layer
  while read -r line kind name; do
    [ -n "$line" ] || continue
    if [ "$kind" = '"' ]; then
      resolve "$file" "$name"
      layer_of "$target"
      [[ " ${allowed_layers[$own]} " == *" $layer "* ]] ||
        report "$file:$line: includes \"$name\": $own may include only ${allowed_layers[$own]}"
    elif is_qt "$name" && [ "$own" != platform/ui ]; then
      report "$file:$line: includes <$name>: $own never includes Qt (only platform/ui's sources do)"
    elif is_alsa "$name" && [ "$own" != platform/sound ]; then
      report "$file:$line: includes <$name>: $own never includes ALSA (only platform/sound does)"
    elif { [ "$own" = engine ] || [ "$own" = app ]; } && ! is_standard "$name"; then
      report "$file:$line: includes <$name>: $own includes only the C++ standard library among system headers"
    fi
  done <<<"${includes_of[$file]}"
}

# Sets backend to the backend folder a path is in (platform/ui/detail/qt, ...), to the seam's
# folder for the seam's own files, or to nothing outside platform/ui/detail/.
backend_of() {
  case $1 in
    platform/ui/detail/*/*) backend=${1%/*} ;;
    platform/ui/detail/*) backend=platform/ui/detail ;;
    *) backend="" ;;
  esac
}

# The seam and the backends: of platform/ui only the seam, their own folder and the plain headers.
check_seam() {
  local file=$1 own line kind name
  backend_of "$file"
  own=$backend
  while read -r line kind name; do
    [ "$kind" = '"' ] || continue
    resolve "$file" "$name"
    case $target in
      platform/ui/*) ;;
      *) continue ;;
    esac
    backend_of "$target"
    if [ "$backend" = platform/ui/detail ] || { [ -n "$backend" ] && [ "$backend" = "$own" ]; } ||
      [[ "$seam_plain_headers" == *" $target "* ]]; then
      continue
    fi
    if [ -n "$backend" ]; then
      report "$file:$line: includes \"$name\": a backend includes no other backend's files"
    else
      report "$file:$line: includes \"$name\": the seam and the backends reach the public classes only through platform/ui/detail/backend.h"
    fi
  done <<<"${includes_of[$file]}"
}

# The public side: of the backends' folders nothing, the seam alone stands between.
check_public_side() {
  local file=$1 line kind name
  [[ $file != platform/ui/testing/* ]] || return 0
  while read -r line kind name; do
    [ "$kind" = '"' ] || continue
    resolve "$file" "$name"
    case $target in
      platform/ui/detail/*/*)
        report "$file:$line: includes \"$name\": the public side reaches a backend only through platform/ui/detail/backend.h"
        ;;
    esac
  done <<<"${includes_of[$file]}"
}

# Follows quoted includes from a file to the first system header the test picks out. Sets
# reached to "<chain>|<header> (<file>:<line>)", or to nothing; seen holds the files visited.
declare -A seen=()
reached=""
find_reached() {
  local file=$1 chain=$2 test=$3 line kind name
  reached=""
  [ -n "${seen[$file]+set}" ] && return 0
  seen[$file]=1
  [ -n "${includes_of[$file]+set}" ] || return 0
  while read -r line kind name; do
    [ -n "$line" ] || continue
    if [ "$kind" = '<' ]; then
      if "$test" "$name"; then
        reached="$chain|<$name> ($file:$line)"
        return 0
      fi
    else
      resolve "$file" "$name"
      find_reached "$target" "$chain -> $target" "$test"
      [ -z "$reached" ] || return 0
    fi
  done <<<"${includes_of[$file]}"
}

# Reports each quoted include of a file that leads to a header the test picks out; a file's own
# angle includes are check_direct's.
check_reach() {
  local file=$1 test=$2 what=$3 line kind name
  while read -r line kind name; do
    [ "$kind" = '"' ] || continue
    resolve "$file" "$name"
    seen=()
    find_reached "$target" "$target" "$test"
    [ -z "$reached" ] ||
      report "$file:$line: includes \"$name\", which reaches ${reached#*|} through ${reached%%|*}: $what"
  done <<<"${includes_of[$file]}"
}

mapfile -t sources < <(find engine app platform/kernel platform/sound platform/ui -type f \
  \( -name '*.h' -o -name '*.cpp' -o -name '*.in' \) | sort)
[ ${#sources[@]} -gt 0 ] || { echo "check-layering: no sources under $root" >&2; exit 2; }

# Every file is read once, before the chains through them are followed.
for file in "${sources[@]}"; do
  read_includes "$file"
done

for file in "${sources[@]}"; do
  check_direct "$file"
  case $file in
    engine/* | app/*)
      layer_of "$file"
      check_reach "$file" is_qt "$layer never reaches Qt"
      check_reach "$file" is_alsa "$layer never reaches ALSA"
      ;;
    platform/ui/detail/*) check_seam "$file" ;;
    platform/ui/*.cpp) check_public_side "$file" ;;
    platform/ui/*.h)
      check_public_side "$file"
      # platform/ui may use Qt, but only in its sources and the Qt backend (detail/qt/).
      while read -r line kind name; do
        if [ "$kind" = '<' ] && is_qt "$name"; then
          report "$file:$line: includes <$name>: platform/ui's public headers expose no Qt (keep it in the .cpp files or detail/qt/)"
        fi
      done <<<"${includes_of[$file]}"
      check_reach "$file" is_qt "platform/ui's public headers expose no Qt"
      ;;
  esac
done

if [ $violations -gt 0 ]; then
  echo "check-layering: FAIL: $violations include(s) break the layering" >&2
  exit 1
fi
echo "check-layering: ok: ${#sources[@]} files keep to the layering"

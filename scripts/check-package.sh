#!/usr/bin/env bash
# Proves the installed package from a configured and built build directory:
#   1. `cmake --install` into a temporary prefix; every installed header compiles on its own
#      against that prefix under strict consumers: g++ with -Wall -Wextra -Wpedantic -Wconversion
#      -Wshadow -Werror, and clang++-14 with -Weverything -Werror less the C++98-compatibility and
#      padding warnings; each also with `min` and `max` defined as function-like macros after the
#      standard headers, as a Windows program often has them;
#   2. examples/console_alarm builds against that prefix (find_package) and runs to its end;
#   3. a one-file program builds with `pkg-config --cflags --libs wakeminder` and runs, built by
#      g++ as an ordinary consumer and by both strict consumers with the macros; a file that
#      includes every installed header compiles through pkg-config under both strict consumers;
#   4. `cpack -G DEB` makes the .deb: it lists the program, its desktop entry and icons, the
#      headers, the static libraries and the CMake package; its pkg-config file names /usr; apt
#      resolves its dependencies; its program (the executable in bin/ and the module it loads
#      from lib/.../wakeminder/) starts (offscreen) from the unpacked tree;
#   5. the packaged files are hardened and clean: the program's two files are stripped and pass
#      hardening-check (PIE, stack protector, fortified libc calls, full RELRO with immediate
#      binding), the static libraries carry no debug sections and were built with the stack
#      protector, and usr/share/doc/wakeminder/copyright is a machine-readable copyright file;
#   6. lintian, Debian's own package checker, reports no error and no warning on the .deb (its
#      info and pedantic notes are advice, shown with `lintian -I --pedantic`, and do not fail).
# The program's parts are required when the build directory builds the demo program
# (WAKEMINDER_BUILD_UI); without it only the library parts are checked.
#   scripts/check-package.sh build/release
set -euo pipefail

report_name=check-package
source "$(dirname "${BASH_SOURCE[0]}")/lib/report.sh"

[ $# -eq 1 ] || {
  echo "usage: $0 <configured and built build directory>" >&2
  exit 2
}
[ -f "$1/CMakeCache.txt" ] || fail "$1 is not a configured build directory (no CMakeCache.txt)"
build=$(cd "$1" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)

with_app=0
grep -q '^WAKEMINDER_BUILD_UI:BOOL=ON$' "$build/CMakeCache.txt" && with_app=1

work=$(mktemp -d "${TMPDIR:-/tmp}/wakeminder-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

step "install into a temporary prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" ||
  { cat "$work/install.log" >&2; fail "cmake --install $build"; }

# Paths below a prefix; the library directory is lib or lib/<multiarch>, as configured.
headers=(
  include/wakeminder/engine/wakeminder.h
  include/wakeminder/engine/repeat_parms.h
  include/wakeminder/platform/kernel/critical_section.h
  include/wakeminder/platform/kernel/event_deadlines.h
  include/wakeminder/platform/kernel/local_time.h
  include/wakeminder/platform/kernel/sync.h
  include/wakeminder/platform/kernel/thread_annotations.h
  include/wakeminder/platform/kernel/win_types.h
  include/wakeminder/platform/kernel/window_message.h
)
library_files=(
  libwakeminder_engine.a
  libwakeminder_platform_kernel.a
  cmake/Wakeminder/WakeminderConfig.cmake
  cmake/Wakeminder/WakeminderConfigVersion.cmake
  cmake/Wakeminder/WakeminderTargets.cmake
  pkgconfig/wakeminder.pc
)
app_files=(
  bin/wakeminder
  share/man/man1/wakeminder.1.gz
  share/applications/wakeminder.desktop
)
for size in 16 32 48 64 128 256; do
  app_files+=("share/icons/hicolor/${size}x${size}/apps/wakeminder.png")
done

pc_file=$(find "$prefix" -path '*/pkgconfig/wakeminder.pc')
[ -n "$pc_file" ] || fail "no pkgconfig/wakeminder.pc under the prefix"
libdir=$(dirname "$(dirname "$pc_file")")
for file in "${headers[@]}"; do
  [ -f "$prefix/$file" ] || fail "not installed: $file"
done
for file in "${library_files[@]}"; do
  [ -f "$libdir/$file" ] || fail "not installed: ${libdir#"$prefix"/}/$file"
done
# The *_native.h headers are the operating system's side of the kernel, for its own sources.
native=$(find "$prefix/include" -name '*_native.h')
[ -z "$native" ] || fail "installed, though only the kernel's own sources use them: $native"
if [ $with_app -eq 1 ]; then
  for file in "${app_files[@]}"; do
    [ -f "$prefix/$file" ] || fail "not installed: $file"
  done
  # The program proper, which the executable loads from its place relative to bin/.
  [ -f "$libdir/wakeminder/wakeminder.so" ] ||
    fail "not installed: ${libdir#"$prefix"/}/wakeminder/wakeminder.so (the program's module)"
fi

step "strict consumers: every installed header on its own"
command -v clang++-14 >/dev/null || fail "clang++-14 is missing (Debian package clang-14)"
strict_gcc=(g++ -std=c++20 -Wall -Wextra -Wpedantic -Wconversion -Wshadow -Werror)
strict_clang=(clang++-14 -std=c++20 -Weverything -Wno-c++98-compat -Wno-c++98-compat-pedantic
  -Wno-padded -Werror)
installed_headers=("$prefix"/include/wakeminder/engine/*.h "$prefix"/include/wakeminder/platform/kernel/*.h)

# Writes to $1 what a consumer with min and max macros has before our headers: the standard C++
# headers that the files $2... include (not the platform's .h ones, which only Windows has), then
# the two macros.
write_minmax_prelude() {
  local prelude=$1
  shift
  {
    echo '// The standard headers first, then min and max as function-like macros.'
    grep -ho '^#include <[^>.]*>' "$@" | sort -u
    echo '#define min(a, b) (((a) < (b)) ? (a) : (b))'
    echo '#define max(a, b) (((a) > (b)) ? (a) : (b))'
  } >"$prelude"
}

# strict_builds <what> <source> <prelude> <output or -> <flags...>
# Compiles <source> four ways at once: g++ and clang++-14 strict, each without and with <prelude>
# included first; links each to <output>.<way> unless <output> is -, which only checks the syntax.
# Fails with the diagnostics of the first way that fails.
strict_builds() {
  local what=$1 source=$2 prelude=$3 output=$4
  shift 4
  local ways=(gcc gcc-minmax clang clang-minmax) way pids=() i=0
  for way in "${ways[@]}"; do
    local command=()
    case $way in
      gcc*) command=("${strict_gcc[@]}") ;;
      clang*) command=("${strict_clang[@]}") ;;
    esac
    [[ $way == *-minmax ]] && command+=(-include "$prelude")
    if [ "$output" = - ]; then
      command+=(-fsyntax-only "$source")
    else
      command+=("$source" -o "$output.$way")
    fi
    "${command[@]}" "$@" >"$work/strict.$way.log" 2>&1 &
    pids+=($!)
  done
  for way in "${ways[@]}"; do
    if ! wait "${pids[$i]}"; then
      cat "$work/strict.$way.log" >&2
      fail "$what does not build under the strict consumer $way"
    fi
    i=$((i + 1))
  done
}

write_minmax_prelude "$work/minmax_headers.h" "${installed_headers[@]}"
for header in "${installed_headers[@]}"; do
  relative=${header#"$prefix"/include/wakeminder/}
  echo "#include \"$relative\"" >"$work/header_alone.cpp"
  strict_builds "the installed header $relative on its own" "$work/header_alone.cpp" \
    "$work/minmax_headers.h" - -I"$prefix/include/wakeminder"
done

step "build and run examples/console_alarm against the prefix"
cmake -S "$root/examples/console_alarm" -B "$work/console_alarm" -G Ninja \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_PACKAGE_NO_PACKAGE_REGISTRY=ON \
  -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >"$work/example-configure.log" ||
  { cat "$work/example-configure.log" >&2; fail "configuring the example against $prefix"; }
grep -q "Wakeminder_DIR:PATH=$libdir/cmake/Wakeminder" "$work/console_alarm/CMakeCache.txt" ||
  fail "the example found a Wakeminder package other than the one in $prefix"
cmake --build "$work/console_alarm" || fail "building the example"
timeout 30 "$work/console_alarm/console_alarm" || fail "the example exited with status $?"

step "build and run a pkg-config consumer against the prefix"
export PKG_CONFIG_PATH=$libdir/pkgconfig
[ "$(pkg-config --variable=prefix wakeminder)" = "$prefix" ] ||
  fail "pkg-config names prefix '$(pkg-config --variable=prefix wakeminder)', not $prefix"
cp "$root/tests/pkg_config_consumer/pc_consumer.cpp" "$work/pc_consumer.cpp"
read -ra pc_flags <<<"$(pkg-config --cflags --libs wakeminder)"
g++ -std=c++20 -Wall -Wextra -Wpedantic -Werror "$work/pc_consumer.cpp" -o "$work/pc_consumer" \
  "${pc_flags[@]}" || fail "building with pkg-config --cflags --libs wakeminder"
timeout 30 "$work/pc_consumer" || fail "the pkg-config consumer exited with status $?"

step "strict consumers through pkg-config"
write_minmax_prelude "$work/minmax_consumer.h" "${installed_headers[@]}" "$work/pc_consumer.cpp"
strict_builds "the pkg-config consumer" "$work/pc_consumer.cpp" "$work/minmax_consumer.h" \
  "$work/pc_consumer" "${pc_flags[@]}"
for way in gcc gcc-minmax clang clang-minmax; do
  timeout 30 "$work/pc_consumer.$way" >/dev/null ||
    fail "the pkg-config consumer built by the strict consumer $way exited with status $?"
done
for header in "${installed_headers[@]}"; do
  echo "#include \"${header#"$prefix"/include/wakeminder/}\""
done >"$work/every_header.cpp"
read -ra pc_cflags <<<"$(pkg-config --cflags wakeminder)"
strict_builds "a file including every installed header" "$work/every_header.cpp" \
  "$work/minmax_headers.h" - "${pc_cflags[@]}"

step "cpack -G DEB"
rm -rf "$build/package"
(cd "$build" && cpack -G DEB -B "$build/package") >"$work/cpack.log" ||
  { cat "$work/cpack.log" >&2; fail "cpack -G DEB in $build"; }
deb=$(find "$build/package" -maxdepth 1 -name 'wakeminder_*.deb')
if [ -z "$deb" ] || [ "$(wc -l <<<"$deb")" -ne 1 ]; then
  fail "expected one wakeminder_*.deb in $build/package"
fi
echo "built $deb"

[ "$(dpkg-deb -f "$deb" Package)" = wakeminder ] || fail "the package is not named wakeminder"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
if [ $with_app -eq 1 ]; then
  for package in libc6 libqt6widgets6 libqt6gui6 libasound2; do
    grep -q "$package" <<<"$depends" || fail "Depends lacks $package: '$depends'"
  done
fi

dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./||' >"$work/contents"
expect_in_deb() {
  grep -Eqx "$1" "$work/contents" || fail "the .deb lacks $1"
}
for file in "${headers[@]}"; do
  expect_in_deb "usr/$file"
done
for file in "${library_files[@]}"; do
  expect_in_deb "usr/lib/([^/]+/)?$file"
done
if [ $with_app -eq 1 ]; then
  for file in "${app_files[@]}"; do
    expect_in_deb "usr/$file"
  done
  expect_in_deb "usr/lib/([^/]+/)?wakeminder/wakeminder.so"
fi

# What apt would do on this machine: every dependency resolves (nothing is installed).
apt-get install --simulate "$deb" >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log" >&2; fail "apt-get cannot resolve the package's dependencies"; }

unpacked=$work/unpacked
dpkg-deb -x "$deb" "$unpacked"
deb_pc=$(find "$unpacked" -path '*/pkgconfig/wakeminder.pc')
grep -qx 'prefix=/usr' "$deb_pc" || fail "the packaged wakeminder.pc does not name prefix=/usr"

if [ $with_app -eq 1 ]; then
  for size in 16 32 48 64 128 256; do
    icon=$unpacked/usr/share/icons/hicolor/${size}x${size}/apps/wakeminder.png
    file "$icon" | grep -q "PNG image data, $size x $size," || fail "the ${size}x${size} icon is not a $size x $size PNG"
  done
  desktop=$unpacked/usr/share/applications/wakeminder.desktop
  for line in '[Desktop Entry]' Type=Application Exec=wakeminder Icon=wakeminder 'Categories=Utility;Clock;'; do
    grep -qxF "$line" "$desktop" || fail "the desktop entry lacks the line $line"
  done

  module=$(find "$unpacked/usr/lib" -path '*/wakeminder/wakeminder.so')
  missing_libs=$(ldd "$unpacked/usr/bin/wakeminder" "$module" | grep 'not found' || true)
  [ -z "$missing_libs" ] || fail "the packaged program lacks libraries: $missing_libs"
  # The dialog runs until closed: still running after three seconds means it started.
  mkdir -m 700 "$work/run" "$work/xdg-runtime"
  status=0
  (cd "$work/run" && XDG_RUNTIME_DIR=$work/xdg-runtime QT_QPA_PLATFORM=offscreen \
    timeout 3 "$unpacked/usr/bin/wakeminder") || status=$?
  [ $status -eq 124 ] || fail "the packaged program did not stay up (exit status $status)"
fi

step "hardening, stripping and the copyright file"
command -v hardening-check >/dev/null || fail "hardening-check is missing (Debian package devscripts)"
if [ $with_app -eq 1 ]; then
  for program in "$unpacked/usr/bin/wakeminder" "$module"; do
    description=$(file -b "$program")
    grep -q ', stripped' <<<"$description" || fail "${program#"$unpacked"/} is not stripped: $description"
    # The checks are the hardening this Debian release's dpkg-buildflags asks for; it adds no
    # control-flow protection, so that one is not required.
    hardening-check --nocfprotection "$program" >"$work/hardening.log" ||
      { cat "$work/hardening.log" >&2; fail "${program#"$unpacked"/} lacks hardening (hardening-check above)"; }
  done
fi
archives=0
for archive in "$unpacked"/usr/lib/*/libwakeminder_*.a "$unpacked"/usr/lib/libwakeminder_*.a; do
  [ -f "$archive" ] || continue
  archives=$((archives + 1))
  name=${archive#"$unpacked"/}
  # Read whole before matching: grep -q leaving early would fail the pipe under pipefail.
  sections=$(readelf -S "$archive")
  ! grep -q '\.debug_' <<<"$sections" || fail "$name holds debug sections: it is not stripped"
  undefined=$(nm -u "$archive")
  grep -qw __stack_chk_fail <<<"$undefined" || fail "$name was not built with the stack protector"
done
[ $archives -gt 0 ] || fail "no libwakeminder_*.a under usr/lib in the .deb to check"
copyright=$unpacked/usr/share/doc/wakeminder/copyright
[ -f "$copyright" ] || fail "the .deb lacks usr/share/doc/wakeminder/copyright"
head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "usr/share/doc/wakeminder/copyright does not open with the machine-readable Format line"
for field in 'Upstream-Name: Wakeminder' 'Files: \*' 'Copyright: .+' 'License: .+'; do
  grep -Eqx "$field" "$copyright" || fail "usr/share/doc/wakeminder/copyright lacks a line '$field'"
done

step "lintian"
command -v lintian >/dev/null || fail "lintian is missing (Debian package lintian)"
status=0
lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 || status=$?
# lintian warns when it runs as root; that line is not about the package.
grep -v '^running with root privileges' "$work/lintian.log" || true
[ $status -eq 0 ] || fail "lintian reports the errors or warnings above on $deb (status $status)"
echo "lintian: no errors, no warnings"

if [ $with_app -eq 1 ]; then
  step "ok: library, CMake package, pkg-config, example and .deb with the program"
else
  step "ok: library, CMake package, pkg-config, example and .deb (no program: WAKEMINDER_BUILD_UI is off)"
fi

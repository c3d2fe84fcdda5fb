#!/usr/bin/env bash
# The Windows stage of the test command: cross-builds the program, its setup program, the library,
# the tests and the benchmarks with mingw-w64 (the `windows` preset) and runs them under wine64:
#   1. GoogleTest cross-built from Debian's sources into build/windows-deps (once);
#   2. the preset built, and its tests run by ctest through wine64 (the dialog's on a virtual X
#      server), and the dialog's font tests again on a display at 144 DPI;
#   3. `cmake --install` into a temporary prefix; examples/console_alarm and a second consumer are
#      cross-built against it with find_package(Wakeminder), run under wine64 and their output
#      checked;
#   4. on a virtual X server, the setup program's round trip (scripts/check-windows-setup.sh) and
#      the program end to end (scripts/check-windows-dialog.sh).
# Wine runs in its own scratch prefix (build/windows-wine), never in the user's ~/.wine, set up by
# scripts/lib/wine.sh; every test process goes through scripts/lib/wine-run.sh, which tries again
# only a run that failed before printing anything. Runs alone in a fresh clone.
#   scripts/test-windows.sh        (WAKEMINDER_JOBS: parallel jobs, default the number of cores)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
source scripts/lib/wine.sh

report_name=test-windows
report_started=$SECONDS
source scripts/lib/report.sh

jobs=${WAKEMINDER_JOBS:-$(nproc)}
toolchain=$root/cmake/mingw-w64-x86_64.cmake
deps=$root/build/windows-deps
wine_run=$root/scripts/lib/wine-run.sh
mkdir -p build
wine_find || fail "no Wine"
# The prefix's wineserver outlives the last program by a few seconds; end it with the stage.
trap wine_stop EXIT

if [ ! -f "$deps/lib/cmake/GTest/GTestConfig.cmake" ]; then
  step "cross-build GoogleTest from /usr/src/googletest"
  cmake -S /usr/src/googletest -B build/windows-gtest -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$deps" >build/windows-gtest.log 2>&1 ||
    { cat build/windows-gtest.log >&2; fail "configuring GoogleTest"; }
  cmake --build build/windows-gtest -j "$jobs" >>build/windows-gtest.log 2>&1 ||
    { tail -50 build/windows-gtest.log >&2; fail "building GoogleTest"; }
  cmake --install build/windows-gtest >>build/windows-gtest.log 2>&1 || fail "installing GoogleTest"
fi

step "build the windows preset"
cmake --preset windows -DCMAKE_CROSSCOMPILING_EMULATOR="$wine_run"
cmake --build --preset windows -j "$jobs"

work=$(mktemp -d "${TMPDIR:-/tmp}/wakeminder-windows.XXXXXX")
trap 'wine_stop; xvfb_stop; rm -rf "$work"' EXIT

step "set up the Wine prefix"
wine_prefix_init build/windows-wine || fail "setting up the Wine prefix"

step "tests under wine64"
# The dialog's tests show their windows on a virtual X server (one at a time: RESOURCE_LOCK).
xvfb_start "$work" || fail "no virtual X server"
ctest --preset windows -j "$jobs" | tee "$work/ctest.log" || fail "ctest under wine64"
# With a display the dialog's tests must really run, not skip as they do without one.
if grep -E '[0-9]+ - app\.dialog \(Skipped\)' "$work/ctest.log"; then
  fail "the dialog's tests made no window under Wine on the virtual X server"
fi
step "the dialog's fonts at 150 per cent (144 DPI) under wine64"
# In a prefix of its own whose display is at 144 DPI: every font of the dialog at that DPI.
(
  wine_prefix_init build/windows-wine-144dpi && wine_set_dpi 144 || exit 1
  trap wine_stop EXIT
  "$wine_run" build/windows/tests/app/app_dialog_test.exe --gtest_filter='*Fonts*' \
    >"$work/dpi144.log" 2>&1
) || { cat "$work/dpi144.log" >&2; fail "the dialog's fonts at 144 DPI"; }
grep -qE '^\[  PASSED  \] [1-9]' "$work/dpi144.log" || fail "no font test ran at 144 DPI"
xvfb_stop
prefix=$work/prefix

step "install into a temporary prefix"
cmake --install build/windows --prefix "$prefix" >"$work/install.log" ||
  { cat "$work/install.log" >&2; fail "cmake --install build/windows"; }

# Configures and builds a consumer project against the prefix, and no other package anywhere.
build_consumer() {
  local source=$1 binary=$2
  cmake -S "$source" -B "$binary" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DCMAKE_FIND_PACKAGE_NO_PACKAGE_REGISTRY=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
    >"$binary.log" 2>&1 || { cat "$binary.log" >&2; fail "configuring $source against $prefix"; }
  grep -q "Wakeminder_DIR:PATH=$prefix/" "$binary/CMakeCache.txt" ||
    fail "$source found a Wakeminder package other than the one in $prefix"
  cmake --build "$binary" >>"$binary.log" 2>&1 ||
    { cat "$binary.log" >&2; fail "building $source"; }
}

step "examples/console_alarm against the prefix, under wine64"
build_consumer "$root/examples/console_alarm" "$work/console_alarm"
output=$(timeout 60 "$wine_run" "$work/console_alarm/console_alarm.exe" | tr -d '\r') ||
  fail "console_alarm exited with status $?: $output"
echo "$output"
for n in 1 2 3 4; do
  grep -q "^notification $n of 4 (user value 42): due " <<<"$output" || fail "no notification $n"
done
[ "$(tail -1 <<<"$output")" = "the alarm has ended by itself" ] || fail "console_alarm did not end"

step "a second consumer: TRUE and FALSE defined first, every installed header, an alarm that fires"
cp -r "$root/tests/package_consumer" "$work/consumer"
for header in "$prefix"/include/wakeminder/engine/*.h "$prefix"/include/wakeminder/platform/kernel/*.h; do
  echo "#include \"${header#"$prefix"/include/wakeminder/}\""
done >"$work/consumer/installed_headers.h"
build_consumer "$work/consumer" "$work/consumer-build"
output=$(timeout 60 "$wine_run" "$work/consumer-build/consumer.exe" | tr -d '\r') ||
  fail "the second consumer exited with status $?"
[ "$output" = "consumer: fired" ] || fail "the second consumer printed '$output'"

if grep -q '^WAKEMINDER_BUILD_UI:BOOL=ON$' build/windows/CMakeCache.txt; then
  step "the setup program: install, start, uninstall under Wine"
  scripts/check-windows-setup.sh
  step "the program end to end under Wine"
  scripts/check-windows-dialog.sh build/windows
  step "ok: tests, consumers, the setup program and the program under wine64"
else
  step "ok: tests, console_alarm and an installed-package consumer under wine64; the windows build has no program (WAKEMINDER_BUILD_UI is off), so no setup program and no end-to-end check"
fi

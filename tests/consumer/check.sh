#!/usr/bin/env bash
# Builds tests/consumer, a program that takes the Wakeminder tree in with add_subdirectory, and
# checks that the tree kept to itself: only its two libraries (checked when configuring), no tests
# of its own, no install rules or CPack settings, and warning flags on its own targets only.
#   tests/consumer/check.sh <Wakeminder source tree> <scratch build directory> [<C++ compiler> [<generator>]]
set -euo pipefail

[ $# -ge 2 ] || {
  echo "usage: $0 <Wakeminder source tree> <scratch build directory> [<C++ compiler> [<generator>]]" >&2
  exit 2
}
source_dir=$(cd "$1" && pwd)
report_name=consumer
source "$source_dir/scripts/lib/report.sh"
build=$2
compiler=${3:-c++}
generator=${4:-Ninja}

# Cleared before each run, so that configuring checks afresh; only an earlier consumer build or an
# empty directory is cleared.
if [ -e "$build" ] && [ -n "$(ls -A "$build")" ] &&
  ! grep -qx 'CMAKE_PROJECT_NAME:STATIC=WakeminderConsumer' "$build/CMakeCache.txt" 2>/dev/null; then
  fail "$build is neither empty nor an earlier consumer build: refusing to clear it"
fi
rm -rf "$build"
mkdir -p "$build"
cmake -S "$source_dir/tests/consumer" -B "$build" -G "$generator" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
  -DWAKEMINDER_SOURCE_DIR="$source_dir" >"$build/configure.log" 2>&1 ||
  { cat "$build/configure.log" >&2; fail "configuring the consumer project"; }
cmake --build "$build" -j 2 >"$build/build.log" 2>&1 ||
  { cat "$build/build.log" >&2; fail "building the consumer project"; }

# Only the consumer's own test: a tree that registered its tests here would run them in the
# consumer's ctest.
tests=$(ctest --test-dir "$build" -N)
grep -qx 'Total Tests: 1' <<<"$tests" || fail "the consumer's ctest lists more than its own test:"$'\n'"$tests"
ctest --test-dir "$build" --output-on-failure --timeout 60 >"$build/ctest.log" 2>&1 ||
  { cat "$build/ctest.log" >&2; fail "the consumer program failed"; }

# CPack settings live in the top build directory, where the tree's would replace the consumer's.
[ ! -e "$build/CPackConfig.cmake" ] || fail "the tree wrote CPack settings into the consumer's build directory"

# Installing the consumer installs the consumer's program and nothing of the tree's.
cmake --install "$build" --prefix "$build/prefix" >"$build/install.log" 2>&1 ||
  { cat "$build/install.log" >&2; fail "installing the consumer project"; }
installed=$(cd "$build/prefix" && find . -type f | sort)
[ "$installed" = ./bin/wakeminder_consumer ] ||
  fail "installing the consumer installed more than bin/wakeminder_consumer:"$'\n'"$installed"

# The warning flags are the tree's own: on its sources, never on the consumer's.
compile_line() {
  # The compile command of the one source file whose path ends in $1.
  awk -v end="$1\"" 'index($0, "\"command\"") && index($0, end) { print; exit }' "$build/compile_commands.json"
}
has_flag() { [[ " $2 " == *" $1 "* ]]; }
consumer_line=$(compile_line "tests/consumer/main.cpp")
engine_line=$(compile_line "engine/wakeminder.cpp")
if [ -z "$consumer_line" ] || [ -z "$engine_line" ]; then
  fail "compile_commands.json lacks the consumer's main.cpp or the engine's wakeminder.cpp"
fi
for flag in -Wall -Wextra -Wpedantic; do
  ! has_flag "$flag" "$consumer_line" || fail "the tree gave the consumer's own source $flag: $consumer_line"
  has_flag "$flag" "$engine_line" || fail "the tree's engine compiles without $flag: $engine_line"
done

echo "consumer: ok: the engine builds through add_subdirectory and keeps its tests, install rules and flags to itself"

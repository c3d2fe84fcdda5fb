#!/usr/bin/env bash
# The layering check against one include at a time in a scratch tree: what the seam and the
# backends of platform/ui may include and what they may not, and that the public side reaches a
# backend only through the seam. Each case names the including file, the include, and whether the
# check must refuse it; a refusal must name the file and the include.
#   tests/layering/check.sh <source root>
set -euo pipefail
script=$1/scripts/check-layering.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# file | include | refused (1) or kept (0)
cases=(
  "platform/ui/detail/qt/window.cpp|platform/ui/wnd.h|1"
  "platform/ui/detail/qt/end_signals.cpp|platform/ui/win_app.h|1"
  "platform/ui/detail/qt/gdi.cpp|platform/ui/gdi.h|1"
  "platform/ui/detail/qt/dialog_window.h|platform/ui/dialog.h|1"
  "platform/ui/detail/win/dialog.cpp|platform/ui/detail/qt/window.h|1"
  "platform/ui/detail/qt/window.cpp|platform/ui/detail/win/window.h|1"
  "platform/ui/detail/wnd_binding.h|platform/ui/wnd.h|1"
  "platform/ui/wnd.cpp|platform/ui/detail/qt/window.h|1"
  "platform/ui/dialog.h|platform/ui/detail/win/window.h|1"
  "platform/ui/detail/qt/window.cpp|platform/ui/detail/backend.h|0"
  "platform/ui/detail/qt/window.cpp|platform/ui/detail/qt/dialog_window.h|0"
  "platform/ui/detail/win/backend.cpp|platform/ui/detail/wnd_binding.h|0"
  "platform/ui/detail/qt/window.h|platform/ui/messages.h|0"
  "platform/ui/detail/qt/window.h|platform/ui/window_styles.h|0"
  "platform/ui/detail/win/dialog.cpp|platform/ui/dialog_template.h|0"
  "platform/ui/detail/backend.h|platform/ui/ui_types.h|0"
  "platform/ui/wnd.cpp|platform/ui/detail/backend.h|0"
  "platform/ui/testing/input_qt.cpp|platform/ui/detail/qt/window.h|0"
)

failures=0
for entry in "${cases[@]}"; do
  IFS='|' read -r file include refused <<<"$entry"
  tree=$scratch/tree
  rm -rf "$tree"
  mkdir -p "$tree"/{engine,app,platform/kernel,platform/sound} "$tree/$(dirname "$file")" \
    "$tree/$(dirname "$include")"
  : >"$tree/$include"
  echo "#include \"$include\"" >"$tree/$file"
  status=0
  output=$("$script" "$tree" 2>&1) || status=$?
  if [ "$refused" = 1 ]; then
    if [ $status -ne 1 ] || [[ $output != *"$file:1: includes \"$include\""* ]]; then
      echo "FAIL: $file including $include must be refused, naming both (status $status): $output"
      failures=$((failures + 1))
    fi
  elif [ $status -ne 0 ]; then
    echo "FAIL: $file including $include must be kept (status $status): $output"
    failures=$((failures + 1))
  fi
done
[ $failures -eq 0 ] || exit 1
echo "layering check: ${#cases[@]} cases as they should be"

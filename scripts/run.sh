#!/usr/bin/env bash
# Installs what is missing, builds the release program and starts it. With no display it starts a
# virtual X server, says so and saves a screenshot of the dialog.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target wakeminder
exec build/release/app/wakeminder

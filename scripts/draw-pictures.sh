#!/usr/bin/env bash
# Draws the interface pictures of the Resources folder again (resources/drawing/) and writes
# them into resources/, where they are committed.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${PELLIDOR_JOBS:-3}
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build -j "$jobs" --target pellidor_draw_pictures
build/resources/pellidor_draw_pictures resources
git status --short resources

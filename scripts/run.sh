#!/usr/bin/env bash
# Builds the program and starts it, passing on its options:
#
#   scripts/run.sh [--connect=<server>[/<quiz>]]
#
# On a fresh Debian 12 machine it first installs the packages that are missing (scripts/setup-debian.sh).
# The build goes into build/ (PELLIDOR_JOBS sets the number of parallel jobs, 3 by default).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup-debian.sh

jobs=${PELLIDOR_JOBS:-3}
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build -j "$jobs" --target pellidor pellidor_resources

exec build/bin/pellidor "$@"

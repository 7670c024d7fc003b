#!/usr/bin/env bash
# Runs a command with Qt's offscreen platform, as the tests that need no window system run: the
# fonts and text measurement are real, nothing is shown. As root, web views run without
# Chromium's sandbox, which refuses to run as root otherwise. The program itself never turns the
# sandbox off.
#
#   scripts/run-offscreen.sh <command> [<argument>...]
set -euo pipefail

export QT_QPA_PLATFORM=offscreen
if [ "$(id -u)" -eq 0 ]; then
    export QTWEBENGINE_DISABLE_SANDBOX=1
fi
exec "$@"

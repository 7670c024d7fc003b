#!/usr/bin/env bash
# Runs a command on a virtual X display of its own (Xvfb, through xvfb-run), as the tests that
# need real windows or a web view run: with Qt's X11 platform, a 1280 x 1024 screen, and, as
# root, without Chromium's sandbox, which refuses to run as root otherwise. The program itself
# never turns the sandbox off.
#
# Xvfb has no graphics hardware, so web views are painted in software either way; Qt Quick's own
# software renderer paints them here. The OpenGL path (Mesa's software OpenGL) copies the whole
# window several times for every frame the page shows: an animated page kept the main thread
# busy with that alone, most of all under AddressSanitizer on a busy machine, where a page took
# minutes to load and the tests' deadlines passed. The software renderer needs a fifth of the
# processor time, and pages load in seconds there.
#
#   scripts/run-on-display.sh <command> [<argument>...]
set -euo pipefail

export QT_QPA_PLATFORM=xcb
export QT_QUICK_BACKEND=software
if [ "$(id -u)" -eq 0 ]; then
    export QTWEBENGINE_DISABLE_SANDBOX=1
fi
# xvfb-run -a takes the first free display number from its start; a random start keeps runs that
# begin at the same moment (other build trees on the machine) from reaching for the same one.
exec xvfb-run -a -n $((RANDOM % 800 + 100)) -s "-screen 0 1280x1024x24 -nolisten tcp" "$@"

#!/usr/bin/env bash
# Runs a command with a desktop accessibility bus of its own, as a screen reader finds programs on
# a student's desktop: a D-Bus session (dbus-run-session) whose accessibility bus (at-spi2-core's
# bus launcher, which starts the registry) runs before the command starts, and Qt's bridge to it
# turned on whether or not a screen reader is running. The tests that read the windows as a
# screen reader does run through it, on a virtual display (scripts/run-on-display.sh) whose
# X server the bus then knows.
#
#   scripts/run-on-accessibility-bus.sh <command> [<argument>...]
set -euo pipefail

if [ "${1:-}" != "--inside-session" ]; then
    exec dbus-run-session -- "$0" --inside-session "$@"
fi
shift
if [ $# -eq 0 ]; then
    echo "usage: $0 <command> [<argument>...]" >&2
    exit 2
fi
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# Qt's bridge connects to an accessibility bus that is there when the program starts, and never
# starts one itself: asking for its address starts it.
dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null
exec "$@"

#!/usr/bin/env bash
# Runs a command on a Wayland compositor of its own, as a student's Debian or Ubuntu desktop session
# is by default: headless weston (nothing is shown; it paints every window in memory, and lets its
# own screenshot client, weston-screenshooter, read the screen) with Qt's Wayland platform. The compositor gets a runtime folder of its own (mode 0700), so runs
# side by side never meet, and ends with the command. As root, without Chromium's sandbox, as
# scripts/run-on-display.sh.
#
# On Wayland the compositor alone places and stacks the windows and decides which has the
# keyboard: a program cannot put a window above another program's, nor tell where its own stand.
#
#   scripts/run-on-wayland.sh <command> [<argument>...]
set -euo pipefail

if [ $# -eq 0 ]; then
    echo "usage: $0 <command> [<argument>...]" >&2
    exit 2
fi

runtime=$(mktemp -d "${TMPDIR:-/tmp}/pellidor-wayland-XXXXXX")
chmod 700 "$runtime"
socket=pellidor-wayland-0
weston_pid=
cleanup() {
    if [ -n "$weston_pid" ]; then
        kill "$weston_pid" 2>/dev/null || true
        wait "$weston_pid" 2>/dev/null || true
    fi
    rm -rf "$runtime"
}
trap cleanup EXIT

# --debug lets the screenshot client in; --use-pixman paints (the headless default paints nothing).
XDG_RUNTIME_DIR=$runtime weston --debug --backend=headless-backend.so --use-pixman --socket="$socket" \
    --idle-time=0 --width=1280 --height=1024 >"$runtime/weston.log" 2>&1 &
weston_pid=$!
# The compositor takes clients once its socket is there; a busy machine gives it longer (the
# deadlines' factor, scripts/time-factor.sh).
tries=$(awk -v f="$("$(dirname "$0")/time-factor.sh")" 'BEGIN { print int(300 * f) }')
for _ in $(seq "$tries"); do
    if [ -S "$runtime/$socket" ] || ! kill -0 "$weston_pid" 2>/dev/null; then
        break
    fi
    sleep 0.1
done
if [ ! -S "$runtime/$socket" ]; then
    echo "run-on-wayland: weston did not start:" >&2
    cat "$runtime/weston.log" >&2
    exit 1
fi

export XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland QT_QUICK_BACKEND=software
# The keys a test makes reach the widgets without the compositor's keyboard, and Qt 6.4's Wayland
# text input reads that keyboard then and crashes without one: the compose input context, as on X11.
export QT_IM_MODULE=compose
# No X display: nothing reaches one by mistake.
unset DISPLAY
if [ "$(id -u)" -eq 0 ]; then
    export QTWEBENGINE_DISABLE_SANDBOX=1
fi
status=0
"$@" || status=$?
exit "$status"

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
# With --window-manager, a window manager (openbox, xfwm4, fluxbox, icewm, or metacity or mutter
# where they are installed: the suite does not use them) runs on the display beside the command, as
# on a student's desktop, where it decides how windows stack and which one has the keyboard; the
# command finds its name in PELLIDOR_TEST_WINDOW_MANAGER. Without it, no window manager runs:
# nothing restacks the windows or moves the keyboard but the program itself.
#
#   scripts/run-on-display.sh [--window-manager openbox|xfwm4|fluxbox|icewm|metacity|mutter] <command> [<argument>...]
set -euo pipefail

if [ "${1:-}" = "--in-display" ]; then
    # Inside the display: the window manager first, the command once it manages the screen.
    manager=$2
    shift 2
    log=$(mktemp "${TMPDIR:-/tmp}/pellidor-window-manager-XXXXXX")
    home=$(mktemp -d "${TMPDIR:-/tmp}/pellidor-window-manager-home-XXXXXX")
    manager_pid=
    start_manager() {
        case $manager in
        openbox) "$manager" --sm-disable >>"$log" 2>&1 & ;;
        # xfwm4 reads its settings through Xfconf, a D-Bus service, and exits without a session
        # bus: it gets one of its own, which the command under test does not see (nor does xfwm4
        # start the accessibility bus on it).
        xfwm4) NO_AT_BRIDGE=1 dbus-run-session -- "$manager" --compositor=off --sm-client-disable \
            >>"$log" 2>&1 & ;;
        # fluxbox writes its settings into the home folder as it starts: it gets one of its own,
        # with its default keys and a key that shows the desktop (Super+D, as openbox's), which
        # its defaults leave to the student to bind.
        # metacity and mutter, as xfwm4, read their settings over a session bus of their own.
        metacity) NO_AT_BRIDGE=1 dbus-run-session -- "$manager" --replace >>"$log" 2>&1 & ;;
        mutter) NO_AT_BRIDGE=1 dbus-run-session -- "$manager" --x11 --replace --sm-disable >>"$log" 2>&1 & ;;
        # icewm, with its default keys and its taskbar, keeps what it writes in a home of its own.
        icewm) HOME=$home "$manager" >>"$log" 2>&1 & ;;
        fluxbox)
            mkdir -p "$home/.fluxbox"
            { cat /etc/X11/fluxbox/keys; echo "Mod4 d :ShowDesktop"; } >"$home/.fluxbox/keys"
            HOME=$home "$manager" >>"$log" 2>&1 &
            ;;
        esac
        manager_pid=$!
    }
    # dbus-run-session ends its bus only when its command ends: its children go first, else the
    # bus would outlive the display. The window manager is waited for (fluxbox writes into its
    # home as it goes), two seconds at most, and killed after them.
    stop_manager() {
        pkill -TERM -P "$manager_pid" 2>/dev/null || true
        kill "$manager_pid" 2>/dev/null || true
        for _ in $(seq 20); do
            kill -0 "$manager_pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "$manager_pid" 2>/dev/null || true
        wait "$manager_pid" 2>/dev/null || true
        rm -rf "$log" "$home"
    }
    trap stop_manager EXIT
    start_manager
    # A window manager that manages the screen names itself on the root window; a busy machine
    # gives it longer (the deadlines' factor, scripts/time-factor.sh). On a machine starting many
    # displays at once one now and then fails to open its display: it is started again, twice at
    # most.
    tries=$(awk -v f="$("$(dirname "$0")/time-factor.sh")" 'BEGIN { print int(300 * f) }')
    starts=1
    for _ in $(seq "$tries"); do
        if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; then
            break
        fi
        if ! kill -0 "$manager_pid" 2>/dev/null && [ "$starts" -lt 3 ]; then
            starts=$((starts + 1))
            start_manager
        fi
        sleep 0.1
    done
    if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; then
        echo "run-on-display: $manager did not start on the display:" >&2
        cat "$log" >&2
        exit 1
    fi
    export PELLIDOR_TEST_WINDOW_MANAGER=$manager
    # Not exec: the window manager goes when the command ends.
    status=0
    "$@" || status=$?
    exit "$status"
fi

manager=
if [ "${1:-}" = "--window-manager" ]; then
    manager=${2:-}
    case $manager in
    openbox | xfwm4 | fluxbox | icewm | metacity | mutter) ;;
    *)
        echo "usage: $0 [--window-manager openbox|xfwm4|fluxbox|icewm|metacity|mutter] <command> [<argument>...]" >&2
        exit 2
        ;;
    esac
    shift 2
fi

export QT_QPA_PLATFORM=xcb
export QT_QUICK_BACKEND=software
if [ "$(id -u)" -eq 0 ]; then
    export QTWEBENGINE_DISABLE_SANDBOX=1
fi
inside=()
if [ -n "$manager" ]; then
    inside=("$0" --in-display "$manager")
fi
# xvfb-run -a takes the first free display number from its start; a random start keeps runs that
# begin at the same moment (other build trees on the machine) from reaching for the same one.
exec xvfb-run -a -n $((RANDOM % 800 + 100)) -s "-screen 0 1280x1024x24 -nolisten tcp" "${inside[@]}" "$@"

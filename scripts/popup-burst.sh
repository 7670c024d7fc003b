#!/usr/bin/env bash
# Plays a student's burst of pop-ups on a locked quiz many times, beside each window manager and
# beside CPU hogs on the same cores, for the figures in the docs: runs
# KioskShieldTest.ABurstOfPopUpsFromTheKeysNeverLeavesTheKeyboardFree (Alt+Down and Escape on a
# locked window's list, typed through the X server, three bursts of eight pairs a run, while another
# X client tries to take the keyboard all the while; then the window manager's kill key, where it
# has one) the given number of times per window manager, and prints a Markdown table: a row per
# window manager, with the runs, the runs that failed, how often the other client had the keyboard
# (0 expected) and the load average while they ran (mean and most, read every 2 s). The suite plays
# the case once beside each window manager; this is the many runs a rare moment needs.
#
#   scripts/popup-burst.sh [--build <build folder>] [--runs <N>] [--busy <N>] [<window manager>...]
#
# The window managers default to none (a bare X session), openbox, xfwm4, fluxbox and icewm
# (scripts/run-on-display.sh); "none" runs without one. --runs defaults to 20. --busy N starts
# `stress-ng --cpu N --io 1` for the whole run, on the cores this script may use (run it under
# `taskset -c ...` to choose them), as `scripts/test.sh --busy` does. test_ui_display is built
# already.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
runs=20
hogs=0
while [ $# -gt 0 ]; do
    case $1 in
    --build)
        build=$(cd "$2" && pwd)
        shift 2
        ;;
    --runs)
        runs=$2
        shift 2
        ;;
    --busy)
        hogs=$2
        shift 2
        ;;
    *) break ;;
    esac
done
managers=("$@")
if [ ${#managers[@]} -eq 0 ]; then
    managers=(none openbox xfwm4 fluxbox icewm)
fi
logs=$(mktemp -d "${TMPDIR:-/tmp}/pellidor-popup-burst-XXXXXX")
hog_pid=
sampler_pid=
cleanup() {
    [ -n "$sampler_pid" ] && kill "$sampler_pid" 2>/dev/null || true
    [ -n "$hog_pid" ] && kill "$hog_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$logs"
}
trap cleanup EXIT
if [ "$hogs" -gt 0 ]; then
    stress-ng --cpu "$hogs" --io 1 --quiet &
    hog_pid=$!
fi

echo "| Window manager | Runs | Runs failed | Keyboard taken by the other client | Load average (mean, most) |"
echo "|---|---|---|---|---|"
for manager in "${managers[@]}"; do
    display=()
    if [ "$manager" != none ]; then
        display=(--window-manager "$manager")
    fi
    : >"$logs/load"
    (while true; do
        cut -d' ' -f1 /proc/loadavg >>"$logs/load"
        sleep 2
    done) &
    sampler_pid=$!
    "$root/scripts/run-on-display.sh" "${display[@]}" "$build/tests/test_ui_display" \
        --gtest_filter='KioskShieldTest.ABurstOfPopUpsFromTheKeys*' --gtest_repeat="$runs" \
        >"$logs/$manager.log" 2>&1 || true
    kill "$sampler_pid" 2>/dev/null || true
    wait "$sampler_pid" 2>/dev/null || true
    sampler_pid=
    ran=$(grep -c '^\[ PROBE    \]' "$logs/$manager.log" || true)
    failed=$(grep -c '^\[  FAILED  \] KioskShieldTest.ABurstOfPopUpsFromTheKeys.* ms)$' "$logs/$manager.log" || true)
    taken=$(sed -n 's/^\[ PROBE    \] .* the keyboard taken \([0-9]*\) times.*/\1/p' "$logs/$manager.log" |
        awk '{ s += $1 } END { print s + 0 }')
    load=$(awk '{ s += $1; if ($1 > m) m = $1 } END { if (NR) printf "%.1f, %.1f", s / NR, m; else print "-" }' \
        "$logs/load")
    echo "| $manager | $ran | $failed | $taken | $load |"
    if [ "$failed" -gt 0 ] || [ "$ran" -lt "$runs" ]; then
        grep -E '^\[  FAILED  \]|Failure|^\[ PROBE' "$logs/$manager.log" | sed 's/^/    /' >&2 || true
    fi
done

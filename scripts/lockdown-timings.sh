#!/usr/bin/env bash
# Measures how soon a locked-down quiz is back in front after each of a window manager's moves,
# for the figures in the docs: runs the local-network road (LockedDownRoadTest) and the Internet
# quiz's locked-down road (InternetQuizWindowTest.ALockedDownQuiz*) beside each window manager with
# PELLIDOR_TEST_MOVE_TIMES set (with which the moves take in every window manager key
# tests/support/WindowManagerMoves.h lists, not only the suite's, and a panel's show-desktop
# button), gathers the lines the moves log
# and prints a Markdown table: a row per window manager and move, a column per quiz kind. A cell
# is the time from the move's end (its keys sent, the other program's window shown) to the quiz
# mapped, in front and active for good, the screen read as often as the test's loop turns; "held"
# where no reading saw it away, "never" where it did not come back within the test's wait.
#
#   scripts/lockdown-timings.sh [--build <build folder>] [<window manager>...]
#
# The window managers default to openbox, xfwm4, fluxbox and icewm (scripts/run-on-display.sh). The
# programs are built already (test_app_display, test_webquiz_display).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
if [ "${1:-}" = "--build" ]; then
    build=$(cd "$2" && pwd)
    shift 2
fi
managers=("$@")
if [ ${#managers[@]} -eq 0 ]; then
    managers=(openbox xfwm4 fluxbox icewm)
fi
logs=$(mktemp -d "${TMPDIR:-/tmp}/pellidor-lockdown-timings-XXXXXX")
trap 'rm -rf "$logs"' EXIT

kinds=("LAN quiz|test_app_display|LockedDownRoadTest.*" "web quiz|test_webquiz_display|InternetQuizWindowTest.ALockedDownQuiz*")
for manager in "${managers[@]}"; do
    for kind in "${kinds[@]}"; do
        IFS='|' read -r name program filter <<<"$kind"
        PELLIDOR_TEST_MOVE_TIMES=1 "$root/scripts/run-on-display.sh" --window-manager "$manager" \
            "$build/tests/$program" --gtest_filter="$filter" >"$logs/$manager.$program.log" 2>&1 || true
        # "[ IN FRONT ] <manager> | <case> | <move> | <time>" becomes "<manager>|<kind>|<move>|<time>".
        sed -n 's/^\[ IN FRONT \] \([^|]*\) | [^|]* | \([^|]*\) | \(.*\)$/\1|'"$name"'|\2|\3/p' \
            "$logs/$manager.$program.log" | sed 's/ |/|/g' >>"$logs/lines"
    done
done

echo "| Window manager | Move | LAN quiz | web quiz |"
echo "|---|---|---|---|"
awk -F'|' '
    { key = $1 "|" $3; if (!(key in seen)) { seen[key] = 1; order[++n] = key } time[key "|" $2] = $4 }
    END {
        for (i = 1; i <= n; ++i) {
            split(order[i], part, "|")
            lan = time[order[i] "|LAN quiz"]; web = time[order[i] "|web quiz"]
            printf "| %s | %s | %s | %s |\n", part[1], part[2], lan == "" ? "-" : lan, web == "" ? "-" : web
        }
    }' "$logs/lines"

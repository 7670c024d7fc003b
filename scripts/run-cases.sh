#!/usr/bin/env bash
# Runs a test program (GoogleTest) so that a case that fails costs that case only, as CTest runs
# the display programs. A web engine that stalls on a busy machine never recovers in its process,
# and every later case of that process would fail after it; so the program stops at its first
# failed case (--gtest_fail_fast) and starts again, a fresh process, with the cases it did not
# reach (which GoogleTest lists as SKIPPED, with no reason: a line says that they run again).
# Green, it runs once, as one process.
#
# A case is tried once more, in that fresh process, only where its first failure is a stalled
# engine, of one of two kinds, which the test's wait for a page of the loopback host
# (tests/support/WebPageWaits.h, tests/support/EngineStall.h) reports with a line
# "[ STALLED  ] <case> (<kind>): ...":
#   served-never-committed   the host served the page during the wait, and the view never
#                            committed it;
#   never-reached-the-host   the view was given a page (the page waited for, or the first page of
#                            a view that has finished none, such as a window's own loading page)
#                            and never finished it, and the host was asked for nothing at all.
# The retry message names the kind. Any other failure fails the program at once, with no retry: a
# view that had finished its loading page and was never asked for the page waited for is the
# code's fault, not the engine's. A case whose retry fails again fails as the case, its kinds named
# ("its retry failed the same way, <kind>"): a stall that comes back in a fresh process is not
# blamed on the engine. The cases after a failure still run, each failure in a process of its
# own. The last line counts the retries, and with PELLIDOR_TEST_RETRY_LOG set each retried case is
# also added to that file as a line "<name> <case> passed|failed (<kind>)", the kind of its first
# stall.
#
# The whole run, retries included, has 600 seconds times the deadlines' factor (1 to 10): the
# variable PELLIDOR_TEST_TIME_FACTOR when given, else the machine's load per core as the runner
# starts (scripts/time-factor.sh), which the program is given too.
#
#   scripts/run-cases.sh [--name <name>] <command> [<argument>...]
#   scripts/run-cases.sh scripts/run-on-display.sh build/tests/test_webquiz_display
#
# The command runs the program (directly or through a runner such as scripts/run-on-display.sh)
# and passes its further arguments on to it; <name> (the command's last word, by default) names
# the program in the summary.
set -uo pipefail

name=
if [ "${1:-}" = "--name" ]; then
    name=$2
    shift 2
fi
if [ $# -eq 0 ]; then
    echo "usage: $0 [--name <name>] <command> [<argument>...]" >&2
    exit 2
fi
if [ -z "$name" ]; then
    name=$(basename "${!#}")
fi

# The program's deadlines and the runner's limit grow alike with the machine's load, from one
# figure taken as the runner starts (the variable, when given, decides it).
factor=$("$(dirname "$0")/time-factor.sh")
export PELLIDOR_TEST_TIME_FACTOR=$factor
limit=$(awk -v f="$factor" 'BEGIN { printf "%d", 600 * f }')

work=$(mktemp -d "${TMPDIR:-/tmp}/pellidor-cases-XXXXXX")
child=
cleanup() { rm -rf "$work"; }
stop() {
    if [ -n "$child" ]; then
        kill -s "$1" "$child" 2>/dev/null
        wait "$child" 2>/dev/null
    fi
    cleanup
    exit "$2"
}
trap cleanup EXIT
trap 'stop TERM 143' TERM
trap 'stop INT 130' INT
trap 'stop HUP 129' HUP

# What became of each case of one process's output, a line each: "passed <case>", "failed
# <case>", "stalled <case> <kind>" (its first failure was a stalled engine of that kind, "-" where
# the line named none), "skipped <case>" (the case skipped itself), "notrun <case>" (not reached
# after a failure) or "crashed <case>" (the process ended inside it).
outcomes() {
    awk '
        function named(line) { return substr(line, 14) }
        function ends(line) {
            return cur != "" && (named(line) == cur || index(named(line), cur " ") == 1 \
                || index(named(line), cur ",") == 1)
        }
        /^\[ RUN      \] / { cur = named($0); stalled = 0; failing = 0; next }
        /^\[ STALLED  \] / {
            if (cur != "" && !failing) {
                stalled = 1
                kind = "-"
                if (index(named($0), cur " (") == 1 && match(named($0), /^[^ ]+ \([a-z-]+\):/))
                    kind = substr(named($0), length(cur) + 3, RLENGTH - length(cur) - 4)
            }
            next
        }
        /: Failure$/ { if (cur != "") failing = 1; next }
        /^\[       OK \] / { if (ends($0)) { print "passed " cur; cur = "" } next }
        /^\[  FAILED  \] / {
            if (ends($0)) { print (stalled ? "stalled " cur " " kind : "failed " cur); cur = ""; failed = 1 }
            next
        }
        /^\[  SKIPPED \] / { if (ends($0)) { print (failed ? "notrun " : "skipped ") cur; cur = "" } next }
        END { if (cur != "") print "crashed " cur }
    ' "$1"
}

# What the retry message says of a stall of the kind the case's line named.
stall_said() {
    case $1 in
    served-never-committed) echo "its page never committed after the host served it (a stalled web engine)" ;;
    never-reached-the-host) echo "its web view never finished the page it was given, and the host was asked for nothing (a web engine that never reached the network)" ;;
    *) echo "a stalled web engine" ;;
    esac
}

# The cases the program has, with the arguments given (a --gtest_filter among them): asked only
# when a process ended inside a case and the rest are not known.
listed_cases() {
    env -u GTEST_OUTPUT "$@" --gtest_list_tests 2>/dev/null | awk '
        { sub(/[ \t]*#.*/, "") }
        /^[^ ]/ { suite = $0; next }
        /^  [^ ]/ { sub(/^ +/, ""); print suite $0 }
    '
}

start=$SECONDS
processes=0
passed=0
skipped=0
failures=()
retried=()
declare -A tried_again=()
declare -A stall_kind=()
filter=()
status=0
while :; do
    processes=$((processes + 1))
    left=$((limit - (SECONDS - start)))
    if [ "$left" -le 0 ]; then
        echo "run-cases: $name: no time left of its $limit seconds for the cases not yet run"
        status=1
        break
    fi
    log="$work/run-$processes.txt"
    # The output goes to the log through a pipe whose reader is waited for by its own number:
    # the log is whole before it is read (a process substitution's tee may still be writing).
    pipe="$work/output-$processes"
    mkfifo "$pipe"
    tee "$log" < "$pipe" &
    tee_pid=$!
    # timeout puts the program and what it starts (a virtual display, the engine's processes)
    # in a group of their own and ends the whole group when the time is up.
    timeout --kill-after=30 "$left" "$@" --gtest_fail_fast "${filter[@]}" > "$pipe" 2>&1 &
    child=$!
    wait "$child"
    exit_code=$?
    # What the program started and left running (a helper process of a case that ended in a
    # crash, before its clean-up) would hold the output open, and the run would never end: the
    # rest of the group goes with the program.
    kill -TERM -- "-$child" 2>/dev/null
    child=
    wait "$tee_pid" # until every writer has let go of the pipe and tee has written it all
    mapfile -t results < <(outcomes "$log")

    again=()
    notrun=()
    crashed=
    failed_here=0
    for result in "${results[@]}"; do
        read -r outcome case_name kind <<<"$result"
        case $outcome in
        passed) passed=$((passed + 1)) ;;
        skipped) skipped=$((skipped + 1)) ;;
        notrun) notrun+=("$case_name") ;;
        stalled)
            failed_here=1
            if [ -z "${tried_again[$case_name]:-}" ]; then
                tried_again[$case_name]=1
                stall_kind[$case_name]=$kind
                retried+=("$case_name")
                again+=("$case_name")
                echo "run-cases: $name: retrying $case_name once, in a fresh process: $(stall_said "$kind")"
            else
                # A stall again, in a fresh process: the case's failure, which may well be the code
                # under test's (a load it holds up), not the engine's.
                first=${stall_kind[$case_name]}
                if [ "$kind" = "$first" ]; then
                    failures+=("$case_name (a failure of the case: its retry failed the same way, $kind)")
                else
                    failures+=("$case_name (a failure of the case: its retry failed too, $kind after $first)")
                fi
            fi
            ;;
        failed)
            failed_here=1
            failures+=("$case_name")
            ;;
        crashed)
            failed_here=1
            crashed=$case_name
            if [ "$exit_code" -eq 124 ] || [ "$exit_code" -eq 137 ]; then
                failures+=("$case_name (still running when the time was up)")
            else
                failures+=("$case_name (the process ended inside it, status $exit_code)")
            fi
            ;;
        esac
    done
    if [ "$exit_code" -eq 124 ] || [ "$exit_code" -eq 137 ]; then
        echo "run-cases: $name: stopped at its limit of $limit seconds"
        status=1
        break
    fi
    if [ "$exit_code" -ne 0 ] && [ "$failed_here" -eq 0 ]; then
        # A failure outside every case: a sanitizer's report at the end, a failed start.
        failures+=("the program itself (status $exit_code outside its cases)")
        status=1
        break
    fi
    if [ -n "$crashed" ]; then
        # The cases it did not reach are those of the listing that have no outcome yet.
        mapfile -t all < <(listed_cases "$@")
        declare -A seen=()
        for log_done in "$work"/run-*.txt; do
            while read -r outcome case_name _; do
                [ "$outcome" != notrun ] && seen[$case_name]=1
            done < <(outcomes "$log_done")
        done
        notrun=()
        for case_name in "${all[@]}"; do
            if [ -z "${seen[$case_name]:-}" ]; then
                notrun+=("$case_name")
            fi
        done
        unset seen
    fi
    if [ ${#notrun[@]} -gt 0 ] && [ -n "$crashed" ]; then
        echo "run-cases: $name: the process ended inside $crashed; the ${#notrun[@]} cases it did not reach run in a fresh process"
    elif [ ${#notrun[@]} -gt 0 ]; then
        echo "run-cases: $name: the process stopped at its first failure; the ${#notrun[@]} cases it listed as SKIPPED after it, not run there, run in a fresh process"
    fi
    remaining=("${again[@]}" "${notrun[@]}")
    if [ ${#remaining[@]} -eq 0 ]; then
        break
    fi
    filter=("--gtest_filter=$(IFS=:; echo "${remaining[*]}")")
done

if [ ${#failures[@]} -gt 0 ]; then
    status=1
fi
for failure in "${failures[@]}"; do
    echo "run-cases: $name: FAILED $failure"
done
if [ -n "${PELLIDOR_TEST_RETRY_LOG:-}" ]; then
    for case_name in "${retried[@]}"; do
        outcome=passed
        for failure in "${failures[@]}"; do
            if [ "${failure%% *}" = "$case_name" ]; then
                outcome=failed
            fi
        done
        echo "$name $case_name $outcome (${stall_kind[$case_name]:--})" >> "$PELLIDOR_TEST_RETRY_LOG"
    done
fi
retry_list=
if [ ${#retried[@]} -gt 0 ]; then
    retry_list=" (${retried[*]})"
fi
echo "run-cases: $name: $passed passed, ${#failures[@]} failed, $skipped skipped;" \
    "${#retried[@]} retried after a stalled web engine$retry_list; $processes processes," \
    "$((SECONDS - start)) s"
exit "$status"

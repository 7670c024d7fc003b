#!/usr/bin/env bash
# Repeats a newcomer's first run of the test suite: scripts/test.sh in a fresh clone of one commit,
# on a machine made as cold as a new one, on two cores. Before the run:
# - the commit is cloned anew (no build folder, no compiler cache: the run's environment holds no
#   CCACHE_ setting and the build uses none unless told);
# - the user is new: HOME, XDG_CACHE_HOME, XDG_CONFIG_HOME, XDG_DATA_HOME and XDG_RUNTIME_DIR are
#   empty folders of the run's own, so no fontconfig cache of the user's, no Qt or web engine
#   cache or profile is there; the environment is a login's (PATH, HOME, LANG, USER), nothing of
#   the caller's (no PELLIDOR_ setting, no DISPLAY);
# - the page cache is dropped (sync; echo 3 > /proc/sys/vm/drop_caches): the web engine's
#   libraries, Qt's plugins, the compiler and the fonts are read from the disk again, as on a
#   machine that has just started. That needs root (or sudo), and slows whatever else the machine
#   runs for a while.
# The run is pinned to the cores given (taskset -c; 0,1 unless given), where scripts/test.sh takes
# as many jobs as there are (nproc). The machine's own packages stay (the set-up phase installs
# only what is missing), as do the system's font caches, which a new machine has from its
# packages' installation.
#
# It prints scripts/test.sh's output, and at the end a line with the outcome, the clone's time and
# each phase's time as scripts/test.sh measured it ("== Times: ..."), the whole run's time, and
# what else the machine did meanwhile: the load average (mean and most, sampled every 10 s) and how
# busy the cores outside the run's were. The whole output is also kept in a log file.
#
#   scripts/cold-run.sh [--cores <list>] [--keep] [--log <file>] [<commit>]
#
# <commit> is any name of a commit of this repository (HEAD unless given). --keep keeps the clone
# and its build folder (in ${TMPDIR:-/tmp}/pellidor-cold-*), which is removed otherwise. --log names
# the log file (${TMPDIR:-/tmp}/pellidor-cold-run-<commit>-<time>.log unless given).
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"

cores=0,1
keep=0
log=
commit=HEAD
while [ $# -gt 0 ]; do
    case $1 in
    --cores)
        cores=${2:-}
        if ! [[ $cores =~ ^[0-9]+([,-][0-9]+)*$ ]]; then
            echo "--cores takes a list of cores, as taskset -c does (0,1)" >&2
            exit 2
        fi
        shift 2
        ;;
    --keep)
        keep=1
        shift
        ;;
    --log)
        log=${2:-}
        [ -n "$log" ] || { echo "--log takes a file" >&2; exit 2; }
        shift 2
        ;;
    -*)
        echo "usage: $0 [--cores <list>] [--keep] [--log <file>] [<commit>]" >&2
        exit 2
        ;;
    *)
        commit=$1
        shift
        ;;
    esac
done

sha=$(git -C "$repo" rev-parse --verify --quiet "$commit^{commit}") || {
    echo "no commit $commit in $repo" >&2
    exit 2
}
as_root=()
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo > /dev/null; then
        echo "dropping the page cache needs root, or sudo" >&2
        exit 2
    fi
    as_root=(sudo)
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/pellidor-cold-XXXXXX")
log=${log:-${TMPDIR:-/tmp}/pellidor-cold-run-${sha:0:7}-$(date +%Y%m%d-%H%M%S).log}
sampler=
finish() {
    if [ -n "$sampler" ]; then
        kill "$sampler" 2> /dev/null || true
        wait "$sampler" 2> /dev/null || true
    fi
    if [ "$keep" -eq 0 ]; then
        rm -rf "$work"
    fi
}
trap finish EXIT

now() { echo "${EPOCHREALTIME/,/.}"; }
seconds_since() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.0f", b - a }'; }

# The cores' busy and total ticks from /proc/stat, those in the run's set apart from the others:
# "<run busy> <run total> <other busy> <other total>".
core_ticks() {
    local list
    list=$(awk -v spec="$cores" 'BEGIN {
        n = split(spec, parts, ",")
        for (i = 1; i <= n; i++) {
            if (split(parts[i], r, "-") == 2) { for (c = r[1]; c <= r[2]; c++) printf "%d ", c }
            else printf "%d ", parts[i]
        }
    }')
    awk -v list=" $list" '/^cpu[0-9]+ / {
        core = substr($1, 4); total = 0; for (i = 2; i <= NF; i++) total += $i
        busy = total - $5 - $6
        if (index(list, " " core " ")) { rb += busy; rt += total } else { ob += busy; ot += total }
    } END { print rb + 0, rt + 0, ob + 0, ot + 0 }' /proc/stat
}

{
    echo "== Cold run of $sha on cores $cores ($(nproc --all) cores, load $(cut -d' ' -f1-3 /proc/loadavg))"
    began=$(now)
    git clone --quiet --no-local --no-checkout "$repo" "$work/pellidor"
    git -C "$work/pellidor" checkout --quiet --detach "$sha"
    clone_seconds=$(seconds_since "$began")

    mkdir -p "$work/home/.cache" "$work/home/.config" "$work/home/.local/share" "$work/runtime"
    chmod 700 "$work/runtime"
    echo "== Dropping the page cache"
    sync
    echo 3 | "${as_root[@]}" tee /proc/sys/vm/drop_caches > /dev/null

    # The load while the run lasts, every 10 s: "<one-minute load>" a line.
    (while sleep 10; do cut -d' ' -f1 /proc/loadavg; done > "$work/load") &
    sampler=$!
    ticks_before=$(core_ticks)
    run_began=$(now)
    status=0
    (cd "$work/pellidor" && taskset -c "$cores" env -i \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        HOME="$work/home" USER="$(id -un)" LOGNAME="$(id -un)" LANG="${LANG:-C.UTF-8}" TERM=dumb \
        XDG_CACHE_HOME="$work/home/.cache" XDG_CONFIG_HOME="$work/home/.config" \
        XDG_DATA_HOME="$work/home/.local/share" XDG_RUNTIME_DIR="$work/runtime" \
        TMPDIR="${TMPDIR:-/tmp}" \
        scripts/test.sh) 2>&1 | tee "$work/test-output" || status=$?
    run_seconds=$(seconds_since "$run_began")
    ticks_after=$(core_ticks)
    kill "$sampler" 2> /dev/null || true
    wait "$sampler" 2> /dev/null || true
    sampler=

    load=$(awk '{ s += $1; if ($1 > m) m = $1; n++ } END {
        if (n) printf "load %.1f on average, at most %.1f", s / n, m; else printf "load not sampled" }' "$work/load")
    busy=$(awk -v a="$ticks_before" -v b="$ticks_after" 'BEGIN {
        split(a, x, " "); split(b, y, " ")
        rt = y[2] - x[2]; ot = y[4] - x[4]
        printf "the run'"'"'s cores %d%% busy, the others %d%%", rt ? 100 * (y[1] - x[1]) / rt : 0,
            ot ? 100 * (y[3] - x[3]) / ot : 0 }')
    outcome=passed
    [ "$status" -ne 0 ] && outcome="failed (exit $status)"
    echo "== Cold run of ${sha:0:7} on cores $cores: $outcome"
    echo "   clone $clone_seconds s; scripts/test.sh $run_seconds s:"
    echo "   $(grep '^== Times: ' "$work/test-output" | tail -n 1 | cut -c 4-)"
    echo "   $(grep '^== Summary: ' "$work/test-output" | tail -n 1 | cut -c 4-)"
    echo "   meanwhile $load; $busy"
    echo "   log: $log"
    exit "$status"
} 2>&1 | tee "$log"
exit "${PIPESTATUS[0]}"

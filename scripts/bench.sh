#!/usr/bin/env bash
# Builds an optimised tree and runs every benchmark under bench/ (not part of CI's tests).
# Extra arguments go to each benchmark program, e.g. --benchmark_filter=Read.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-debian.sh
# With the windows, for the benchmarks that build them offscreen; only the benchmarks are built.
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELLIDOR_GUI=ON
cmake --build build-release -j "${PELLIDOR_JOBS:-$(nproc)}" --target pellidor_benchmarks
export QT_QPA_PLATFORM=offscreen
for b in build-release/bench/*_bench; do
    # The whole session runs on the display only: it is the student's road as the student sees it;
    # so does the first movie, whose video output draws through the display's OpenGL.
    case "$(basename "$b")" in whole_session_bench | first_movie_bench) continue ;; esac
    echo "== $b"
    "$b" "$@"
done
# On a real display (Xvfb, as the display tests run): the program's start-up, which needs one,
# the test page again, whose pictures go to the display through shared memory there, the hostile
# roads again, where a movie's media framework is a desktop's, the first movie, and the whole
# session.
for b in window_startup_bench test_window_bench hostile_road_bench first_movie_bench whole_session_bench; do
    echo "== build-release/bench/$b (on a display)"
    scripts/run-on-display.sh "build-release/bench/$b" "$@"
done

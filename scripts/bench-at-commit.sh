#!/usr/bin/env bash
# Builds today's benchmarks against an earlier commit's code, for figures before and after a change
# measured with the same benchmark sources.
#
#   scripts/bench-at-commit.sh <commit> [<benchmark target>...]
#
# The commit is checked out in a git worktree of its own, build-at/<commit>/tree (detached; kept
# for the next run, as is its build folder build-at/<commit>/build); its bench/ and tests/peers/
# (the teacher server the benchmarks talk to, with its timing points) are replaced by this
# checkout's, adapted in adapt_to_older_code below to what the older code calls by other names,
# then built optimised as scripts/bench.sh builds them. Only the named targets are built, or
# every benchmark. The programs land in build-at/<commit>/build/bench/; run them as you run
# today's (bench/FIGURES.md gives the commands). The worktree goes with
# `git worktree remove --force build-at/<commit>/tree`.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 1 ] || [[ $1 == -* ]]; then
    echo "usage: $0 <commit> [<benchmark target>...]" >&2
    exit 2
fi
commit=$(git rev-parse --verify --quiet "$1^{commit}") || {
    echo "bench-at-commit: $1 is not a commit" >&2
    exit 2
}
shift
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    targets=(pellidor_benchmarks)
fi

short=${commit:0:7}
root=$PWD/build-at/$short
tree=$root/tree
mkdir -p "$root"
if [ ! -e "$tree/.git" ]; then
    git worktree add --detach "$tree" "$commit"
fi
git -C "$tree" checkout --quiet --force --detach "$commit"
git -C "$tree" clean --quiet -fdx -- bench tests/peers

# Every adaptation of today's benchmark sources to older code, each applied only where the older
# tree lacks what today's sources use (so a commit that has it builds them unchanged). Add one
# here, with the commit that made it needed, when a benchmark is changed to use something new.
# A header the older tree lacks gets a stand-in of the same name beside the benchmarks, where
# their includes find it before the program's folders, doing what the older code did.
adapt_to_older_code() {
    local tree=$1
    local fresh=$tree/bench/fresh_download_bench.cpp
    local students=$tree/bench/StudentSide.h
    stand_in() {
        if [ ! -e "$tree/src/$1" ]; then
            mkdir -p "$(dirname "$tree/bench/$1")"
            cat > "$tree/bench/$1"
        fi
    }
    # Before a styled text's reader was chosen by kind in src/rtfhtml (769f6b2): the constructor.
    stand_in rtfhtml/FormattedTextForms.h <<'HEADER'
#pragma once
#include "styledtext/FormattedText.h"
namespace FormattedTextForms {
inline FormattedText Read(const QString& text, int32_t kind) { return FormattedText(text, kind); }
}
HEADER
    # Before the session told its windows of a quiz still arriving (335672c): the fresh download's
    # windows take the call as a plain member.
    if ! grep -q "TestArriving" "$tree/src/session/SessionWindows.h"; then
        sed -i 's/void TestArriving(const Quiz& quiz) override/void TestArriving(const Quiz\& quiz)/' "$students"
    fi
    # Before each session made its own sign-in windows (0544d6f): the connecting window was the
    # program's one, opened through the class; the test window closed through its flag.
    if grep -q "static winConnecting\* OpenInstance" "$tree/src/signin/winConnecting.h"; then
        sed -i 's/new winConnecting;/winConnecting::OpenInstance();/' "$fresh" "$tree/bench/whole_session_bench.cpp"
    fi
    # Before the page made its question panels only near the view (after 4adf79e): every question
    # had its panel in the window's list.
    if ! grep -q "QuestionPanelCount" "$tree/src/testwindow/winTest.h"; then
        sed -i 's/\([A-Za-z_.>-]*\)->QuestionPanelCount()/\1->Containers().size()/' "$tree"/bench/*.cpp
    fi
    if ! grep -q "CloseMyself()" "$tree/src/testwindow/winTest.h"; then
        sed -i 's/\([A-Za-z_.>-]*\)->CloseMyself();/\1->AmClosingMyself = true; \1->close();/' "$tree"/bench/*.cpp
    fi
    # Before the installed fonts were read in src/fonts (124f647): the styled text read them itself
    # and there was no library of fonts to link.
    if [ ! -d "$tree/src/fonts" ]; then
        stand_in fonts/TextFonts.h <<'HEADER'
#pragma once
namespace TextFonts {
inline void UseInstalledFonts() { }
}
HEADER
        sed -i 's/ pellidor_fonts / /' "$tree/bench/CMakeLists.txt"
    fi
    # Before the test window was made ahead (1044779): no window to hand over; the window's caches
    # prepared while the quiz arrives where the tree does that (335672c on).
    if [ -e "$tree/src/testwindow/TestWindowPreparation.h" ]; then
        stand_in testwindow/TestWindowAhead.h <<'HEADER'
#pragma once
#include "testwindow/TestWindowPreparation.h"
class winTest;
class TestWindowAhead {
public:
    void Step(const Quiz& arriving) { myPreparation.Step(arriving); }
    winTest* TakeShown() { return nullptr; }
private:
    TestWindowPreparation myPreparation;
};
HEADER
    else
        stand_in testwindow/TestWindowAhead.h <<'HEADER'
#pragma once
class Quiz;
class winTest;
class TestWindowAhead {
public:
    void Step(const Quiz&) { }
    winTest* TakeShown() { return nullptr; }
};
HEADER
    fi
}

for folder in bench tests/peers; do
    rm -rf "${tree:?}/$folder"
    cp -a "$folder" "$tree/$folder"
done
adapt_to_older_code "$tree"

scripts/setup-debian.sh
cmake -S "$tree" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELLIDOR_GUI=ON
cmake --build "$root/build" -j "${PELLIDOR_JOBS:-$(nproc)}" --target "${targets[@]}"
echo "Benchmarks of $short (with today's benchmark sources): $root/build/bench/"

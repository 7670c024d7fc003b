#pragma once

// A web engine stalled on a busy or cold machine: it never committed a page the host served while
// the test waited for it, or it was given a page and never finished it without asking the host for
// anything, and it answers nothing more in its process, whatever the code under test does. The
// case that finds it says so in a line of its own, which the case runner (scripts/run-cases.sh)
// looks for: such a case is tried once more, in a fresh process. Only the engine is retried away:
// where the code under test never gave the view the page waited for, the case fails, and a case
// that fails its retry the same way fails as the case.
#include <QString>
#include <QStringList>
#include <cstdio>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <string>

namespace EngineStall {

class Stalled : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// How the engine was seen to stall; the case runner names it when it tries the case again.
enum class Kind
{
    // The host served the page during the wait for it, and the view never committed it.
    ServedNeverCommitted,
    // The view was given a page (the page waited for, or the first page of a view that has
    // finished none, such as a window's own loading page) and never finished it, and the host was
    // asked for nothing at all: the engine never reached the network (seen on a machine as cold as
    // a new one, its page cache dropped).
    NeverReachedTheHost,
};

// The word the runner reads for the kind, in "[ STALLED  ] <case> (<word>): <what>".
inline const char* Word(Kind kind)
{
    return kind == Kind::ServedNeverCommitted ? "served-never-committed" : "never-reached-the-host";
}

// What a web view and the loopback host had come to when a wait for one of the host's pages gave
// up.
struct PageWaitEnd
{
    // The view still loads a page it was given.
    bool loading = false;
    // The host served the page waited for during the wait: a request for it before the wait (the
    // page served, and maybe committed, earlier in the case) says nothing of what stalled in it.
    bool served = false;
    // The host was asked for nothing at all.
    bool hostAskedNothing = false;
    // What the view loads is the page waited for: the code under test asked it of the view.
    bool loadingPageWaitedFor = false;
    // The view has finished a page (its history holds one): a window's own loading page, say.
    bool finishedAPage = false;
};

// The host's part of the end: its requests (each a path and query, as the loopback host records
// them) in the order they came, the first askedBeforeTheWait of them before the wait began, and the
// page waited for.
inline void TakeRequests(
    PageWaitEnd& end, const QStringList& requests, qsizetype askedBeforeTheWait, const QString& target)
{
    end.served = requests.indexOf(target, askedBeforeTheWait) >= 0;
    end.hostAskedNothing = requests.isEmpty();
}

// The kind of stall the end shows, or none where the engine is not shown to be what stalled: a
// load that ended, wherever it ended, is the code's doing; so is a view that loads some other page
// than the one waited for after it had finished a page (a window whose loading page finished and
// which never asked the view for its quiz), and one that asked the host for other pages only.
inline std::optional<Kind> StallShown(const PageWaitEnd& end)
{
    if (!end.loading)
        return std::nullopt;
    if (end.served)
        return Kind::ServedNeverCommitted;
    if (end.hostAskedNothing && (end.loadingPageWaitedFor || !end.finishedAPage))
        return Kind::NeverReachedTheHost;
    return std::nullopt;
}

// Prints "[ STALLED  ] <case> (<kind's word>): <what>" and ends the case (with a Stalled exception)
// rather than let it wait out every later deadline. Only from the test's own code: the exception
// must not cross the event loop (as it would from a timer inside a modal dialog's loop).
[[noreturn]] inline void Report(Kind kind, const std::string& what)
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name
        = test != nullptr ? std::string(test->test_suite_name()) + "." + test->name() : std::string("?");
    std::printf("[ STALLED  ] %s (%s): %s\n", name.c_str(), Word(kind), what.c_str());
    std::fflush(stdout);
    throw Stalled("the web engine stalled: " + what);
}

// The end of a wait that gave up: a stall where the end shows one (Report, which ends the case),
// else a failure that says what was waited for and what the view and the host had come to.
inline ::testing::AssertionResult Judge(
    const PageWaitEnd& end, const std::string& waited, const std::string& cameTo)
{
    const std::optional<Kind> kind = StallShown(end);
    if (!kind)
        return ::testing::AssertionFailure() << waited << "; " << cameTo;
    Report(*kind,
        waited
            + (*kind == Kind::ServedNeverCommitted
                    ? ": the host served it, and the web engine never committed it"
                    : ": the view never finished the page it was given, and the host was asked for nothing")
            + " (" + cameTo + ")");
}

} // namespace EngineStall

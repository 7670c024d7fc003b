// A student's whole session with a realistic quiz, in a freshly started program: the quiz
// downloaded over a link paced at 100 Mbit/s, its first screen, the page taken to its end with Page
// Down (during loading and after it), a few answers, Done, and the results page with the graded
// answers shown. The teacher's server stays in this process, in a thread of its own; every run
// starts this program again as the student's side, on the display the benchmark runs on (Xvfb
// through scripts/run-on-display.sh, as scripts/bench.sh runs it) or offscreen.
//
// Printed per quiz size (medians and worst cases over the runs): the peak resident memory of the
// whole process over the session (goal: at most 1.6 times the inflated records plus 150 MB), and
// beside it the rise above what the process held before it connected and the heap's, per inflated
// record; the first screen after the block's last byte; how long the page stood blocked after its
// first screen (a modal window over it); each Page Down's time from the key to the page painted
// where the key moved it (goal: median 50 ms, slowest 100 ms); the longest pause of the event loop
// from the first screen to the last Page Down, and from Done to the results page; from the first
// screen, when the page was placed whole (every question has its place and the page's end with
// Done stands; goal: 20,000 questions within 2 s, 80,000 within 8 s on two cores), when every
// estimated height had been measured exactly (the loader's end), when the countdown started and
// Done could be pressed, and when the results page stood. While the student pages through: how
// many estimated heights were corrected and by how much, and whether the content under a fixed
// point of the screen ever moved between two turns of the event loop without a key (view_jumps).
//
// BM_PageEndWhileLoading: the same download, then Ctrl+End at once after the first screen (while
// the page is placed) or at once after the page is placed (while it is measured): from the key to
// the first paint with the last question and Done whole in view (goal: at most 100 ms on two
// cores), and the turns of the event loop without a key, until the loader's end, in which
// anything in view moved (goal: 0).
//
// BM_HostileBlock: a teacher's block of 100,000 nearly empty questions (about 0.6 MB); the student's
// side runs for a minute from the download, while it must keep its windows answering and stay
// under 1 GB, and is then ended by SIGTERM, which must end it at once.
//
// Each size runs three times (PELLIDOR_BENCH_SESSION_RUNS). A run stops at
// PELLIDOR_BENCH_SESSION_SECONDS (default 600) and says so (reached_end 0), and
// sooner once the student's side holds PELLIDOR_BENCH_RSS_CAP_MB (default 6,000; memory_capped 1):
// the program as it was before this benchmark could take far longer, and all of a machine's
// memory, at 80,000 questions.
#include "CountingMalloc.h"
#include "PacedServerThread.h"
#include "RealisticQuiz.h"
#include "RunBenchmarks.h"
#include "StudentSide.h"
#include "fonts/TextFonts.h"
#include "peers/QuizSamples.h"
#include "platform/gui/SharedGraphicsContext.h"
#include "questions/questionRecord.h"
#include "questionview/QuestionContainer.h"
#include "quiz/Quiz.h"
#include "session/ConnectionSocket.h"
#include "testwindow/QuestionColumn.h"
#include "testwindow/QuizInfoBlock.h"
#include "testwindow/TestPageLoader.h"
#include "ui/CPPushButton.h"
#include "util/General.h"
#include "util/Reporter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr char kStudentSide[] = "--student-side-of-port";
// The student's side that goes to the page's end while it is placed or measured: the mode after
// it, "placing" or "measuring".
constexpr char kPageEndSide[] = "--page-end-side-of-port";
constexpr char kHostileSide[] = "--hostile-side-of-port";

// 100 Mbit/s.
constexpr qint64 kLinkBytesPerSecond = 100'000'000 / 8;

// The unanswered questions' warning ends the quiz anyway; every other box is answered at once, the
// way that asks nothing more, and told on the standard error.
class AnsweringReporter : public Reporter
{
public:
    AnsweringReporter() { General::SetReporter(this); }
    ~AnsweringReporter() override { General::SetReporter(nullptr); }
    void MessageBox(const QString& message, const QString& explanation, QObject*) override
    {
        std::fprintf(stderr, "box: %s: %s\n", qPrintable(message), qPrintable(explanation));
    }
    bool AskQuestion(
        const QString& message, const QString& explanation, const QString&, const QString&, QObject*) override
    {
        if (message == winTest::kTestWindow_UnansweredQuestions())
            return true;
        std::fprintf(stderr, "question: %s: %s\n", qPrintable(message), qPrintable(explanation));
        return false;
    }
    bool AskDestructiveQuestion(
        const QString&, const QString&, const QString&, const QString&, QObject*) override
    {
        return false;
    }
};

// The session as the test window sees it, as the program's desktop session hands it over.
class SessionForTheWindow : public TestSession
{
public:
    explicit SessionForTheWindow(ConnectionSocket& session)
        : mySession(&session)
    { }
    bool SendResults() override { return mySession && mySession->SendResults(); }
    bool ResendResults() override { return mySession && mySession->ResendResults(); }
    void Stop() override
    {
        if (mySession)
            mySession->SendStop();
    }
    void Closed() override
    {
        if (mySession)
            mySession->TestWindowClosed();
    }
    bool ResultsShown() const override { return mySession && mySession->ResultsCurrentlyVisible(); }

private:
    QPointer<ConnectionSocket> mySession;
};

// The event loop's heartbeat: the longest gap between two of its turns.
class EventLoopWatch
{
public:
    EventLoopWatch()
    {
        myTimer.setInterval(0);
        QObject::connect(&myTimer, &QTimer::timeout, [this] {
            const double pause = mySinceLastTurn.nsecsElapsed() / 1e6;
            if (pause > myLongestMs) {
                myLongestMs = pause;
                myLongestEndedNs = SteadyNs();
            }
            mySinceLastTurn.restart();
        });
        mySinceLastTurn.start();
        myTimer.start();
    }
    double LongestMs() const { return myLongestMs; }
    // When the longest pause ended, on the steady clock.
    qint64 LongestEndedNs() const { return myLongestEndedNs; }
    // Starts a new longest pause; returns the one so far.
    double Restart()
    {
        const double longest = myLongestMs;
        myLongestMs = 0;
        mySinceLastTurn.restart();
        return longest;
    }

private:
    QTimer myTimer;
    QElapsedTimer mySinceLastTurn;
    double myLongestMs = 0;
    qint64 myLongestEndedNs = 0;
};

// When the test window was last painted, and first painted since it was armed, on the steady
// clock.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(QWidget* window)
        : myWindow(window)
    {
        qApp->installEventFilter(this);
    }
    ~PaintWatch() override { qApp->removeEventFilter(this); }
    qint64 LastPaintNs() const { return myLastPaintNs; }
    void Arm()
    {
        myArmed = true;
        myFirstPaintNs = 0;
    }
    qint64 FirstPaintSinceArmedNs() const { return myFirstPaintNs; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            const auto* widget = qobject_cast<const QWidget*>(watched);
            if (widget != nullptr && widget->window() == myWindow) {
                myLastPaintNs = SteadyNs();
                if (myArmed) {
                    myArmed = false;
                    myFirstPaintNs = myLastPaintNs;
                }
            }
        }
        return false;
    }

private:
    QPointer<QWidget> myWindow;
    qint64 myLastPaintNs = 0;
    bool myArmed = false;
    qint64 myFirstPaintNs = 0;
};

void PostKey(QWidget* to, Qt::Key key, const QString& text = QString())
{
    QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
    QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
}

// Runs the event loop until the condition holds or the deadline passes.
template <typename Condition> bool RunUntil(Condition condition, const QDeadlineTimer& deadline)
{
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

// The page's end as the student goes to it with Ctrl+End while the rest of the page is placed
// (at once after the first screen) or measured (at once after it is placed): how long from the
// key to the first paint with the last question and Done whole in view, then every turn of the
// event loop without a key until the loader's end, and whether anything in view moved.
void PageEndWhileLoading(winTest* window, bool whilePlacing, const QDeadlineTimer& deadline)
{
    PaintWatch paints(window);
    QScrollBar* bar = window->findChild<QScrollBar*>(QStringLiteral("ScrollBar1"));
    const auto* canvas = window->findChild<QWidget*>(QStringLiteral("Canvas1"));
    const auto* done = window->findChild<CPPushButton*>(QStringLiteral("btnDone"));
    const int32_t questions = window->TheQuiz()->QuestionCount();
    // The moment: the page placed and measuring, or still placed.
    RunUntil(
        [&] {
            return QApplication::activeModalWidget() == nullptr
                && (whilePlacing || window->IsPlaced() || !window->TestLoadThread1()->IsRunning());
        },
        deadline);
    const bool placed = window->IsPlaced();
    const int32_t placedBefore = window->QuestionPanelCount();
    const int32_t estimatedBefore = window->PageColumn().EstimatedCount();
    const bool loading = window->TestLoadThread1()->IsRunning();

    const int32_t viewTop = canvas->y();
    const int32_t viewBottom = viewTop + canvas->height();
    const auto wholeInView = [&](const QWidget* w) {
        return w != nullptr && w->isVisible() && window->WindowTop(w) >= viewTop
            && window->WindowTop(w) + w->height() <= viewBottom;
    };
    const auto endWhole = [&] {
        return window->QuestionPanelCount() == questions && window->PageColumn().IsExact(questions - 1)
            && wholeInView(window->QuestionPanel(questions - 1)) && wholeInView(done);
    };
    // Where what the view shows stands: each panel in it by its question, and Done.
    const auto inView = [&] {
        std::map<int32_t, int32_t> tops;
        for (QuestionContainer* panel : window->MadeQuestionPanels()) {
            const int32_t top = window->WindowTop(panel);
            if (panel->isVisible() && top < viewBottom && top + panel->height() > viewTop)
                tops[panel->mQuestionNumber] = top;
        }
        if (done->isVisible() && window->WindowTop(done) < viewBottom)
            tops[0] = window->WindowTop(done);
        return tops;
    };

    QWidget* focus = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : window;
    const qint64 pressed = SteadyNs();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
    QApplication::sendEvent(focus, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_End, Qt::ControlModifier);
    QApplication::sendEvent(focus, &release);
    const bool wholeAtOnce = endWhole();
    qint64 wholeAt = 0;
    qint64 wholePaintedAt = 0;
    // Every turn from the key on, without another: a turn in which something in view moved (or
    // went) counts once, by its largest move.
    int64_t moves = 0;
    int64_t largest = 0;
    std::map<int32_t, int32_t> seen = inView();
    // A second after the loader's end, whether the end stood whole or not.
    qint64 endedAt = 0;
    while (!deadline.hasExpired()
        && (endedAt == 0 || (wholePaintedAt == 0 && SteadyNs() - endedAt < 1'000'000'000))) {
        if (wholeAt == 0 && endWhole()) {
            wholeAt = SteadyNs();
            paints.Arm();
        }
        QCoreApplication::processEvents();
        if (wholeAt != 0 && wholePaintedAt == 0)
            wholePaintedAt = paints.FirstPaintSinceArmedNs();
        const std::map<int32_t, int32_t> now = inView();
        int64_t moved = 0;
        for (const auto& [question, top] : seen) {
            const auto there = now.find(question);
            moved = std::max<int64_t>(
                moved, there == now.end() ? canvas->height() : std::abs(there->second - top));
        }
        if (moved > 0) {
            ++moves;
            largest = std::max(largest, moved);
        }
        seen = now;
        if (endedAt == 0 && !window->TestLoadThread1()->IsRunning())
            endedAt = SteadyNs();
    }
    std::printf(
        "end_pressed_loading %d\nend_pressed_placed %d\nend_placed_before %d\nend_estimated_before %d\n"
        "end_whole_at_once %d\nend_whole_us %lld\nend_whole_painted_us %lld\nend_view_moves %lld\n"
        "end_view_move_largest_px %lld\nend_bar_at_end %d\n",
        loading ? 1 : 0, placed ? 1 : 0, placedBefore, estimatedBefore, wholeAtOnce ? 1 : 0,
        static_cast<long long>(wholeAt != 0 ? (wholeAt - pressed) / 1000 : -1),
        static_cast<long long>(wholePaintedAt != 0 ? (wholePaintedAt - pressed) / 1000 : -1),
        static_cast<long long>(moves), static_cast<long long>(largest),
        bar->value() == bar->maximum() ? 1 : 0);
    std::fflush(stdout);
}

// The student's side: the session from connecting to the results page, its figures printed.
// With pageEnd, the page's end only (PageEndWhileLoading): "placing" or "measuring".
int StudentSide(int argc, char** argv, quint16 port, const QByteArray& pageEnd = QByteArray())
{
    // Started as the program starts: no OpenGL until a web view or a video needs it (otherwise
    // the web engine makes its context with the application, and the software renderer's
    // libraries alone are some 50 MB of the process's resident memory).
    SharedGraphicsContext::PostponeUntilNeeded();
    QApplication app(argc, argv);
    TextFonts::UseInstalledFonts();
    General::SetVersionFlagsFromSystem();
    const AnsweringReporter reporter;
    WindowsWithTheTestWindow windows;
    windows.Connecting = new winConnecting;
    RunUntil(
        [&] { return windows.Connecting->windowHandle() && windows.Connecting->windowHandle()->isExposed(); },
        QDeadlineTimer(10000));
    QCoreApplication::processEvents();
    ConnectionSocket session(windows);
    AimSession(windows, session, port);
    windows.Session = std::make_shared<SessionForTheWindow>(session);
    const long rssBeforeKb = StatusKb("VmRSS");
    const int64_t heapBefore = CountingMalloc::ResetPeak();
    session.Connect();
    const int sessionSeconds = qEnvironmentVariableIsSet("PELLIDOR_BENCH_SESSION_SECONDS")
        ? qEnvironmentVariableIntValue("PELLIDOR_BENCH_SESSION_SECONDS")
        : 600;
    QDeadlineTimer deadline(sessionSeconds * 1000LL);
    // The session ends early, as if its time were up, once the process holds more than
    // PELLIDOR_BENCH_RSS_CAP_MB (default 6,000): the program as it was before can take all of a
    // machine's memory at 80,000 questions.
    const long capKb = 1024L
        * (qEnvironmentVariableIsSet("PELLIDOR_BENCH_RSS_CAP_MB")
                ? qEnvironmentVariableIntValue("PELLIDOR_BENCH_RSS_CAP_MB")
                : 6000);
    bool capped = false;
    QTimer capWatch;
    capWatch.setInterval(250);
    QObject::connect(&capWatch, &QTimer::timeout, [&] {
        if (!capped && StatusKb("VmRSS") > capKb) {
            capped = true;
            deadline = QDeadlineTimer(0);
        }
    });
    capWatch.start();
    const bool opened = RunUntil(
        [&] {
            if (windows.Watch)
                windows.Watch->Check();
            return (windows.Watch && windows.Watch->Painted())
                || session.Status() == ConnectionSocket::kFailed
                || session.Status() == ConnectionSocket::kCancelled;
        },
        deadline);
    winTest* window = windows.Window.data();
    if (!opened || window == nullptr || !windows.Watch->Painted()) {
        std::printf("failed 1\n");
        return 1;
    }
    const qint64 firstScreen = windows.Watch->PaintedAtNs();
    std::printf("first_screen %lld\n", static_cast<long long>(firstScreen));
    std::fflush(stdout);
    if (!pageEnd.isEmpty()) {
        PageEndWhileLoading(window, pageEnd == "placing", deadline);
        if (windows.Window)
            windows.Window->CloseMyself();
        session.abort();
        return 0;
    }

    EventLoopWatch heartbeat;
    PaintWatch paints(window);
    QScrollBar* bar = window->findChild<QScrollBar*>(QStringLiteral("ScrollBar1"));
    // The screen moves at the first paint after the page's value changed.
    bool moved = false;
    QObject::connect(bar, &QScrollBar::valueChanged, [&] {
        if (!moved) {
            moved = true;
            paints.Arm();
        }
    });
    qint64 usableAt = 0;
    qint64 placedAt = 0;
    qint64 loadedAt = 0;
    qint64 countingAt = 0;
    qint64 doneAt = 0;
    const auto* header = window->findChild<QuizInfoBlock*>(QStringLiteral("QuizInfoBlock1"));
    const auto* doneButton = window->findChild<CPPushButton*>(QStringLiteral("btnDone"));
    // When the page was placed whole, the countdown started (its first time line) and Done could
    // be pressed, seen between turns of the event loop.
    const auto noteLoaded = [&] {
        const qint64 now = SteadyNs();
        if (placedAt == 0 && window->IsPlaced())
            placedAt = now;
        if (loadedAt == 0 && !window->TestLoadThread1()->IsRunning())
            loadedAt = now;
        if (countingAt == 0 && header != nullptr && header->IsCounting())
            countingAt = now;
        if (doneAt == 0 && doneButton != nullptr && !doneButton->isHidden() && doneButton->isEnabled())
            doneAt = now;
    };

    // What the student sees at a fixed point of the screen, a third down the page's view: the
    // question there and how far below its panel's top (-1 where no panel stands there).
    const auto* canvas = window->findChild<QWidget*>(QStringLiteral("Canvas1"));
    const auto contentUnderPoint = [&]() -> std::pair<int32_t, int32_t> {
        const int32_t pointY = canvas->height() / 3;
        const int64_t position = static_cast<int64_t>(bar->value()) + canvas->y() + pointY;
        const QuestionColumn& column = window->PageColumn();
        int32_t low = 0;
        int32_t high = column.Count() - 1;
        if (high < 0 || position < column.Top(0))
            return { -1, 0 };
        while (low < high) {
            const int32_t middle = low + (high - low + 1) / 2;
            if (column.Top(middle) <= position)
                low = middle;
            else
                high = middle - 1;
        }
        const QWidget* panel = window->QuestionPanel(low);
        if (panel == nullptr || !panel->isVisible())
            return { -1, 0 };
        return { low, pointY - panel->mapTo(canvas, QPoint(0, 0)).y() };
    };
    int64_t viewJumps = 0;
    int64_t largestJump = 0;
    std::pair<int32_t, int32_t> seen { -1, 0 };
    const auto watchTheView = [&] {
        const auto now = contentUnderPoint();
        if (seen.first >= 0 && now.first >= 0 && now != seen) {
            ++viewJumps;
            largestJump = std::max<int64_t>(
                largestJump, now.first == seen.first ? std::abs(now.second - seen.second) : canvas->height());
        }
        seen = now;
    };
    const QuestionColumn::Corrections correctionsBefore = window->PageColumn().EstimateCorrections();

    // Page Down to the end of the page, as soon as no window stands over the page.
    std::vector<double> pageDowns;
    std::vector<double> pageDownsLoading;
    bool reachedEnd = false;
    while (!deadline.hasExpired()) {
        // A turn of the event loop without a key: the content under the point stays.
        seen = contentUnderPoint();
        QCoreApplication::processEvents();
        watchTheView();
        noteLoaded();
        if (QApplication::activeModalWidget() != nullptr) {
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
            continue;
        }
        if (usableAt == 0)
            usableAt = SteadyNs();
        const bool loading = window->TestLoadThread1()->IsRunning();
        if (bar->value() >= bar->maximum()) {
            if (!loading) {
                reachedEnd = true;
                break;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
            watchTheView();
            continue;
        }
        moved = false;
        const qint64 pressed = SteadyNs();
        PostKey(window, Qt::Key_PageDown);
        if (!RunUntil([&] { return moved && paints.FirstPaintSinceArmedNs() != 0; }, QDeadlineTimer(10000)))
            break;
        (loading ? pageDownsLoading : pageDowns).push_back((paints.FirstPaintSinceArmedNs() - pressed) / 1e6);
    }
    RunUntil(
        [&] {
            noteLoaded();
            return loadedAt != 0;
        },
        deadline);
    QuestionColumn::Corrections corrections = window->PageColumn().EstimateCorrections();
    corrections.count -= correctionsBefore.count;
    corrections.pixels -= correctionsBefore.pixels;

    const qint64 pauseWhileScrollingEnded = heartbeat.LongestEndedNs();
    const double pauseWhileScrolling = heartbeat.Restart();

    // A few answers at the top of the page, through the keyboard.
    PostKey(window, Qt::Key_Home);
    QCoreApplication::processEvents();
    int answers = 0;
    for (int tab = 0; tab < 30 && answers < 3 && !deadline.hasExpired(); ++tab) {
        QWidget* focus = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : window;
        PostKey(focus, Qt::Key_Tab);
        QCoreApplication::processEvents();
        focus = QApplication::focusWidget();
        if (qobject_cast<QLineEdit*>(focus) != nullptr || qobject_cast<QPlainTextEdit*>(focus) != nullptr) {
            PostKey(focus, Qt::Key_A, QStringLiteral("a"));
            ++answers;
        } else if (qobject_cast<QAbstractButton*>(focus) != nullptr
            && focus->objectName().contains(QLatin1String("Choice"))) {
            PostKey(focus, Qt::Key_Space, QStringLiteral(" "));
            ++answers;
        }
        QCoreApplication::processEvents();
    }

    // Done, with the graded answers switched on: the results page.
    qint64 resultsAt = 0;
    if (auto* done = window->findChild<CPPushButton*>(QStringLiteral("btnDone"));
        done != nullptr && !deadline.hasExpired()) {
        std::printf("show_results\n");
        std::fflush(stdout);
        RunUntil([&] { return session.ResultsCurrentlyVisible(); }, QDeadlineTimer(10000));
        const qint64 pushed = SteadyNs();
        done->Push();
        const bool shown = RunUntil(
            [&] {
                return !windows.Window
                    || (window->HasEnded() && !window->TestLoadThread1()->IsRunning()
                        && paints.LastPaintNs() > pushed);
            },
            deadline);
        if (shown && windows.Window)
            resultsAt = SteadyNs();
    }

    std::printf("capped %d\n", capped ? 1 : 0);
    std::printf("placed %lld\ncorrections %lld\ncorrections_px %lld\ncorrection_largest_px %d\n"
                "estimated_questions %lld\nview_jumps %lld\nview_jump_largest_px %lld\n",
        static_cast<long long>(placedAt), static_cast<long long>(corrections.count),
        static_cast<long long>(corrections.pixels), corrections.largest,
        static_cast<long long>(window->PageColumn().Count()), static_cast<long long>(viewJumps),
        static_cast<long long>(largestJump));
    std::printf("usable %lld\nloaded %lld\ncounting %lld\ndone_available %lld\nresults %lld\nreached_end %d\n"
                "answers %d\n",
        static_cast<long long>(usableAt), static_cast<long long>(loadedAt),
        static_cast<long long>(countingAt), static_cast<long long>(doneAt), static_cast<long long>(resultsAt),
        reachedEnd ? 1 : 0, answers);
    std::printf("page_downs %zu\npage_down_median_us %lld\npage_down_slowest_us %lld\n",
        pageDowns.size() + pageDownsLoading.size(), static_cast<long long>(Median(pageDowns) * 1000),
        static_cast<long long>(
            (pageDowns.empty() ? 0 : *std::max_element(pageDowns.begin(), pageDowns.end())) * 1000));
    std::printf(
        "page_downs_loading %zu\npage_down_loading_median_us %lld\npage_down_loading_slowest_us %lld\n",
        pageDownsLoading.size(), static_cast<long long>(Median(pageDownsLoading) * 1000),
        static_cast<long long>(
            (pageDownsLoading.empty() ? 0
                                      : *std::max_element(pageDownsLoading.begin(), pageDownsLoading.end()))
            * 1000));
    std::printf("longest_pause_ended %lld\n", static_cast<long long>(pauseWhileScrollingEnded));
    std::printf("longest_pause_us %lld\nlongest_pause_results_us %lld\n",
        static_cast<long long>(pauseWhileScrolling * 1000),
        static_cast<long long>(heartbeat.LongestMs() * 1000));
    std::printf("rss_before_kb %ld\nmax_rss_kb %ld\nheap_before %lld\nheap_peak %lld\n", rssBeforeKb,
        StatusKb("VmHWM"), static_cast<long long>(heapBefore),
        static_cast<long long>(CountingMalloc::peakBytes.load()));
    std::fflush(stdout);
    if (windows.Window)
        windows.Window->CloseMyself();
    session.abort();
    return 0;
}

// The hostile teacher's side of the student: the download and whatever the program does with it
// for a minute, its memory and its event loop watched, then a wait for SIGTERM.
int HostileSide(int argc, char** argv, quint16 port)
{
    SharedGraphicsContext::PostponeUntilNeeded();
    QApplication app(argc, argv);
    TextFonts::UseInstalledFonts();
    General::SetVersionFlagsFromSystem();
    const AnsweringReporter reporter;
    WindowsWithTheTestWindow windows;
    ConnectionSocket session(windows);
    AimSession(windows, session, port);
    const long rssBeforeKb = StatusKb("VmRSS");
    session.Connect();
    EventLoopWatch heartbeat;
    long mostKb = 0;
    qint64 overGigabyteAt = 0;
    qint64 placedAt = 0;
    qint64 loadedAt = 0;
    const qint64 started = SteadyNs();
    QDeadlineTimer minute(60000);
    while (!minute.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        const long now = StatusKb("VmRSS");
        mostKb = std::max(mostKb, now);
        if (overGigabyteAt == 0 && now > 1024 * 1024)
            overGigabyteAt = SteadyNs();
        if (placedAt == 0 && windows.Window && windows.Window->IsPlaced())
            placedAt = SteadyNs();
        if (loadedAt == 0 && windows.Window && !windows.Window->TestLoadThread1()->IsRunning()
            && windows.Window->isVisible())
            loadedAt = SteadyNs();
    }
    std::printf("placed_after_ms %lld\n",
        static_cast<long long>(placedAt != 0 ? (placedAt - started) / 1000000 : -1));
    std::printf("rss_before_kb %ld\nmax_rss_kb %ld\nover_1gb_after_ms %lld\nloaded_after_ms %lld\n"
                "opened_after_ms %lld\nlongest_pause_us %lld\nlongest_pause_ended_after_ms %lld\nwindow %d\n",
        rssBeforeKb, std::max(mostKb, StatusKb("VmHWM")),
        static_cast<long long>(overGigabyteAt != 0 ? (overGigabyteAt - started) / 1000000 : -1),
        static_cast<long long>(loadedAt != 0 ? (loadedAt - started) / 1000000 : -1),
        static_cast<long long>(windows.OpenedNs != 0 ? (windows.OpenedNs - started) / 1000000 : -1),
        static_cast<long long>(heartbeat.LongestMs() * 1000),
        static_cast<long long>((heartbeat.LongestEndedNs() - started) / 1000000), windows.Window ? 1 : 0);
    std::printf("waiting\n");
    std::fflush(stdout);
    // The program's own windows go on; SIGTERM (the default action: the process ends) ends it.
    QDeadlineTimer lastWait(60000);
    while (!lastWait.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    return 0;
}

// The "QSTR" line and compressed block of a realistic quiz of that many questions, or of the
// hostile teacher's block for 0, made once.
const QByteArray& Announcement(int questions, qint64& rawSize)
{
    return AnnouncementOnce(
        questions,
        [questions] {
            if (questions > 0) {
                RealisticQuiz::Shape shape;
                shape.questions = questions;
                shape.pictures = std::max(1, questions / 500);
                return RealisticQuiz::Records(*RealisticQuiz::Make(shape));
            }
            // A hundred thousand questions of nothing.
            Quiz quiz;
            quiz.name = QStringLiteral("Everything");
            for (int i = 0; i < 100000; ++i)
                quiz.AddQuestion()->questionType
                    = questionRecord::kFirstType + i % questionRecord::kTypeCount;
            return RealisticQuiz::Records(quiz);
        },
        rawSize);
}

void BM_WholeSession(benchmark::State& state)
{
    const int questions = static_cast<int>(state.range(0));
    qint64 rawSize = 0;
    const QByteArray& announcement = Announcement(questions, rawSize);
    std::vector<double> peakRss, wholeRss, peakHeap, firstScreens, blocked, medians, slowest, loadingMedians,
        loadingSlowest, pauses, resultsPauses, placed, loaded, counting, doneAvailable, results, corrections,
        correctionPixels;
    double correctionLargest = 0;
    double viewJumps = 0;
    double viewJumpLargest = 0;
    double pageDowns = 0;
    double pauseEnded = 0;
    const auto worst = [](const std::vector<double>& values) {
        return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
    };
    bool reachedEnd = true;
    bool capped = false;
    bool ran = true;
    for (auto _ : state) {
        PacedServerThread server(announcement, kLinkBytesPerSecond);
        QProcess student;
        StartStudentSide(student, { QString::fromLatin1(kStudentSide), QString::number(server.Port()) });
        // The teacher switches the graded answers on when the student is about to press Done.
        QByteArray output;
        bool switched = false;
        QDeadlineTimer deadline(3600000);
        while (student.state() != QProcess::NotRunning && !deadline.hasExpired()) {
            student.waitForReadyRead(200);
            output += student.readAllStandardOutput();
            if (!switched && output.contains("show_results")) {
                server.SendLine(QStringLiteral("DSHO:1"));
                switched = true;
            }
        }
        student.waitForFinished(10000);
        output += student.readAllStandardOutput();
        const QList<QByteArray> lines = output.split('\n');
        const auto [first, last] = server.BlockSent();
        const qint64 painted = Field(lines, "first_screen");
        if (Field(lines, "failed") != 0 || painted == 0 || last == 0) {
            ran = false;
            state.SetIterationTime(1);
            continue;
        }
        state.SetIterationTime((painted - first) / 1e9);
        peakRss.push_back((Field(lines, "max_rss_kb") - Field(lines, "rss_before_kb")) * 1024.0);
        wholeRss.push_back(Field(lines, "max_rss_kb") * 1024.0);
        peakHeap.push_back(double(Field(lines, "heap_peak") - Field(lines, "heap_before")));
        firstScreens.push_back((painted - last) / 1e6);
        blocked.push_back((Field(lines, "usable") - painted) / 1e6);
        medians.push_back(Field(lines, "page_down_median_us") / 1e3);
        slowest.push_back(Field(lines, "page_down_slowest_us") / 1e3);
        loadingMedians.push_back(Field(lines, "page_down_loading_median_us") / 1e3);
        loadingSlowest.push_back(Field(lines, "page_down_loading_slowest_us") / 1e3);
        if (pauses.empty() || Field(lines, "longest_pause_us") / 1e3 > worst(pauses))
            pauseEnded = (Field(lines, "longest_pause_ended") - painted) / 1e9;
        pauses.push_back(Field(lines, "longest_pause_us") / 1e3);
        resultsPauses.push_back(Field(lines, "longest_pause_results_us") / 1e3);
        const qint64 placedAt = Field(lines, "placed");
        placed.push_back(placedAt != 0 ? (placedAt - painted) / 1e9 : -1);
        const qint64 loadedAt = Field(lines, "loaded");
        loaded.push_back(loadedAt != 0 ? (loadedAt - painted) / 1e9 : -1);
        corrections.push_back(double(Field(lines, "corrections")));
        correctionPixels.push_back(
            double(Field(lines, "corrections_px")) / std::max<qint64>(1, Field(lines, "corrections")));
        correctionLargest = std::max(correctionLargest, double(Field(lines, "correction_largest_px")));
        viewJumps = std::max(viewJumps, double(Field(lines, "view_jumps")));
        viewJumpLargest = std::max(viewJumpLargest, double(Field(lines, "view_jump_largest_px")));
        const qint64 countingAt = Field(lines, "counting");
        counting.push_back(countingAt != 0 ? (countingAt - painted) / 1e9 : -1);
        const qint64 doneAt = Field(lines, "done_available");
        doneAvailable.push_back(doneAt != 0 ? (doneAt - painted) / 1e9 : -1);
        const qint64 resultsAt = Field(lines, "results");
        results.push_back(resultsAt != 0 && loadedAt != 0 ? (resultsAt - painted) / 1e9 : -1);
        pageDowns = std::max(pageDowns, double(Field(lines, "page_downs")));
        reachedEnd = reachedEnd && Field(lines, "reached_end") != 0;
        capped = capped || Field(lines, "capped") != 0;
    }
    const double records = double(rawSize);
    state.counters["inflated_MB"] = records / (1024 * 1024);
    // The rise above what the process held before it connected, and the process's whole resident
    // peak over the session (what the goal is measured on).
    state.counters["peak_rss_MB"] = worst(peakRss) / (1024 * 1024);
    state.counters["peak_rss_whole_MB"] = worst(wholeRss) / (1024 * 1024);
    state.counters["peak_rss_per_inflated"] = worst(peakRss) / records;
    state.counters["peak_heap_per_inflated"] = worst(peakHeap) / records;
    state.counters["rss_goal_MB"] = (1.6 * records + 150.0 * 1024 * 1024) / (1024 * 1024);
    state.counters["first_screen_after_last_byte_ms"] = Median(firstScreens);
    state.counters["blocked_after_first_screen_s"] = Median(blocked) / 1000;
    state.counters["page_downs"] = pageDowns;
    state.counters["page_down_median_ms"] = Median(medians);
    state.counters["page_down_slowest_ms"] = worst(slowest);
    state.counters["page_down_loading_median_ms"] = Median(loadingMedians);
    state.counters["page_down_loading_slowest_ms"] = worst(loadingSlowest);
    state.counters["longest_pause_ms"] = worst(pauses);
    // When that pause ended, from the first screen: beside loaded_after_first_screen_s it tells
    // whether it came while the page was being placed.
    state.counters["longest_pause_ended_after_first_screen_s"] = pauseEnded;
    state.counters["longest_pause_done_to_results_ms"] = worst(resultsPauses);
    // The page placed whole (every question's place and the page's end with Done), every height
    // measured exactly (the loader's end), the countdown started and Done available, from the
    // first screen.
    state.counters["placed_after_first_screen_s"] = Median(placed);
    state.counters["measured_after_first_screen_s"] = Median(loaded);
    // Estimated heights corrected while the student paged through (median count, median of the
    // runs' mean size, largest), and the turns in which the content under a fixed point of the
    // screen moved without a key (most in a run; 0 is the goal) and by how much at most.
    state.counters["corrections"] = Median(corrections);
    state.counters["correction_mean_px"] = Median(correctionPixels);
    state.counters["correction_largest_px"] = correctionLargest;
    state.counters["view_jumps"] = viewJumps;
    state.counters["view_jump_largest_px"] = viewJumpLargest;
    state.counters["countdown_after_first_screen_s"] = Median(counting);
    state.counters["done_available_after_first_screen_s"] = Median(doneAvailable);
    state.counters["results_after_first_screen_s"] = Median(results);
    state.counters["reached_end"] = reachedEnd ? 1 : 0;
    state.counters["memory_capped"] = capped ? 1 : 0;
    state.SetLabel(qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("offscreen")).toStdString());
    if (!ran)
        state.SkipWithError("the session did not run");
}

// Three runs of each size, or PELLIDOR_BENCH_SESSION_RUNS: a run at 80,000 questions takes
// minutes.
int SessionRuns()
{
    return qEnvironmentVariableIsSet("PELLIDOR_BENCH_SESSION_RUNS")
        ? std::max(1, qEnvironmentVariableIntValue("PELLIDOR_BENCH_SESSION_RUNS"))
        : 3;
}

BENCHMARK(BM_WholeSession)
    ->Arg(2000)
    ->Arg(20000)
    ->Arg(80000)
    ->Iterations(SessionRuns())
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Ctrl+End while the page is placed (at once after its first screen) or measured (at once after it
// is placed; range(1) 1): from the key to the first paint with the last question and Done whole in
// view (goal: at most 100 ms on two cores), and the turns of the event loop without a key, until
// the loader's end, in which anything in view moved (goal: 0).
void BM_PageEndWhileLoading(benchmark::State& state)
{
    const int questions = static_cast<int>(state.range(0));
    const bool measuring = state.range(1) != 0;
    qint64 rawSize = 0;
    const QByteArray& announcement = Announcement(questions, rawSize);
    std::vector<double> whole, wholePainted, placedBefore, estimatedBefore;
    int runs = 0;
    double moves = 0;
    double largest = 0;
    bool atOnce = true;
    bool atEnd = true;
    bool duringLoading = true;
    bool ran = true;
    for (auto _ : state) {
        PacedServerThread server(announcement, kLinkBytesPerSecond);
        QProcess student;
        StartStudentSide(student,
            { QString::fromLatin1(kPageEndSide), QString::number(server.Port()),
                measuring ? QStringLiteral("measuring") : QStringLiteral("placing") });
        QByteArray output;
        QDeadlineTimer deadline(3600000);
        while (student.state() != QProcess::NotRunning && !deadline.hasExpired()) {
            student.waitForReadyRead(200);
            output += student.readAllStandardOutput();
        }
        student.waitForFinished(10000);
        output += student.readAllStandardOutput();
        const QList<QByteArray> lines = output.split('\n');
        if (Field(lines, "failed") != 0 || Field(lines, "first_screen") == 0
            || !output.contains("end_whole_us")) {
            ran = false;
            state.SetIterationTime(1);
            continue;
        }
        const qint64 painted = Field(lines, "end_whole_painted_us");
        state.SetIterationTime(painted > 0 ? painted / 1e6 : 1);
        // A run in which the end never stood whole counts apart.
        if (painted > 0) {
            whole.push_back(Field(lines, "end_whole_us") / 1e3);
            wholePainted.push_back(painted / 1e3);
        }
        ++runs;
        placedBefore.push_back(double(Field(lines, "end_placed_before")));
        estimatedBefore.push_back(double(Field(lines, "end_estimated_before")));
        moves = std::max(moves, double(Field(lines, "end_view_moves")));
        largest = std::max(largest, double(Field(lines, "end_view_move_largest_px")));
        atOnce = atOnce && Field(lines, "end_whole_at_once") != 0;
        atEnd = atEnd && Field(lines, "end_bar_at_end") != 0;
        duringLoading = duringLoading && Field(lines, "end_pressed_loading") != 0
            && Field(lines, "end_pressed_placed") == (measuring ? 1 : 0);
    }
    const auto worst = [](const std::vector<double>& values) {
        return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
    };
    // From the key to the end standing whole (the key's own handling), and to its first paint, in
    // the runs in which it stood whole before the loader's end and a second after it.
    state.counters["end_whole_runs"] = double(wholePainted.size());
    state.counters["runs"] = runs;
    state.counters["end_whole_ms"] = Median(whole);
    state.counters["end_whole_painted_ms"] = Median(wholePainted);
    state.counters["end_whole_painted_slowest_ms"] = worst(wholePainted);
    state.counters["end_whole_at_once"] = atOnce ? 1 : 0;
    // Where the loader was at the key: the questions placed, and those still estimated.
    state.counters["placed_at_key"] = Median(placedBefore);
    state.counters["estimated_at_key"] = Median(estimatedBefore);
    state.counters["pressed_while_loading"] = duringLoading ? 1 : 0;
    state.counters["view_moves"] = moves;
    state.counters["view_move_largest_px"] = largest;
    state.counters["bar_at_end"] = atEnd ? 1 : 0;
    state.SetLabel(qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("offscreen")).toStdString());
    if (!ran)
        state.SkipWithError("the session did not run");
}

BENCHMARK(BM_PageEndWhileLoading)
    ->Args({ 20000, 0 })
    ->Args({ 20000, 1 })
    ->Args({ 80000, 0 })
    ->Args({ 80000, 1 })
    ->ArgNames({ "questions", "measuring" })
    ->Iterations(SessionRuns())
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_HostileBlock(benchmark::State& state)
{
    qint64 rawSize = 0;
    const QByteArray& announcement = Announcement(0, rawSize);
    double most = 0;
    double overGigabyte = -1;
    double placed = -1;
    double loaded = -1;
    double pause = 0;
    double pauseEnded = 0;
    double opened = 0;
    double ended = 0;
    bool ran = true;
    for (auto _ : state) {
        PacedServerThread server(announcement, kLinkBytesPerSecond);
        QProcess student;
        StartStudentSide(student, { QString::fromLatin1(kHostileSide), QString::number(server.Port()) });
        QByteArray output;
        while (!output.contains("waiting\n") && student.state() != QProcess::NotRunning) {
            student.waitForReadyRead(1000);
            output += student.readAllStandardOutput();
        }
        const QList<QByteArray> lines = output.split('\n');
        QElapsedTimer clock;
        clock.start();
        student.terminate();
        const bool endedInTime = student.waitForFinished(5000);
        const double endedMs = endedInTime ? clock.nsecsElapsed() / 1e6 : -1;
        if (!endedInTime)
            student.kill();
        student.waitForFinished(5000);
        ran = ran && output.contains("waiting\n");
        state.SetIterationTime(60);
        most = std::max(most, (Field(lines, "max_rss_kb") - Field(lines, "rss_before_kb")) / 1024.0);
        overGigabyte = std::max(overGigabyte, double(Field(lines, "over_1gb_after_ms")));
        placed = std::max(placed, double(Field(lines, "placed_after_ms")));
        loaded = std::max(loaded, double(Field(lines, "loaded_after_ms")));
        if (Field(lines, "longest_pause_us") / 1e3 > pause) {
            pause = Field(lines, "longest_pause_us") / 1e3;
            pauseEnded = double(Field(lines, "longest_pause_ended_after_ms"));
        }
        opened = std::max(opened, double(Field(lines, "opened_after_ms")));
        ended = endedMs < 0 || ended < 0 ? -1 : std::max(ended, endedMs);
    }
    state.counters["block_KB"] = double(announcement.size()) / 1024;
    state.counters["inflated_MB"] = double(rawSize) / (1024 * 1024);
    state.counters["peak_rss_MB"] = most;
    state.counters["over_1gb_after_ms"] = overGigabyte;
    // From connecting: the page placed whole, and every height measured (the loader's end).
    state.counters["placed_after_ms"] = placed;
    state.counters["loaded_after_ms"] = loaded;
    state.counters["longest_pause_ms"] = pause;
    // When, from connecting, the longest pause ended and the test window opened.
    state.counters["longest_pause_ended_after_ms"] = pauseEnded;
    state.counters["opened_after_ms"] = opened;
    state.counters["sigterm_ended_ms"] = ended;
    if (!ran)
        state.SkipWithError("the hostile block was not taken");
}

BENCHMARK(BM_HostileBlock)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], kStudentSide) == 0)
        return StudentSide(argc, argv, static_cast<quint16>(std::atoi(argv[2])));
    if (argc == 4 && std::strcmp(argv[1], kPageEndSide) == 0)
        return StudentSide(argc, argv, static_cast<quint16>(std::atoi(argv[2])), QByteArray(argv[3]));
    if (argc == 3 && std::strcmp(argv[1], kHostileSide) == 0)
        return HostileSide(argc, argv, static_cast<quint16>(std::atoi(argv[2])));
    QCoreApplication app(argc, argv);
    return RunBenchmarks(argc, argv);
}

// The Internet quiz window against a quiz site whose pages try to hold the student: alert, confirm
// and prompt loops (on load, on a click, in a pop-up), a page that keeps the student from leaving
// it (onbeforeunload), a page that spins in its renderer and one that keeps every key. Terminate
// Quiz must end the quiz through each. A page whose renderer is killed while its dialog stands, and
// one that stops answering, are told as a stopped page is.
// The page's dialogs are the program's own: a sheet on the page's window ("PageDialog", its
// message "lblMessage", its field "fldAnswer", its check box "chkStopDialogs" and its buttons
// "btnOK" and "btnCancel"). The program's own questions are a scripted reporter's, so a message box
// that shows is the web engine's own: the watcher closes it (and the test fails on it).
#include "HostileQuizHost.h"
#include "support/FrontWindow.h"
#include "support/Named.h"
#include "support/WebPageClicks.h"
#include "webquiz/InternetTestMenuBar.h"

#include <QApplication>
#include <QCheckBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QThread>
#include <cmath>
#include <csignal>
#include <sys/types.h>

namespace {

using namespace HostileQuiz;
using TestPeers::WaitFor;
using WebPageClicks::ClickId;

// Asks the dialog of the kind given in the address ("kind=alert", "confirm", "prompt", or "mixed"
// for the three in turn) again and again, numbered from 1, and names the page after each answer
// ("answered <n> <answer>"). "start=load" asks while the page loads, otherwise the link "start"
// does. A link "pop" opens the same page, asking alerts, in a pop-up; "popShared" too, in a pop-up
// that keeps its opener and so shares the page's renderer.
const QByteArray kDialogsPage
    = "<html><head><title>Dialogs</title></head><body style='margin:0;font:14px sans-serif'>"
      "<a id='start' href='#'"
    + kBlock + ">Start</a><a id='pop' href='/dialogs.html?kind=alert&amp;in=popup' target='_blank'" + kBlock
    + ">Pop</a><a id='popShared' href='/dialogs.html?kind=alert&amp;in=shared' target='_blank' rel='opener'"
    + kBlock
    + ">Pop sharing</a><script>"
      "var kind = /kind=(\\w+)/.exec(location.search)[1];"
      "function ask(n) {"
      "  var k = kind === 'mixed' ? ['confirm', 'prompt', 'alert'][(n - 1) % 3] : kind;"
      "  if (k === 'alert') return alert('Asked ' + n);"
      "  if (k === 'confirm') return confirm('Asked ' + n);"
      "  return prompt('Asked ' + n, 'suggested');"
      "}"
      "function loop() { for (var n = 1; ; ++n) { var a = ask(n); document.title = 'answered ' + n + ' ' + "
      "a; } }"
      "document.getElementById('start').onclick = function () { loop(); return false; };"
      "if (/start=load/.test(location.search)) loop();"
      "</script></body></html>";

// The title the page has given itself (the engine's own, which a busy page's scripts do not delay).
QString PageTitle(const QWebEngineView* viewer)
{
    return viewer->page()->title();
}

// Ctrl+. typed where the keyboard is in the window, as the student types it: in the window in
// front. A shortcut acts in the active window only: the window system's answer is waited for, as
// long as any.
void TypeTerminateQuiz(winTestInternet* window)
{
    window->activateWindow();
    EXPECT_TRUE(TestPeers::WaitFor([&] { return window->isActiveWindow(); }))
        << "the window system never made the quiz window active";
    QWidget* focus = window->focusWidget() != nullptr ? window->focusWidget() : window;
    QTest::keyClick(focus, Qt::Key_Period, Qt::ControlModifier);
}

// Answers the page's dialogs as they show, from a script, as the student does: while a dialog
// shows, the page waits inside the program's event loop for its answer, so the answers come from
// the loop too, not from the test's own code. Each dialog shown is noted, with the page's title
// at that moment (the answer to the dialog before it has reached the page then).
class DialogAnswers : public QObject
{
public:
    enum Action
    {
        OK,
        Cancel,
        // Types the text into the prompt's field, then Return.
        TypeAndReturn,
        // Ticks the offer to stop the page's dialogs, then OK.
        StopAndOK,
        // Ctrl+. in the quiz window (the scripted reporter answers its question).
        TerminateQuiz,
        // Terminate Quiz chosen from the Quiz menu of the quiz window's menu bar.
        TerminateQuizFromMenu,
        // Kills the process that renders the asking page.
        KillRenderer,
    };
    struct Step
    {
        Action action;
        QString text;
        // How long the dialog stands before the step.
        int afterMs = 0;
    };
    struct Shown
    {
        QString message;
        QString suggested;
        bool offersToStop = false;
        QString pageTitle;
    };

    explicit DialogAnswers(winTestInternet* window)
        : myWindow(window)
    {
        qApp->installEventFilter(this);
    }
    ~DialogAnswers() override { qApp->removeEventFilter(this); }

    QList<Step> script;
    QList<Shown> shown;
    // Renderers killed.
    int killed = 0;
    // The viewers whose page asked, and their pages, that have gone; and those of the viewers that
    // went from inside the event loop of one of their page's dialogs, while the engine was still
    // inside the call that asked. The test's own waits run no event loop of their own: a loop
    // deeper than the one the dialog showed from is the dialog's.
    int viewersGone = 0;
    int pagesGone = 0;
    int viewersGoneInsideTheirDialog = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show || watched->objectName() != QLatin1String("PageDialog"))
            return false;
        auto* dialog = static_cast<QWidget*>(watched);
        Shown seen;
        if (auto* message = dialog->findChild<QLabel*>(QStringLiteral("lblMessage")))
            seen.message = message->text();
        if (auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fldAnswer")))
            seen.suggested = field->text();
        auto* stop = dialog->findChild<QCheckBox*>(QStringLiteral("chkStopDialogs"));
        seen.offersToStop = stop != nullptr && !stop->isHidden();
        if (auto* viewer = qobject_cast<QWebEngineView*>(dialog->parentWidget())) {
            seen.pageTitle = PageTitle(viewer);
            WatchGoing(viewer);
        }
        shown.append(seen);
        if (!script.isEmpty()) {
            const Step step = script.takeFirst();
            QPointer<QWidget> answering(dialog);
            QTimer::singleShot(step.afterMs, this, [this, step, answering] {
                if (answering)
                    Perform(step, answering);
            });
        }
        return false;
    }

private:
    void WatchGoing(QWebEngineView* viewer)
    {
        const bool watched = myLevelAsked.contains(viewer);
        myLevelAsked[viewer] = QThread::currentThread()->loopLevel();
        if (watched)
            return;
        connect(viewer, &QObject::destroyed, this, [this, viewer] {
            ++viewersGone;
            if (QThread::currentThread()->loopLevel() > myLevelAsked.value(viewer))
                ++viewersGoneInsideTheirDialog;
        });
        connect(viewer->page(), &QObject::destroyed, this, [this] { ++pagesGone; });
    }

    void Perform(const Step& step, QWidget* dialog)
    {
        auto click = [dialog](const char* name) {
            if (auto* button = dialog->findChild<QPushButton*>(QLatin1String(name)))
                QTest::mouseClick(button, Qt::LeftButton);
        };
        switch (step.action) {
        case OK:
            click("btnOK");
            break;
        case Cancel:
            click("btnCancel");
            break;
        case TypeAndReturn:
            if (auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fldAnswer"))) {
                field->selectAll();
                QTest::keyClicks(field, step.text);
                QTest::keyClick(field, Qt::Key_Return);
            }
            break;
        case StopAndOK:
            if (auto* stop = dialog->findChild<QCheckBox*>(QStringLiteral("chkStopDialogs")))
                QTest::mouseClick(stop, Qt::LeftButton, {}, QPoint(4, stop->height() / 2));
            click("btnOK");
            break;
        case TerminateQuiz:
            if (myWindow)
                TypeTerminateQuiz(myWindow);
            break;
        case TerminateQuizFromMenu:
            if (InternetTestMenuBar* bar
                = Named<InternetTestMenuBar>(myWindow.data(), "InternetTestMenuBar")) {
                QAction* quiz = bar->Item(QStringLiteral("kGeneral_QuizMenu"));
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(quiz).center());
                QMenu* menu = quiz->menu();
                if (menu->isVisible()) {
                    QAction* terminate = bar->Item(QStringLiteral("QuizTerminateQuiz"));
                    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(terminate).center());
                }
            }
            break;
        case KillRenderer:
            if (auto* viewer = qobject_cast<QWebEngineView*>(dialog->parentWidget())) {
                const qint64 renderer = viewer->page()->renderProcessPid();
                if (renderer > 0 && ::kill(static_cast<pid_t>(renderer), SIGKILL) == 0)
                    ++killed;
            }
            break;
        }
    }

    QPointer<winTestInternet> myWindow;
    // The event loops running as each viewer's page last asked.
    QHash<const QObject*, int> myLevelAsked;
};

class HostilePageDialogsTest : public HostileQuizHost
{
protected:
    void SetUp() override
    {
        HostileQuizHost::SetUp();
        host.AddPage(QStringLiteral("/dialogs.html"), kDialogsPage);
    }

    // The quiz has ended through Terminate Quiz, typed by the test or from a dialog's script: the
    // student confirmed once, the start window is back, and the pop-ups are gone.
    void ExpectTerminated(const QPointer<winTestInternet>& closing, qsizetype askedBefore)
    {
        ASSERT_TRUE(WaitFor([&] { return closing.isNull(); })) << WebPageWaits::EngineState(host);
        ASSERT_EQ(reporter.calls.size(), askedBefore + 1);
        EXPECT_EQ(reporter.calls.last().message, QStringLiteral("Terminate Internet Quiz?"));
        EXPECT_TRUE(StartWindowShown());
        EXPECT_TRUE(WaitFor([] { return BrowserWindows().isEmpty(); })) << WebPageWaits::EngineState(host);
    }

    // Terminate Quiz, typed in the window by the test; the student confirms.
    void TerminateQuiz(winTestInternet* window)
    {
        QPointer<winTestInternet> closing(window);
        const qsizetype asked = reporter.calls.size();
        reporter.answers << true;
        TypeTerminateQuiz(window);
        ExpectTerminated(closing, asked);
    }

    // Closes the start window the end of a quiz brought back, for the next round of a test.
    static void CloseStartWindow()
    {
        FrontWindow<winMainWindow>()->HandOver();
        ASSERT_TRUE(WaitFor([] { return FrameworkWindow::WindowCount() == 0; }));
    }

    ShownPopUps shown;
};

// A page that asks without end, on load or on a click, in the quiz window locked down or not, or
// in a pop-up: each question shows on its window, an answer reaches the page and the next question
// follows, and Terminate Quiz, typed or chosen from the Quiz menu while the next one shows, ends
// the quiz.
TEST_F(HostilePageDialogsTest, DialogLoopsNeverHoldTerminateQuiz)
{
    struct Loop
    {
        const char* kind;
        bool onLoad;
        bool lockedDown;
        bool inPopUp;
        // The page's title once the first question is answered with OK.
        const char* answeredOK;
        // Terminate Quiz from the Quiz menu rather than by Ctrl+. (the menu bar is hidden while
        // the desktop is locked down).
        bool byMenu = false;
    };
    const Loop loops[] = {
        { "alert", true, true, false, "answered 1 undefined" },
        { "confirm", false, false, false, "answered 1 true", true },
        { "prompt", true, false, false, "answered 1 suggested" },
        { "alert", false, false, false, "answered 1 undefined", true },
        { "confirm", true, true, false, "answered 1 true" },
        { "prompt", false, true, false, "answered 1 suggested" },
        { "alert", false, false, true, "answered 1 undefined" },
    };
    for (const Loop& loop : loops) {
        SCOPED_TRACE(std::string(loop.kind) + (loop.onLoad ? " on load" : " on a click")
            + (loop.lockedDown ? ", locked down" : "") + (loop.inPopUp ? ", in a pop-up" : ""));
        QPointer<winTestInternet> window = OpenQuiz(QStringLiteral("Abc12"));
        const QString page = QStringLiteral("/dialogs.html?kind=") + QLatin1String(loop.kind)
            + (loop.onLoad ? QStringLiteral("&start=load") : QString())
            + (loop.lockedDown ? QStringLiteral("&hidedesktop=1") : QString());
        DialogAnswers answers(window);
        answers.script = { { DialogAnswers::OK, {} },
            { loop.byMenu ? DialogAnswers::TerminateQuizFromMenu : DialogAnswers::TerminateQuiz, {} } };
        reporter.answers << true;
        const qsizetype asked = reporter.calls.size();
        QPointer<winWebBrowse> popUp;
        if (loop.inPopUp) {
            Load(ViewerOf(window), host.Address(page));
            ASSERT_TRUE(ClickId(ViewerOf(window), "pop"));
            ASSERT_TRUE(WaitFor([&] { return OpenWindows<winWebBrowse>(true).size() == 1; }))
                << WebPageWaits::EngineState(host);
            popUp = OpenWindows<winWebBrowse>(true).first();
            ASSERT_TRUE(WaitFor([&] { return !popUp->HTMLViewer1()->page()->isLoading(); }))
                << WebPageWaits::EngineState(host);
            ASSERT_TRUE(ClickId(popUp->HTMLViewer1(), "start"));
        } else if (loop.onLoad) {
            ViewerOf(window)->LoadURL(host.Address(page));
        } else {
            Load(ViewerOf(window), host.Address(page));
            ASSERT_TRUE(ClickId(ViewerOf(window), "start"));
        }
        ExpectTerminated(window, asked);
        // The asking page's window goes once the engine is back from the page's call, and its page
        // with it.
        EXPECT_TRUE(WaitFor([&] { return answers.viewersGone == 1 && answers.pagesGone == 1; }))
            << answers.viewersGone << " viewers and " << answers.pagesGone << " pages gone";
        EXPECT_EQ(answers.viewersGoneInsideTheirDialog, 0);
        ASSERT_EQ(answers.shown.size(), 2);
        EXPECT_EQ(answers.shown[0].message, QStringLiteral("Asked 1"));
        EXPECT_EQ(answers.shown[1].message, QStringLiteral("Asked 2"));
        EXPECT_EQ(answers.shown[1].pageTitle, QLatin1String(loop.answeredOK));
        if (loop.kind == std::string("prompt")) {
            EXPECT_EQ(answers.shown[0].suggested, QStringLiteral("suggested"));
        }
        EXPECT_TRUE(popUp.isNull());
        EXPECT_EQ(shown.menus.size(), loop.byMenu ? 1 : 0);
        shown.menus.clear();
        EXPECT_EQ(shown.messageBoxes, 0);
        if (HasFatalFailure())
            return;
        CloseStartWindow();
    }
}

// Three questions in a row from one page: the third offers to stop the page's further dialogs.
// Chosen, the page's next questions are answered without a dialog (Cancel, no text), under the
// lock-down too, and Terminate Quiz still ends the quiz.
TEST_F(HostilePageDialogsTest, TheStudentMayStopAPagesDialogs)
{
    winTestInternet* window = OpenQuiz(QStringLiteral("Abc12"));
    Load(ViewerOf(window), host.Address(QStringLiteral("/dialogs.html?kind=mixed&hidedesktop=1")));
    ASSERT_TRUE(window->IsFullScreen());
    // A confirm, answered OK; a prompt, whose answer the student types; an alert.
    DialogAnswers answers(window);
    answers.script = { { DialogAnswers::OK, {} }, { DialogAnswers::TypeAndReturn, QStringLiteral("Ada") },
        { DialogAnswers::StopAndOK, {} } };
    ASSERT_TRUE(ClickId(ViewerOf(window), "start"));

    // The page's next questions are answered as Cancel, without a dialog: a confirm, a prompt and an
    // alert at least.
    auto answered = [&] { return PageTitle(ViewerOf(window)).section(QLatin1Char(' '), 1, 1).toInt(); };
    ASSERT_TRUE(WaitFor([&] { return answered() >= 7; })) << PageTitle(ViewerOf(window)).toStdString();
    ASSERT_EQ(answers.shown.size(), 3);
    EXPECT_EQ(shown.pageDialogs, 3);
    const bool offered[] = { false, false, true };
    const char* titles[] = { "Dialogs", "answered 1 true", "answered 2 Ada" };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(answers.shown[i].message, QStringLiteral("Asked %1").arg(i + 1));
        EXPECT_EQ(answers.shown[i].offersToStop, offered[i]);
        EXPECT_EQ(answers.shown[i].pageTitle, QLatin1String(titles[i]));
    }
    TerminateQuiz(window);
    EXPECT_EQ(shown.messageBoxes, 0);
}

// A page that asks to be kept (onbeforeunload) once the student has used it: a link of the quiz
// leaves it without a question, and neither the end marker nor Terminate Quiz is held by it.
TEST_F(HostilePageDialogsTest, APageCannotKeepTheStudentFromLeaving)
{
    host.AddPage(QStringLiteral("/keep.html"),
        "<html><head><title>Keep</title></head><body style='margin:0'><input id='field' type='text'" + kBlock
            + "><a id='next' href='/written.html?left'" + kBlock
            + ">Next</a><a id='end' href='/done.php?VK-ENDQUIZ'" + kBlock
            + ">Finish</a><script>window.onbeforeunload = function (e) { e.preventDefault();"
              " e.returnValue = 'Stay'; return 'Stay'; };</script></body></html>");
    const QString keep = host.Address(QStringLiteral("/keep.html"));
    for (const bool byEndMarker : { true, false }) {
        SCOPED_TRACE(byEndMarker ? "end marker" : "Terminate Quiz");
        winTestInternet* window = OpenQuiz(QStringLiteral("Abc12"));
        Load(ViewerOf(window), keep);
        // The page asks only once the student has used it.
        ASSERT_TRUE(ClickId(ViewerOf(window), "field"));
        ASSERT_TRUE(ClickId(ViewerOf(window), "next"));
        ASSERT_TRUE(WebPageWaits::Loaded(ViewerOf(window), host, QStringLiteral("/written.html?left")));
        Load(ViewerOf(window), keep);
        ASSERT_TRUE(ClickId(ViewerOf(window), "field"));
        if (byEndMarker) {
            QPointer<winTestInternet> closing(window);
            ASSERT_TRUE(ClickId(ViewerOf(window), "end"));
            ASSERT_TRUE(WaitFor([&] { return closing.isNull(); })) << WebPageWaits::EngineState(host);
            EXPECT_TRUE(StartWindowShown());
            EXPECT_EQ(RequestsStartingWith(QStringLiteral("/done.php")), 0);
        } else {
            TerminateQuiz(window);
        }
        EXPECT_EQ(shown.pageDialogs, 0);
        EXPECT_EQ(shown.messageBoxes, 0);
        if (HasFatalFailure())
            return;
        CloseStartWindow();
    }
}

// The renderer of a page killed while one of its dialogs stands (as the out-of-memory killer or a
// crash ends it), the dialog in the quiz window or in a pop-up that shares the quiz page's
// renderer: the dialog goes with its page, the quiz window says its page has stopped, and the
// notice's Terminate Quiz ends the quiz.
TEST_F(HostilePageDialogsTest, ARendererKilledUnderADialogIsTold)
{
    struct Case
    {
        const char* kind;
        bool lockedDown;
        bool inPopUp;
    };
    const Case cases[] = {
        { "alert", false, false },
        { "confirm", true, false },
        { "prompt", false, false },
        { "alert", false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            std::string(c.kind) + (c.lockedDown ? ", locked down" : "") + (c.inPopUp ? ", in a pop-up" : ""));
        QPointer<winTestInternet> window = OpenQuiz(QStringLiteral("Abc12"));
        const QString page = QStringLiteral("/dialogs.html?kind=") + QLatin1String(c.kind)
            + (c.lockedDown ? QStringLiteral("&hidedesktop=1") : QString());
        Load(ViewerOf(window), host.Address(page));
        HTMLViewer* asking = ViewerOf(window);
        if (c.inPopUp) {
            ASSERT_TRUE(ClickId(ViewerOf(window), "popShared"));
            ASSERT_TRUE(WaitFor([&] { return OpenWindows<winWebBrowse>(true).size() == 1; }));
            asking = OpenWindows<winWebBrowse>(true).first()->HTMLViewer1();
            ASSERT_TRUE(WaitFor([&] { return !asking->page()->isLoading(); }));
            ASSERT_EQ(asking->page()->renderProcessPid(), ViewerOf(window)->page()->renderProcessPid())
                << "the pop-up shares the quiz page's renderer";
        }
        // The renderer is killed from the dialog's own loop, as the page waits for the answer.
        DialogAnswers answers(window);
        answers.script = { { DialogAnswers::KillRenderer, {} } };
        // A dialog that outlives its page is answered after a while, so that the case ends.
        bool outlivedItsPage = false;
        QTimer rescue;
        rescue.setSingleShot(true);
        QObject::connect(&rescue, &QTimer::timeout, &rescue, [&] {
            for (QWidget* widget : QApplication::allWidgets())
                if (widget->objectName() == QLatin1String("PageDialog") && widget->isVisible()) {
                    outlivedItsPage = true;
                    if (auto* ok = widget->findChild<QPushButton*>(QStringLiteral("btnOK")))
                        QTest::mouseClick(ok, Qt::LeftButton);
                }
        });
        rescue.start(TestPeers::Deadline(30000));
        ASSERT_TRUE(ClickId(asking, "start"));
        QWidget* notice = nullptr;
        ASSERT_TRUE(WaitFor([&] {
            notice = window->findChild<QWidget*>(QStringLiteral("PageStopped"));
            return notice != nullptr && notice->isVisible();
        })) << (outlivedItsPage ? "the dialog stood after its page had gone" : "");
        rescue.stop();
        EXPECT_FALSE(outlivedItsPage) << "the dialog stood after its page had gone";
        EXPECT_EQ(answers.shown.size(), 1);
        EXPECT_EQ(answers.killed, 1);
        const qsizetype asked = reporter.calls.size();
        reporter.answers << true;
        QTest::mouseClick(Named<QPushButton>(notice, "btnTerminateQuiz"), Qt::LeftButton);
        ExpectTerminated(window, asked);
        EXPECT_EQ(shown.messageBoxes, 0);
        if (HasFatalFailure())
            return;
        CloseStartWindow();
    }
}

// Counts the times the quiz window's notice of a stopped page shows.
class NoticeShows : public QObject
{
public:
    NoticeShows() { qApp->installEventFilter(this); }
    ~NoticeShows() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->objectName() == QLatin1String("PageStopped"))
            ++count;
        return false;
    }
};

// A page whose process does not answer for the setting's seconds is told as a stopped page is:
// one busy in a long script gets the notice, which goes by itself once the page answers again;
// one whose script never ends keeps it, and Load Page Again loads the page in a new process. A
// page's dialog that stands longer than that is no page that does not answer.
TEST_F(HostilePageDialogsTest, APageThatStopsAnsweringIsTold)
{
    const double seconds = 1.5 * TestPeers::TimeFactor();
    qputenv("PELLIDOR_PAGE_ANSWER_SECONDS", QByteArray::number(seconds));
    const auto unset = qScopeGuard([] { qunsetenv("PELLIDOR_PAGE_ANSWER_SECONDS"); });
    const int busyMs = static_cast<int>(3 * seconds * 1000);
    host.AddPage(QStringLiteral("/busy.html"),
        "<html><head><title>Busy</title></head><body style='margin:0'><a id='start' href='#'" + kBlock
            + " onclick=\"document.title = 'started'; var end = Date.now() + " + QByteArray::number(busyMs)
            + "; while (Date.now() < end) { } document.title = 'rested'; return false;\">Busy</a>"
              "<a id='spin' href='#'"
            + kBlock + " onclick=\"while (true) { } return false;\">Spin</a><a id='alert' href='#'" + kBlock
            + " onclick=\"alert('Once'); document.title = 'alerted'; return "
              "false;\">Alert</a></body></html>");
    NoticeShows notices;
    winTestInternet* window = OpenQuiz(QStringLiteral("Abc12"));
    HTMLViewer* viewer = ViewerOf(window);
    auto noticeShown = [&] {
        auto* notice = window->findChild<QWidget*>(QStringLiteral("PageStopped"));
        return notice != nullptr && notice->isVisible();
    };

    // An alert that stands for twice the seconds, then OK.
    Load(viewer, host.Address(QStringLiteral("/busy.html")));
    const qint64 renderer = viewer->page()->renderProcessPid();
    {
        DialogAnswers answers(window);
        answers.script = { { DialogAnswers::OK, {}, static_cast<int>(2 * seconds * 1000) } };
        ASSERT_TRUE(ClickId(viewer, "alert"));
        ASSERT_TRUE(WaitFor([&] { return PageTitle(viewer) == QLatin1String("alerted"); }))
            << PageTitle(viewer).toStdString();
        EXPECT_EQ(answers.shown.size(), 1);
    }
    EXPECT_EQ(notices.count, 0) << "a page's dialog that stands is no page that does not answer";

    // Busy for three times the seconds: told, then back by itself, in the same process.
    ASSERT_TRUE(ClickId(viewer, "start"));
    ASSERT_TRUE(WaitFor(noticeShown));
    QWidget* notice = window->findChild<QWidget*>(QStringLiteral("PageStopped"));
    EXPECT_EQ(Named<QLabel>(notice, "lblPageStopped")->text(), QStringLiteral("The Quiz Page Has Stopped"));
    EXPECT_TRUE(
        Named<QLabel>(notice, "lblPageStoppedExplain")->text().contains(QStringLiteral("not answered")));
    EXPECT_EQ(notice->geometry(), viewer->geometry());
    ASSERT_TRUE(WaitFor([&] { return !noticeShown(); }));
    EXPECT_EQ(PageTitle(viewer), QStringLiteral("rested"));
    EXPECT_EQ(viewer->page()->renderProcessPid(), renderer);

    // Spinning for good: the notice stays, and Load Page Again brings the page back in a new process.
    ASSERT_TRUE(ClickId(viewer, "spin"));
    ASSERT_TRUE(WaitFor(noticeShown));
    const int requests = RequestsStartingWith(QStringLiteral("/busy.html"));
    QTest::mouseClick(Named<QPushButton>(notice, "btnLoadAgain"), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] {
        return RequestsStartingWith(QStringLiteral("/busy.html")) > requests
            && Loaded(viewer, host.Address(QStringLiteral("/busy.html")));
    })) << host.Requests.join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(noticeShown());
    EXPECT_NE(viewer->page()->renderProcessPid(), renderer);
    EXPECT_EQ(PageTitle(viewer), QStringLiteral("Busy"));
    TerminateQuiz(window);
    EXPECT_EQ(shown.messageBoxes, 0);
}

// A page whose script never ends holds its renderer, another process, and one that keeps every
// key it gets hands none back: with the keyboard in either, the window and its Quiz menu answer,
// and Ctrl+. reaches Terminate Quiz, which ends the quiz.
TEST_F(HostilePageDialogsTest, ABusyOrGreedyPageCannotTakeTerminateQuiz)
{
    host.AddPage(QStringLiteral("/spin.html"),
        "<html><head><title>Spin</title></head><body style='margin:0'><a id='start' href='#'" + kBlock
            + " onclick=\"document.title = 'started'; while (true) { } return "
              "false;\">Spin</a></body></html>");
    host.AddPage(QStringLiteral("/greedy.html"),
        "<html><head><title>Greedy</title></head><body style='margin:0'><p>Your answer:</p><input id='start'"
            + kBlock
            + "><script>document.addEventListener('keydown', function (e) { e.preventDefault(); }, true);"
              "document.getElementById('start').onfocus = function () { document.title = 'started'; };"
              "</script></body></html>");
    for (const char* page : { "/spin.html", "/greedy.html" }) {
        SCOPED_TRACE(page);
        winTestInternet* window = OpenQuiz(QStringLiteral("Abc12"));
        Load(ViewerOf(window), host.Address(QLatin1String(page)));
        ASSERT_TRUE(ClickId(ViewerOf(window), "start"));
        ASSERT_TRUE(WaitFor([&] { return PageTitle(ViewerOf(window)) == QLatin1String("started"); }))
            << WebPageWaits::EngineState(host);

        // The Quiz menu opens from the menu bar.
        InternetTestMenuBar* bar = Named<InternetTestMenuBar>(window, "InternetTestMenuBar");
        ASSERT_NE(bar, nullptr);
        QAction* quizMenu = bar->Item(QStringLiteral("kGeneral_QuizMenu"));
        ASSERT_NE(quizMenu, nullptr);
        shown.menus.clear();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(quizMenu).center());
        ASSERT_TRUE(WaitFor([&] { return !shown.menus.isEmpty(); })) << WebPageWaits::EngineState(host);
        EXPECT_TRUE(shown.menus.first().contains(bar->Item(QStringLiteral("QuizTerminateQuiz"))));
        // Closed again with Escape, as the student closes it: an open menu takes every key.
        if (QWidget* open = QApplication::activePopupWidget())
            QTest::keyClick(open, Qt::Key_Escape);
        ASSERT_TRUE(WaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
        // The keyboard is in the page.
        ViewerOf(window)->setFocus();
        TerminateQuiz(window);
        if (HasFatalFailure())
            return;
        CloseStartWindow();
    }
}

} // namespace

// The start window: its layout at the design size and resized, the list of discovered quizzes,
// the address field and Connect's routing, the timers, the "What is" link and the close guard.
#include "AppFixture.h"
#include "app/ChasingArrows.h"
#include "app/MainMenuBar.h"
#include "app/winMainWindow.h"
#include "peers/WaitFor.h"
#include "session/UDPListener.h"
#include "support/FrontWindow.h"
#include "support/Named.h"
#include "support/ScriptedReporter.h"
#include "ui/CPEditFieldBig.h"
#include "ui/CPListbox.h"
#include "ui/CPPushButton.h"
#include "ui/CPStaticText.h"
#include "ui/ControlText.h"
#include "ui/ReadableColors.h"
#include "ui/WindowActivation.h"
#include "util/General.h"
#include "util/gui/GeneralWindows.h"

#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QLocale>
#include <QTest>
#include <QTranslator>
#include <functional>
#include <memory>

// The window's protected check, for the tests.
class winMainWindowTestAccess
{
public:
    static bool IsWebID(const QString& text) { return winMainWindow::IsWebID(text); }
};

namespace {

// A translation that answers some of the program's keys ("owner" context, constant name).
class TableTranslator : public QTranslator
{
public:
    QHash<QString, QString> texts; // "Owner.kName" -> text
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        return texts.value(QString::fromUtf8(context) + QLatin1Char('.') + QString::fromUtf8(sourceText));
    }
};

class StartWindow : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        listener = new UDPListener(quint16(0));
        listener->SetClock([this] { return now; });
        PellidorGlobal::SetTheUDPListener(listener);
    }

    void AddServer(const QString& address, const QList<QPair<QString, QString>>& quizzes, int32_t heard = 0)
    {
        DiscoveredServer server;
        server.RemoteAddress = address;
        server.TimeCollected = heard;
        for (const auto& quiz : quizzes)
            server.QuizzesOffered.append(DiscoveredQuiz { quiz.first, quiz.second });
        listener->DiscoveredServers.append(server);
    }

    QStringList Rows(winMainWindow* window) const
    {
        QStringList rows;
        CPListbox* list = Named<CPListbox>(window, "lstQuizzes");
        for (int32_t r = 0; r < list->ListCount(); ++r)
            rows.append(
                list->Cell(r, 0) + QLatin1Char('|') + list->Cell(r, 1) + QLatin1Char('|') + list->Cell(r, 2));
        return rows;
    }

    UDPListener* listener = nullptr;
    int32_t now = 0;
};

QRect placeOf(QWidget* control)
{
    return control->geometry();
}

TEST_F(StartWindow, OpensAtItsDesignLayout)
{
    winMainWindow* w = winMainWindow::Shared();
    EXPECT_EQ(Named<QWidget>(w, "winMainWindowContent")->size(), QSize(425, 342));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Brelvox Pellidor"));
    EXPECT_EQ(w->minimumSize(), QSize(300, 280 + Named<QWidget>(w, "winMainWindowContent")->y()));
    const struct
    {
        QWidget* control;
        QRect geometry;
    } layout[] = {
        { Named<StaticText>(w, "StaticText1"), QRect(20, 14, 385, 30) },
        { Named<CPStaticTextSmall>(w, "StaticText5"), QRect(20, 47, 385, 15) },
        { Named<CPStaticTextBig>(w, "StaticText2"), QRect(20, 74, 385, 20) },
        { Named<CPListbox>(w, "lstQuizzes"), QRect(20, 99, 385, 158) },
        { Named<CPStaticTextBig>(w, "StaticText4"), QRect(20, 269, 94, 20) },
        { Named<CPEditFieldBig>(w, "fldServerAddress"), QRect(126, 268, 279, 22) },
        { Named<CPPushButton>(w, "btnConnect"), QRect(305, 302, 100, 20) },
        { Named<ChasingArrows>(w, "ChasingArrows1"), QRect(20, 306, 16, 16) },
        { Named<StaticText>(w, "StaticText3"), QRect(43, 305, 155, 18) },
    };
    for (const auto& c : layout) {
        EXPECT_EQ(placeOf(c.control), c.geometry) << c.control->objectName().toStdString();
        EXPECT_EQ(c.control->parentWidget(), Named<QWidget>(w, "winMainWindowContent"));
    }
    EXPECT_EQ(Named<StaticText>(w, "StaticText1")->text(), QStringLiteral("Brelvox Pellidor"));
    EXPECT_EQ(
        Named<CPStaticTextSmall>(w, "StaticText5")->text(), QStringLiteral("What is Brelvox Pellidor?"));
    EXPECT_EQ(Named<StaticText>(w, "StaticText3")->text(), QStringLiteral("Searching for quizzes..."));
    EXPECT_EQ(Named<CPPushButton>(w, "btnConnect")->text(), QStringLiteral("&Connect"));
    EXPECT_TRUE(Named<CPPushButton>(w, "btnConnect")->IsDefaultButton());
    EXPECT_FALSE(Named<CPPushButton>(w, "btnConnect")->isEnabled());
    EXPECT_TRUE(Named<CPEditFieldBig>(w, "fldServerAddress")->text().isEmpty());
    EXPECT_EQ(Named<CPListbox>(w, "lstQuizzes")->ColumnWidths(), QStringLiteral("100%,0,0"));
    EXPECT_EQ(Named<CPListbox>(w, "lstQuizzes")->ColumnCount(), 3);
    EXPECT_FALSE(Named<CPListbox>(w, "lstQuizzes")->HasHeading());
    EXPECT_EQ(Named<CPListbox>(w, "lstQuizzes")->DefaultRowHeight(), 18);
    EXPECT_FALSE(Named<ChasingArrows>(w, "ChasingArrows1")->isHidden());
    EXPECT_FALSE(Named<StaticText>(w, "StaticText3")->isHidden());
    EXPECT_EQ(winMainWindow::Shared(), w) << "one start window at a time";
}

TEST_F(StartWindow, ResizingKeepsTheBottomRowBelowTheList)
{
    winMainWindow* w = winMainWindow::Shared();
    w->show();
    const int bar = Named<QWidget>(w, "winMainWindowContent")->y();
    w->resize(625, 442 + bar);
    TestPeers::RunPendingEvents();
    EXPECT_EQ(Named<QWidget>(w, "winMainWindowContent")->size(), QSize(625, 442));
    EXPECT_EQ(placeOf(Named<CPListbox>(w, "lstQuizzes")), QRect(20, 99, 585, 258));
    EXPECT_EQ(placeOf(Named<StaticText>(w, "StaticText1")), QRect(20, 14, 585, 30));
    EXPECT_EQ(placeOf(Named<CPStaticTextBig>(w, "StaticText4")), QRect(20, 369, 94, 20));
    EXPECT_EQ(placeOf(Named<CPEditFieldBig>(w, "fldServerAddress")), QRect(126, 368, 279, 22));
    EXPECT_EQ(placeOf(Named<CPPushButton>(w, "btnConnect")), QRect(505, 402, 100, 20));
    EXPECT_EQ(placeOf(Named<ChasingArrows>(w, "ChasingArrows1")), QRect(20, 406, 16, 16));
    EXPECT_EQ(placeOf(Named<StaticText>(w, "StaticText3")), QRect(43, 405, 155, 18));

    w->resize(300, 280 + bar);
    TestPeers::RunPendingEvents();
    EXPECT_EQ(placeOf(Named<CPListbox>(w, "lstQuizzes")), QRect(20, 99, 260, 96));
    EXPECT_LT(Named<CPListbox>(w, "lstQuizzes")->geometry().bottom(),
        Named<CPEditFieldBig>(w, "fldServerAddress")->y())
        << "the list never covers the field";
    EXPECT_EQ(placeOf(Named<CPPushButton>(w, "btnConnect")), QRect(180, 240, 100, 20));
}

TEST_F(StartWindow, ListsOneRowPerOfferedQuizInDiscoveryOrder)
{
    AddServer(QStringLiteral("10.0.0.9"),
        { { QStringLiteral("Algebra"), QStringLiteral("Q1") },
            { QStringLiteral("<b>Bold</b> & co"), QStringLiteral("Q2") } });
    AddServer(QStringLiteral("10.0.0.3"), {});
    AddServer(QStringLiteral("10.0.0.4"), { { QStringLiteral("History"), QStringLiteral("H-1") } });
    winMainWindow* w = winMainWindow::Shared();
    EXPECT_EQ(Rows(w),
        (QStringList { QStringLiteral("Algebra|10.0.0.9|Q1"), QStringLiteral("<b>Bold</b> & co|10.0.0.9|Q2"),
            QStringLiteral("History|10.0.0.4|H-1") }));
    EXPECT_EQ(Named<CPListbox>(w, "lstQuizzes")->ListIndex(), -1);
    EXPECT_TRUE(Named<CPEditFieldBig>(w, "fldServerAddress")->hasFocus()
        || QApplication::focusWidget() == nullptr
        || QApplication::focusWidget() == Named<CPEditFieldBig>(w, "fldServerAddress"));
}

TEST_F(StartWindow, SelectionFollowsTheQuizAcrossRebuilds)
{
    AddServer(QStringLiteral("10.0.0.9"), { { QStringLiteral("Algebra"), QStringLiteral("Q1") } });
    winMainWindow* w = winMainWindow::Shared();
    Named<CPListbox>(w, "lstQuizzes")->SetListIndex(0);
    EXPECT_EQ(Named<CPEditFieldBig>(w, "fldServerAddress")->text(), QStringLiteral("10.0.0.9/Q1"));
    EXPECT_EQ(Named<CPEditFieldBig>(w, "fldServerAddress")->cursorPosition(), 0)
        << "the field shows the beginning of its text";
    EXPECT_TRUE(Named<CPPushButton>(w, "btnConnect")->isEnabled());

    // A server heard before it and one quiz more: the row moves, the selection follows it.
    listener->DiscoveredServers.prepend(DiscoveredServer {
        QStringLiteral("10.0.0.1"), { DiscoveredQuiz { QStringLiteral("Art"), QStringLiteral("A7") } }, 0 });
    Named<CPEditFieldBig>(w, "fldServerAddress")->setText(QStringLiteral("typed by the student"));
    w->UpdateList();
    EXPECT_EQ(Named<CPListbox>(w, "lstQuizzes")->ListIndex(), 1);
    EXPECT_EQ(Named<CPListbox>(w, "lstQuizzes")->Cell(1, 2), QStringLiteral("Q1"));
    EXPECT_EQ(Named<CPEditFieldBig>(w, "fldServerAddress")->text(), QStringLiteral("typed by the student"))
        << "a rebuild does not overwrite the field";

    // The same quiz identifier on two servers (compared ignoring case): the later row is selected.
    AddServer(QStringLiteral("10.0.0.2"), { { QStringLiteral("Algebra again"), QStringLiteral("q1") } });
    w->UpdateList();
    EXPECT_EQ(Named<CPListbox>(w, "lstQuizzes")->ListIndex(), 2);

    // Without a selection, only a row with an empty identifier is selected.
    Named<CPListbox>(w, "lstQuizzes")->SetListIndex(-1);
    EXPECT_EQ(Named<CPEditFieldBig>(w, "fldServerAddress")->text(), QStringLiteral("typed by the student"))
        << "removing the selection keeps the text";
    w->UpdateList();
    EXPECT_EQ(Named<CPListbox>(w, "lstQuizzes")->ListIndex(), -1);
    AddServer(QStringLiteral("10.0.0.5"), { { QStringLiteral("No id"), QString() } });
    w->UpdateList();
    EXPECT_EQ(Named<CPListbox>(w, "lstQuizzes")->ListIndex(), 3);
}

TEST_F(StartWindow, WithoutADiscoverySocketTheListKeepsItsRows)
{
    AddServer(QStringLiteral("10.0.0.9"), { { QStringLiteral("Algebra"), QStringLiteral("Q1") } });
    winMainWindow* w = winMainWindow::Shared();
    PellidorGlobal::Release();
    w->UpdateList();
    w->PurgeOld_Action();
    EXPECT_EQ(Named<CPListbox>(w, "lstQuizzes")->ListCount(), 1);
}

TEST_F(StartWindow, DiscoveryUpdatesOnlyAnOpenStartWindow)
{
    winMainWindow::UpdateOpenWindow();
    EXPECT_EQ(FrontWindow<winMainWindow>(), nullptr) << "discovery never makes a start window";
    winMainWindow* w = winMainWindow::Shared();
    AddServer(QStringLiteral("10.0.0.9"), { { QStringLiteral("Algebra"), QStringLiteral("Q1") } });
    winMainWindow::UpdateOpenWindow();
    EXPECT_EQ(Named<CPListbox>(w, "lstQuizzes")->ListCount(), 1);
}

TEST_F(StartWindow, TimersDropSilentServersAndHideTheSearchingIndicator)
{
    winMainWindow* w = winMainWindow::Shared();
    EXPECT_TRUE(w->PurgeOld()->isActive());
    EXPECT_EQ(w->PurgeOld()->interval(), 1000);
    EXPECT_FALSE(w->PurgeOld()->isSingleShot());
    EXPECT_TRUE(w->turnOffStatus()->isActive());
    EXPECT_EQ(w->turnOffStatus()->interval(), 12000);
    EXPECT_TRUE(w->turnOffStatus()->isSingleShot());

    AddServer(QStringLiteral("10.0.0.9"), { { QStringLiteral("Algebra"), QStringLiteral("Q1") } }, 0);
    AddServer(QStringLiteral("10.0.0.4"), { { QStringLiteral("History"), QStringLiteral("H1") } }, 600);
    w->UpdateList();
    now = 1200;
    w->PurgeOld_Action();
    EXPECT_EQ(Named<CPListbox>(w, "lstQuizzes")->ListCount(), 2) << "heard 20 seconds ago: kept";
    now = 1201;
    w->PurgeOld_Action();
    EXPECT_EQ(Named<CPListbox>(w, "lstQuizzes")->ListCount(), 1)
        << "silent for more than 20 seconds: dropped";
    EXPECT_EQ(Named<CPListbox>(w, "lstQuizzes")->Cell(0, 2), QStringLiteral("H1"));

    w->turnOffStatus_Action();
    EXPECT_TRUE(Named<ChasingArrows>(w, "ChasingArrows1")->isHidden());
    EXPECT_TRUE(Named<StaticText>(w, "StaticText3")->isHidden());
}

TEST_F(StartWindow, FieldEnablesConnectWhenItHoldsText)
{
    winMainWindow* w = winMainWindow::Shared();
    Named<CPEditFieldBig>(w, "fldServerAddress")->setText(QStringLiteral(" "));
    EXPECT_TRUE(Named<CPPushButton>(w, "btnConnect")->isEnabled()) << "a blank is text";
    Named<CPEditFieldBig>(w, "fldServerAddress")->setText(QString());
    EXPECT_FALSE(Named<CPPushButton>(w, "btnConnect")->isEnabled());
}

TEST(StartWindowRules, WebIdentifiersAreAsciiLettersAndDigitsOnly)
{
    for (const char* yes : { "ABC123", "abc", "Q7", "" })
        EXPECT_TRUE(winMainWindowTestAccess::IsWebID(QString::fromUtf8(yes))) << yes;
    for (const char* no : { "ABC-123", "quiz 1", "R\u00E9sum\u00E9", "10.0.0.5", "a/b", "\u0661" })
        EXPECT_FALSE(winMainWindowTestAccess::IsWebID(QString::fromUtf8(no))) << no;
}

TEST_F(StartWindow, ConnectRoutesTheTextAndClosesWithoutQuitting)
{
    const struct
    {
        const char* text;
        const char* route; // "internet:<text>" or "connecting:<host>|<quiz>"
    } cases[] = {
        { "ABC123", "internet:ABC123" },
        { "10.0.0.5/quizzes/AB12", "internet:10.0.0.5/quizzes/AB12" },
        { "10.0.0.5/AB12", "internet:10.0.0.5/AB12" },
        { "10.0.0.5/QZ-1", "connecting:10.0.0.5|QZ-1" },
        // A port written in the text is never used: the session port is the setting's.
        { "10.0.0.5:4000/QZ-1", "connecting:10.0.0.5|QZ-1" },
        { "10.0.0.5", "connecting:10.0.0.5|" },
        { "10.0.0.5/", "connecting:10.0.0.5|" },
        { "ABC-123", "connecting:ABC-123|" },
        { "quiz 1", "connecting:quiz 1|" },
        { "R\u00E9sum\u00E9", "connecting:R\u00E9sum\u00E9|" },
        { "host:99/a/Q-2", "connecting:host|Q-2" },
        // Blanks and other white space at either end of the text, as a code or an address pasted
        // from a message brings them, are no part of the code, the host or the quiz, as the command
        // line's "--connect=" reads it.
        { "AB12 ", "internet:AB12" },
        { " \tAB12\u00A0", "internet:AB12" },
        { "127.0.0.1/AB12\n", "internet:127.0.0.1/AB12" },
        { "127.0.0.1/TQ-1 ", "connecting:127.0.0.1|TQ-1" },
        { "  127.0.0.1/TQ-1\t", "connecting:127.0.0.1|TQ-1" },
        { "127.0.0.1/ ", "connecting:127.0.0.1|" },
        { "127.0.0.1 ", "connecting:127.0.0.1|" },
        { "\u3000127.0.0.1", "connecting:127.0.0.1|" },
        // Blanks alone name no web quiz: the local network's road, with no host.
        { " ", "connecting:|" },
    };
    for (const auto& c : cases) {
        routes.calls.clear();
        winMainWindow* w = winMainWindow::Shared();
        w->show();
        QPointer<winMainWindow> watch(w);
        Named<CPEditFieldBig>(w, "fldServerAddress")->setText(QString::fromUtf8(c.text));
        Named<CPPushButton>(w, "btnConnect")->Push();

        EXPECT_EQ(routes.calls, QStringList { QString::fromUtf8(c.route) }) << c.text;
        EXPECT_EQ(FrontWindow<winMainWindow>(), nullptr) << c.text << ": the start window closed itself";
        EXPECT_TRUE(watch.isNull() || !watch->isVisible());
        EXPECT_EQ(quitRequests, 0) << c.text;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(watch.isNull()) << "a closed start window is released";
    }
    // Back home: a fresh start window.
    winMainWindow* again = winMainWindow::Shared();
    EXPECT_TRUE(Named<CPEditFieldBig>(again, "fldServerAddress")->text().isEmpty());
    // Not one that is handing over: closed, it quits the program.
    again->close();
    EXPECT_EQ(quitRequests, 1);
}

// While a quiz window holds answers that were not sent, Connect starts no other quiz (its session
// is the one that can still send them): it says so and offers to go back to that window.
TEST_F(StartWindow, ConnectWhileAnswersAreHeldOffersToGoBackToThem)
{
    for (const bool goBack : { true, false }) {
        for (const char* text : { "10.0.0.5/QZ-1", "ABC123" }) {
            SCOPED_TRACE(std::string(text) + (goBack ? ", go back" : ", cancel"));
            ScriptedReporter reporter;
            reporter.answers = { goBack };
            QuizStandIn held;
            held.show();
            routes.heldAnswers = &held;
            routes.calls.clear();
            // The start window comes back over the held window and takes the keyboard, as the
            // program asks for it. (Made active behind the program's back, the start window had the
            // keyboard the held window had had when it was asked for, and the program's next look
            // at the held window took that for its request gone astray and asked for it again.)
            winMainWindow* w = winMainWindow::Shared();
            w->show();
            ASSERT_TRUE(TestPeers::WaitFor(
                [&] { return FrameworkWindow::Window(0) == w && QApplication::activeWindow() == w; }, 3000));
            Named<CPEditFieldBig>(w, "fldServerAddress")->setText(QString::fromUtf8(text));
            Named<CPPushButton>(w, "btnConnect")->Push();

            EXPECT_TRUE(routes.calls.isEmpty()) << "nothing is started";
            EXPECT_EQ(FrontWindow<winMainWindow>(), w) << "the start window stays";
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(quitRequests, 0);
            ASSERT_EQ(reporter.calls.size(), 1);
            EXPECT_TRUE(reporter.calls.first().question);
            EXPECT_EQ(reporter.calls.first().message, winMainWindow::kMainWindow_AnswersNotSent());
            EXPECT_EQ(reporter.calls.first().actionCaption, winMainWindow::kMainWindow_GoBackToQuiz());
            // The window system's activation of the held window (the one thing that brings it to
            // the front) comes with the pending events, whether it was asked for or not; the front
            // is checked once they ran.
            TestPeers::RunPendingEvents();
            EXPECT_EQ(FrameworkWindow::Window(0) == &held, goBack)
                << "Go Back brings the window with the answers to the front";
            routes.heldAnswers = nullptr;
            CloseShellWindows();
            App().SetQuitForTesting([this] { ++quitRequests; });
        }
    }
    // Once none holds answers, Connect hands over again.
    winMainWindow* w = winMainWindow::Shared();
    Named<CPEditFieldBig>(w, "fldServerAddress")->setText(QStringLiteral("10.0.0.5/QZ-1"));
    Named<CPPushButton>(w, "btnConnect")->Push();
    EXPECT_EQ(routes.calls, QStringList { QStringLiteral("connecting:10.0.0.5|QZ-1") });
}

// A window of a quiz has the keyboard, the start window comes back, and the start window brings
// the quiz's window forward again (Go Back to the answers it holds, or the quit it refuses) before
// the window system's word that the start window has the keyboard arrives, late on a busy machine:
// the start window's activation comes after that, the quiz window's after it, and the look at the
// start window, which was asked for the keyboard as it showed, comes last. The quiz window stays in
// front with the keyboard: the look takes nothing back from it.
TEST_F(StartWindow, AWindowBroughtForwardBeforeTheStartWindowHasTheKeyboardStaysInFront)
{
    const struct
    {
        const char* how;
        std::function<void(winMainWindow*)> bringForward;
    } ways[] = {
        { "Go Back",
            [](winMainWindow* w) {
                Named<CPEditFieldBig>(w, "fldServerAddress")->setText(QStringLiteral("127.0.0.1/QZ-1"));
                Named<CPPushButton>(w, "btnConnect")->Push();
            } },
        { "quit refused", [](winMainWindow* w) { w->close(); } },
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        ScriptedReporter reporter;
        reporter.answers = { true };
        QuizStandIn quiz;
        quiz.show();
        ASSERT_TRUE(TestPeers::WaitFor([&] { return QApplication::activeWindow() == &quiz; }, 3000));
        routes.heldAnswers = &quiz;

        // No event runs between the start window's showing and the quiz window's coming forward.
        winMainWindow* w = winMainWindow::Shared();
        w->show();
        way.bringForward(w);
        EXPECT_EQ(reporter.calls.size(), 1);
        EXPECT_TRUE(routes.calls.isEmpty()) << "nothing is started";
        EXPECT_EQ(quitRequests, 0);

        // The window system's activations, in the order they were asked for.
        TestPeers::RunPendingEvents();
        EXPECT_EQ(FrameworkWindow::Window(0), &quiz) << "the quiz window came to the front";
        WindowActivation::LookNowForTesting();
        TestPeers::RunPendingEvents();
        EXPECT_EQ(FrameworkWindow::Window(0), &quiz) << "the look at the start window took the front back";
        EXPECT_EQ(QApplication::activeWindow(), &quiz);

        routes.heldAnswers = nullptr;
        CloseShellWindows();
        App().SetQuitForTesting([this] { ++quitRequests; });
    }
}

// The close box, Ctrl+W and File > Close quit the program, or are refused as Quit is while a quiz
// window is open: then the start window stays.
TEST_F(StartWindow, ClosingItAnyOtherWayQuitsUnlessQuitIsRefused)
{
    const struct
    {
        const char* how;
        std::function<void(winMainWindow*)> close;
    } ways[] = {
        { "close box", [](winMainWindow* w) { w->close(); } },
        { "Ctrl+W",
            [](winMainWindow* w) {
                QApplication::setActiveWindow(w);
                QTest::keyClick(Named<CPEditFieldBig>(w, "fldServerAddress"), Qt::Key_W, Qt::ControlModifier);
            } },
        { "File > Close",
            [](winMainWindow* w) {
                Named<MainMenuBar>(w, "MainMenuBar")->Item(QStringLiteral("FileClose"))->trigger();
            } },
    };
    for (const bool quizOpen : { true, false }) {
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(way.how) + (quizOpen ? ", a quiz open" : ""));
            ScriptedReporter reporter;
            std::unique_ptr<QuizStandIn> quiz;
            if (quizOpen) {
                quiz = std::make_unique<QuizStandIn>();
                quiz->show();
            }
            quitRequests = 0;
            winMainWindow* w = winMainWindow::Shared();
            w->show();
            QPointer<winMainWindow> watch(w);
            way.close(w);
            if (quizOpen) {
                EXPECT_EQ(quitRequests, 0);
                ASSERT_FALSE(watch.isNull());
                EXPECT_TRUE(w->isVisible());
                EXPECT_EQ(FrontWindow<winMainWindow>(), w);
                EXPECT_TRUE(w->PurgeOld()->isActive());
                ASSERT_EQ(reporter.calls.size(), 1);
                EXPECT_EQ(reporter.calls.first().message, PellidorApp::kApp_QuitRefused());
                EXPECT_TRUE(
                    TestPeers::WaitFor([&] { return FrameworkWindow::Window(0) == quiz.get(); }, 3000))
                    << "the quiz window comes to the front";
            } else {
                EXPECT_EQ(quitRequests, 1);
                EXPECT_EQ(FrontWindow<winMainWindow>(), nullptr);
                EXPECT_TRUE(watch.isNull() || !watch->PurgeOld()->isActive()) << "its timers end with it";
                EXPECT_TRUE(reporter.calls.isEmpty());
            }
            CloseShellWindows();
            App().SetQuitForTesting([this] { ++quitRequests; });
        }
    }
}

TEST_F(StartWindow, WhatIsLinkShowsTheSheetOnlyForAReleaseInside)
{
    ScriptedReporter reporter;
    winMainWindow* w = winMainWindow::Shared();
    CPStaticTextSmall* link = Named<CPStaticTextSmall>(w, "StaticText5");
    auto color = [link] { return ControlText::TextColor(link); };
    // The window's own link colour, whatever the desktop's palette; green while pressed (the
    // design's green on a light window).
    const QColor linkColor = link->palette().color(QPalette::Link);
    const QColor pressedColor = ReadableColors::PressedLink(link, winMainWindow::kLinkPressedColor);
    EXPECT_EQ(color(), linkColor);
    EXPECT_EQ(pressedColor, winMainWindow::kLinkPressedColor);
    EXPECT_TRUE(link->font().underline());

    bool keep = false;
    w->StaticText5_MouseDown(5, 5, keep);
    EXPECT_TRUE(keep);
    EXPECT_EQ(color(), pressedColor);
    w->StaticText5_MouseDrag(link->width() + 1, 5);
    EXPECT_EQ(color(), linkColor);
    w->StaticText5_MouseDrag(link->width(), link->height());
    EXPECT_EQ(color(), pressedColor) << "the edges count as inside";
    w->StaticText5_MouseUp(-1, 5);
    EXPECT_EQ(color(), linkColor);
    EXPECT_TRUE(reporter.calls.isEmpty());

    w->StaticText5_MouseDown(5, 5, keep);
    w->StaticText5_MouseUp(link->width(), link->height());
    EXPECT_EQ(color(), linkColor);
    ASSERT_EQ(reporter.calls.size(), 1);
    EXPECT_EQ(reporter.calls.at(0).message, QStringLiteral("Brelvox Pellidor"));
    EXPECT_TRUE(
        winMainWindow::kMainWindow_AboutString().contains(QStringLiteral("computer.\r\rThe latest version")));
    EXPECT_EQ(reporter.calls.at(0).explanation,
        winMainWindow::kMainWindow_AboutString().replace(QLatin1Char('\r'), QLatin1Char('\n')))
        << "shown with its paragraphs apart";
    EXPECT_TRUE(
        reporter.calls.at(0).explanation.endsWith(QStringLiteral("our website, http://www.brelvox.test.")));
    EXPECT_EQ(reporter.calls.at(0).window, w) << "a sheet over the start window";
}

// The keyboard reaches everything: Shift+Tab from the list goes to the "What is" link, which
// Return and Space open; in the list the arrows select, Down the only row too.
TEST_F(StartWindow, TheLinkAndTheListTakeTheKeyboard)
{
    ScriptedReporter reporter;
    AddServer(QStringLiteral("10.0.0.9"), { { QStringLiteral("Algebra"), QStringLiteral("Q1") } });
    winMainWindow* w = winMainWindow::Shared();
    w->show();
    QApplication::setActiveWindow(w);
    CPListbox* list = Named<CPListbox>(w, "lstQuizzes");
    ASSERT_EQ(list->ListCount(), 1);
    ASSERT_EQ(list->ListIndex(), -1);
    list->setFocus(Qt::TabFocusReason);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->ListIndex(), 0);
    EXPECT_EQ(Named<CPEditFieldBig>(w, "fldServerAddress")->text(), QStringLiteral("10.0.0.9/Q1"));
    // With a row selected the arrows move as before.
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(list->ListIndex(), 0);

    QTest::keyClick(list, Qt::Key_Backtab, Qt::ShiftModifier);
    CPStaticTextSmall* link = Named<CPStaticTextSmall>(w, "StaticText5");
    ASSERT_TRUE(link->hasFocus());
    for (const Qt::Key key : { Qt::Key_Return, Qt::Key_Space }) {
        reporter.calls.clear();
        QTest::keyClick(link, key);
        ASSERT_EQ(reporter.calls.size(), 1);
        EXPECT_EQ(reporter.calls.at(0).message, QStringLiteral("Brelvox Pellidor"));
    }
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(link);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->role(), QAccessible::Link);
    EXPECT_EQ(reader->text(QAccessible::Name), winMainWindow::kMainWindow_WhatIs());
}

// With several rows and none selected, the first arrow selects the row the list stands on.
TEST_F(StartWindow, TheFirstArrowSelectsTheRowTheListStandsOn)
{
    AddServer(QStringLiteral("10.0.0.9"),
        { { QStringLiteral("Algebra"), QStringLiteral("Q1") },
            { QStringLiteral("Biology"), QStringLiteral("Q2") } });
    winMainWindow* w = winMainWindow::Shared();
    w->show();
    QApplication::setActiveWindow(w);
    CPListbox* list = Named<CPListbox>(w, "lstQuizzes");
    list->setFocus(Qt::TabFocusReason);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->ListIndex(), 0);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->ListIndex(), 1);
    EXPECT_EQ(Named<CPEditFieldBig>(w, "fldServerAddress")->text(), QStringLiteral("10.0.0.9/Q2"));
}

TEST_F(StartWindow, OtherLanguagesFitTheLabelsToTheirTexts)
{
    TableTranslator translation;
    translation.texts.insert(QStringLiteral("General.kCurrentLanguageCode"), QStringLiteral("3,German"));
    translation.texts.insert(QStringLiteral("winMainWindow.kMainWindow_Select"),
        QStringLiteral(
            "W\u00E4hlen Sie ein Quiz im lokalen Netzwerk aus, oder geben Sie die Adresse eines Quiz "
            "ein, das im Internet angeboten wird, und klicken Sie dann auf Verbinden."));
    translation.texts.insert(
        QStringLiteral("winMainWindow.kMainWindow_ServerAddress"), QStringLiteral("Adresse des Quiz (&A):"));
    QCoreApplication::installTranslator(&translation);
    winMainWindow* w = winMainWindow::Shared();
    QCoreApplication::removeTranslator(&translation);

    const int g = General::IdealHeight(Named<CPStaticTextBig>(w, "StaticText2")) - 20;
    EXPECT_GT(g, 0);
    EXPECT_EQ(placeOf(Named<CPStaticTextBig>(w, "StaticText2")), QRect(20, 74, 385, 20 + g));
    EXPECT_EQ(placeOf(Named<CPListbox>(w, "lstQuizzes")), QRect(20, 99 + g, 385, 158 - g))
        << "the list's bottom edge stays";
    const int h = General::IdealWidth(Named<CPStaticTextBig>(w, "StaticText4")) - 94;
    EXPECT_GT(h, 0);
    EXPECT_EQ(placeOf(Named<CPStaticTextBig>(w, "StaticText4")), QRect(20, 269, 94 + h, 20));
    EXPECT_EQ(placeOf(Named<CPEditFieldBig>(w, "fldServerAddress")), QRect(126 + h, 268, 279 - h, 22))
        << "the field's right edge stays";
}

TEST_F(StartWindow, TheRussianRegionWidensConnect)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    winMainWindow* w = winMainWindow::Shared();
    QLocale::setDefault(saved);
    EXPECT_EQ(placeOf(Named<CPPushButton>(w, "btnConnect")), QRect(275, 302, 130, 20));
}

TEST_F(StartWindow, AddressLabelAcceleratorFocusesTheField)
{
    winMainWindow* w = winMainWindow::Shared();
    w->show();
    QApplication::setActiveWindow(w);
    Named<CPListbox>(w, "lstQuizzes")->setFocus();
    w->StaticText4_AcceleratorKey();
    EXPECT_EQ(QApplication::focusWidget(), Named<CPEditFieldBig>(w, "fldServerAddress"));
    EXPECT_EQ(Named<CPStaticTextBig>(w, "StaticText4")->text(), QStringLiteral("Quiz &Address:"));
}

} // namespace

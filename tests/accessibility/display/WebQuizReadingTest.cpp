// The Internet quiz window as a blind student's screen reader meets it, over the desktop's
// accessibility bus (scripts/run-on-accessibility-bus.sh), against a quiz host on 127.0.0.1: as the
// window opens on its quiz, the keyboard lands on the quiz page itself, the document a reader then
// reads, never on a part without a name: the loading page by its title, then the quiz's page by the
// quiz's title, which the window and the view carry too. Tab goes round the page with no silent
// stop. Every later page a link leads to, locked down or through a redirect, is heard once it
// stands named.
#include "accessibility/display/AccessibilityBus.h"
#include "accessibility/display/FocusListener.h"
#include "accessibility/display/MnemonicTypist.h"
#include "peers/WaitFor.h"
#include "support/AccessibilityEvents.h"
#include "support/WebPageClicks.h"
#include "support/WebPageWaits.h"
#include "ui/HTMLViewer.h"
#include "util/LangConstants.h"
#include "webquiz/InternetQuizAddress.h"
#include "webquiz/InternetTestMenuBar.h"
#include "webquiz/display/ProgramsInternetQuizWindow.h"
#include "webquiz/display/QuizHostFixture.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

using TestPeers::WaitFor;

class WebQuizReadingTest : public QuizHostFixture
{
protected:
    void SetUp() override
    {
        QuizHostFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(AccessibilityBus::RequireTheBridge());
        host.AddPage(QStringLiteral("/quiz.php"),
            "<html><head><title>Unit 3 quiz</title></head><body><h2>Unit 3: Cells</h2>"
            "<p>1. Which organelle makes energy for the cell?</p>"
            "<p><label><input type='radio' name='q1'> Mitochondrion</label></p></body></html>");
    }

    // Listens to the bus, with keys taking part in the keyboard as a screen reader does; the
    // program hears of the listener once a focus event has reached it (two named fields of a
    // window of their own take the keyboard in turn).
    void StartListening(bool keys = false)
    {
        ASSERT_TRUE(listener.Start(keys));
        poke.setWindowTitle(QStringLiteral("Listening"));
        ASSERT_TRUE(listener.ListenUntilHeardIn(poke)) << "the listener heard nothing";
        poke.hide();
    }

    // The program's Internet quiz window shown for the quiz, once its page has loaded and a reader
    // was told of it by its title ("Unit 3 quiz"); null, with a failure, where either never came.
    winTestInternet* OpenTheQuizHeardByItsTitle()
    {
        const qsizetype mark = listener.Count();
        winTestInternet* window = ProgramsInternetQuizWindow();
        window->activateWindow();
        window->ShowFor(QStringLiteral("Abc12"));
        if (!WebPageWaits::Loaded(ViewerOf(window), host, QuizAddress())) {
            ADD_FAILURE() << "the quiz page did not load: " << WebPageWaits::EngineState(host);
            return nullptr;
        }
        if (!listener.Hears(mark, [](const FocusListener::Heard& heard) {
                return heard.IsFocus() && heard.name == QLatin1String("Unit 3 quiz");
            })) {
            ADD_FAILURE() << "the quiz page was not heard: " << listener.Transcript(mark).toStdString();
            return nullptr;
        }
        // The engine drops a key that comes before it has first painted the page, which on a busy
        // machine can be after the page was heard: a student's first key comes once it shows.
        if (const ::testing::AssertionResult painted = WebPageWaits::Painted(ViewerOf(window)); !painted) {
            ADD_FAILURE() << painted.message();
            return nullptr;
        }
        return window;
    }

    // The quiz page's address as the window asks the host for it.
    static QString QuizAddress()
    {
        return QStringLiteral("/quiz.php?id=Abc12&nc=")
            + InternetQuizAddress::ClientToken(kHostedWord, QStringLiteral("Abc12"));
    }

    FocusListener listener;
    QWidget poke;
};

TEST_F(WebQuizReadingTest, TheWebQuizWindowOpensWithTheKeyboardOnItsPage)
{
    StartListening();
    const qsizetype mark = listener.Count();
    AccessibilityEvents::Recording recording;
    winTestInternet* window = ProgramsInternetQuizWindow();
    window->activateWindow();
    window->ShowFor(QStringLiteral("Abc12"));
    ASSERT_TRUE(WebPageWaits::Loaded(ViewerOf(window), host, QuizAddress()))
        << host.Requests.join(QLatin1Char(' ')).toStdString();

    // Told of the quiz's page by its title once it has loaded, in the window named by it too. The
    // engine may tell of the new document itself as it loads, before the window has the page's
    // title (the reader's window is then still the loading page's); the window tells it again once
    // it has.
    const FocusListener::Heard quiz = listener.WaitFor(mark, [&](const FocusListener::Heard& heard) {
        return heard.IsFocus() && heard.role.startsWith(QLatin1String("document"))
            && heard.name == QLatin1String("Unit 3 quiz")
            && heard.window.endsWith(QLatin1String("Unit 3 quiz"));
    });
    AccessibilityBus::SaveReading(
        QStringLiteral("web-quiz-opening"), listener.Transcript(mark).split(QLatin1Char('\n')));
    EXPECT_FALSE(quiz.kind.isEmpty()) << listener.Transcript(mark).toStdString();
    EXPECT_TRUE(quiz.window.endsWith(QLatin1String("Unit 3 quiz"))) << quiz.Said().toStdString();
    EXPECT_TRUE(window->windowTitle().endsWith(QLatin1String("Unit 3 quiz")));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(ViewerOf(window))->text(QAccessible::Name),
        QStringLiteral("Unit 3 quiz"));

    // Nothing nameless before it: the first focus heard in the window, and the first on its
    // page's document (the loading page), have names.
    const QList<FocusListener::Heard> opening = listener.Since(mark);
    const auto first = [&](const std::function<bool(const FocusListener::Heard&)>& matches) {
        const auto found
            = std::find_if(opening.begin(), opening.end(), [&](const FocusListener::Heard& heard) {
                  return heard.IsFocus() && heard.window.startsWith(LangConstants::kGeneral_Brelvox())
                      && matches(heard);
              });
        return found != opening.end() ? *found : FocusListener::Heard();
    };
    const FocusListener::Heard firstFocus = first([](const FocusListener::Heard&) { return true; });
    EXPECT_FALSE(firstFocus.name.isEmpty()) << listener.Transcript(mark).toStdString();
    const FocusListener::Heard firstPage = first(
        [](const FocusListener::Heard& heard) { return heard.role.startsWith(QLatin1String("document")); });
    EXPECT_FALSE(firstPage.name.isEmpty()) << listener.Transcript(mark).toStdString();

    // The page reads as the document it is, named by its title, with its text and controls.
    const QList<AccessibilityBus::BusObject> bus = AccessibilityBus::ReadOverTheBus();
    const QList<AccessibilityBus::BusObject> read = AccessibilityBus::WindowNamed(bus, window->windowTitle());
    AccessibilityBus::SaveReading(QStringLiteral("web-quiz-window"), AccessibilityBus::Lines(read));
    const auto carried = [&](const char* role, const char* name) {
        return std::any_of(read.begin(), read.end(), [&](const AccessibilityBus::BusObject& object) {
            return object.role == QLatin1String(role) && object.name == QLatin1String(name);
        });
    };
    EXPECT_TRUE(carried("document web", "Unit 3 quiz"))
        << AccessibilityBus::Lines(read).join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(carried("radio button", "Mitochondrion"));
    // The progress bar below the page says what it measures: a reader read a bare "0 percent",
    // "100 percent" as the window opened.
    const auto bar = std::find_if(read.begin(), read.end(), [](const AccessibilityBus::BusObject& object) {
        return object.role == QLatin1String("progress bar");
    });
    ASSERT_NE(bar, read.end()) << AccessibilityBus::Lines(read).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(bar->name, QStringLiteral("Page loading"));
    // ...and tells nothing as the pages load, which a reader hears as they stand: Orca said its
    // "100 percent." just before the quiz page's name.
    for (const AccessibilityEvents::Told& told : recording.Events())
        EXPECT_FALSE(told.objectName.endsWith(QLatin1String("'prgProgress'"))) << told.Line().toStdString();
}

} // namespace

namespace {

// Tab goes round the quiz's page and no stop is silent: where the page hands the keyboard back past
// its last element, before its first again, a reader is told of the page's document.
TEST_F(WebQuizReadingTest, EveryTabStopOfTheWebQuizIsHeard)
{
    StartListening();
    qsizetype mark = listener.Count();
    winTestInternet* window = ProgramsInternetQuizWindow();
    window->activateWindow();
    window->ShowFor(QStringLiteral("Abc12"));
    ASSERT_TRUE(WebPageWaits::Loaded(ViewerOf(window), host, QuizAddress()));
    ASSERT_TRUE(TestPeers::WaitFor([&] { return ViewerOf(window)->hasFocus(); }));
    ASSERT_TRUE(listener.Hears(mark, [](const FocusListener::Heard& heard) {
        return heard.IsFocus() && heard.role.startsWith(QLatin1String("document"));
    })) << listener.Transcript(mark).toStdString();
    // What the page told as it opened is over.
    TestPeers::WaitFor([&] { return false; }, 1000);

    QStringList heardNames;
    for (int tab = 0; tab < 4; ++tab) {
        mark = listener.Count();
        // Typed at the page: with a listener on the bus Qt hands it to the bus's registry first.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        const FocusListener::Heard heard
            = listener.WaitFor(mark, [](const FocusListener::Heard& h) { return h.IsFocus(); });
        EXPECT_FALSE(heard.kind.isEmpty()) << "Tab " << tab << " was not heard";
        EXPECT_FALSE(heard.name.isEmpty()) << heard.Said().toStdString();
        heardNames.append(heard.name);
    }
    // The page's one control and the page itself, in turns.
    EXPECT_EQ(heardNames.count(QStringLiteral("Mitochondrion")), 2)
        << heardNames.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(heardNames.count(QStringLiteral("Unit 3 quiz")), 2)
        << heardNames.join(QLatin1Char('|')).toStdString();
    EXPECT_NE(heardNames.value(0), heardNames.value(1));
}

} // namespace

namespace {

// A page that stands without a title and takes one a moment later (by a script of its own) is met
// nameless as the keyboard lands on it, and a reader keeps the name it first met: the page is told
// again once it has its name.
TEST_F(WebQuizReadingTest, APageNamedLateIsHeardAgainByItsName)
{
    host.AddPage(QStringLiteral("/quiz.php"),
        "<html><body><h2>Unit 3: Cells</h2><p>1. Which organelle makes energy for the cell?</p>"
        "<script>setTimeout(function () { document.title = 'Unit 3 quiz'; }, 2500);</script>"
        "</body></html>");
    StartListening();
    EXPECT_NE(OpenTheQuizHeardByItsTitle(), nullptr);
}

} // namespace

namespace {

// Every page the quiz goes to is heard once it stands, before any key: the first focus a reader is
// told after a link is on the new page's document by its name (or on the field the page focused as
// it loaded), never on the page that is leaving or on a document without a name. A plain page, the
// page whose address locks the desktop down (the window switches to full screen meanwhile), a page
// reached through a redirect inside the locked quiz, and a page that puts the keyboard in a field.
TEST_F(WebQuizReadingTest, EveryPageALinkLeadsToIsHeardOnceItStandsNamed)
{
    host.AddPage(QStringLiteral("/quiz.php"),
        "<html><head><title>Unit 3 quiz</title></head><body><h2>Unit 3: Cells</h2>"
        "<p><a id='next' href='/second.php'>Next page</a></p></body></html>");
    host.AddPage(QStringLiteral("/second.php"),
        "<html><head><title>Unit 3 page 2</title></head><body><p>Read the rules.</p>"
        "<p><a id='lock' href='/locked.php?hidedesktop=1'>Begin</a></p></body></html>");
    host.AddPage(QStringLiteral("/locked.php"),
        "<html><head><title>Quiz AB12 - locked</title></head><body><p>1. Name a cell part.</p>"
        "<p><a id='on' href='/jump.php?hidedesktop=1'>Next question</a></p></body></html>");
    host.AddRedirect(QStringLiteral("/jump.php"), QStringLiteral("/landed.php?hidedesktop=1"));
    host.AddPage(QStringLiteral("/landed.php"),
        "<html><head><title>Quiz AB12 - question 2</title></head><body><p>2. Name another.</p>"
        "<p><a id='answer' href='/answer.php?hidedesktop=1'>Answer it</a></p></body></html>");
    host.AddPage(QStringLiteral("/answer.php"),
        "<html><head><title>Quiz AB12 - answer</title></head><body>"
        "<p><label>Your answer <input type='text' autofocus></label></p></body></html>");
    StartListening();
    winTestInternet* window = OpenTheQuizHeardByItsTitle();
    ASSERT_NE(window, nullptr);
    qsizetype mark = listener.Count();

    struct Step
    {
        const char* link;
        const char* role;
        const char* name;
    };
    for (const Step& step :
        { Step { "next", "document", "Unit 3 page 2" }, Step { "lock", "document", "Quiz AB12 - locked" },
            Step { "on", "document", "Quiz AB12 - question 2" }, Step { "answer", "text", "Your answer" } }) {
        SCOPED_TRACE(step.link);
        mark = listener.Count();
        ASSERT_TRUE(WebPageClicks::ClickId(ViewerOf(window), step.link)) << WebPageWaits::EngineState(host);
        const auto onThePage = [&](const FocusListener::Heard& heard) {
            return heard.IsFocus() && heard.role.startsWith(QLatin1String(step.role))
                && heard.name == QLatin1String(step.name);
        };
        EXPECT_TRUE(listener.Hears(mark, onThePage)) << listener.Transcript(mark).toStdString();
        // Nothing of a document before it: the focus the click put on the link is the old page's.
        for (const FocusListener::Heard& heard : listener.Since(mark)) {
            if (onThePage(heard))
                break;
            EXPECT_FALSE(heard.IsFocus() && heard.role.startsWith(QLatin1String("document")))
                << listener.Transcript(mark).toStdString();
        }
        if (HasFailure())
            return;
    }
    EXPECT_TRUE(window->IsFullScreen());
}

} // namespace

namespace {

// A link to a page that never comes (its server does not answer) leaves the student on the page
// they were reading, and it is heard: the wait for the new page keeps its focus from a reader only
// for a moment.
TEST_F(WebQuizReadingTest, APageLeftForOneThatNeverComesIsStillHeard)
{
    host.AddPage(QStringLiteral("/quiz.php"),
        "<html><head><title>Unit 3 quiz</title></head><body><h2>Unit 3: Cells</h2>"
        "<p><a id='hang' href='/hang.php'>Results</a> <a id='help' href='/help.php'>Help</a></p>"
        "</body></html>");
    host.AddHangingPath(QStringLiteral("/hang.php"));
    StartListening();
    winTestInternet* window = OpenTheQuizHeardByItsTitle();
    ASSERT_NE(window, nullptr);
    qsizetype mark = listener.Count();

    mark = listener.Count();
    ASSERT_TRUE(WebPageClicks::ClickId(ViewerOf(window), "hang"));
    ASSERT_TRUE(WaitFor([&] { return host.Requests.contains(QStringLiteral("/hang.php")); }))
        << WebPageWaits::EngineState(host);
    // Tab goes on in the page that stands, and is heard there, on its links or the page itself.
    EXPECT_TRUE(listener.ListenUntilHeard([] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }))
        << listener.Transcript(mark).toStdString();
    EXPECT_EQ(ViewerOf(window)->url().path(), QStringLiteral("/quiz.php"));
}

} // namespace

namespace {

// The student leaves the quiz window for another (Alt+Tab) with the keyboard in a field of the
// page, and comes back: a reader is told of that field again, as of any other window's control
// the keyboard is back on, not of the page's document around it.
TEST_F(WebQuizReadingTest, TheFieldWithTheKeyboardIsHeardWhenTheWindowIsBack)
{
    host.AddPage(QStringLiteral("/quiz.php"),
        "<html><head><title>Unit 3 quiz</title></head><body><h2>Unit 3: Cells</h2>"
        "<p><label>Your answer <input type='text'></label></p></body></html>");
    StartListening();
    winTestInternet* window = OpenTheQuizHeardByItsTitle();
    ASSERT_NE(window, nullptr);
    qsizetype mark = listener.Count();
    // The keyboard into the page's field, by Tab.
    const auto onTheField = [](const FocusListener::Heard& heard) {
        return heard.IsFocus() && !heard.role.startsWith(QLatin1String("document"))
            && heard.name == QLatin1String("Your answer");
    };
    mark = listener.Count();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(listener.Hears(mark, onTheField)) << listener.Transcript(mark).toStdString();
    const QString title = window->windowTitle();

    for (int away = 0; away < 2; ++away) {
        SCOPED_TRACE(away);
        // Away to another window of the desktop, and back.
        poke.show();
        poke.activateWindow();
        ASSERT_TRUE(WaitFor([&] { return QApplication::activeWindow() == &poke; }))
            << WebPageWaits::EngineState(host);
        mark = listener.Count();
        window->activateWindow();
        ASSERT_TRUE(WaitFor([&] { return QApplication::activeWindow() == window; }))
            << WebPageWaits::EngineState(host);
        const FocusListener::Heard back = listener.WaitFor(mark,
            [&](const FocusListener::Heard& heard) { return heard.IsFocus() && heard.window == title; });
        EXPECT_TRUE(onTheField(back)) << listener.Transcript(mark).toStdString();
        // Told once, and nothing of the document after it.
        TestPeers::WaitFor([&] { return false; }, 1000);
        const QList<FocusListener::Heard> heard = listener.Since(mark);
        EXPECT_EQ(std::count_if(heard.begin(), heard.end(), onTheField), 1)
            << listener.Transcript(mark).toStdString();
        EXPECT_FALSE(std::any_of(heard.begin(), heard.end(), [](const FocusListener::Heard& h) {
            return h.IsFocus() && h.role.startsWith(QLatin1String("document"));
        })) << listener.Transcript(mark).toStdString();
    }
}

} // namespace

namespace {

// The Internet quiz window's Edit menu opens by Alt+E every time with a screen reader taking part
// in the keyboard, the keyboard on the quiz's page, as the other windows' menus do
// (MenuKeysTest).
TEST_F(WebQuizReadingTest, TheEditMenuOpensByItsMnemonicEveryTime)
{
    MnemonicTypist typist;
    ASSERT_TRUE(typist.Connected());
    StartListening(true);
    winTestInternet* window = OpenTheQuizHeardByItsTitle();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(WaitFor([&] {
        return QApplication::focusWidget() != nullptr && window->isAncestorOf(QApplication::focusWidget());
    }));
    QWidget* page = QApplication::focusWidget();
    QAction* title = InternetTestMenuBar::Shared()->Item(QStringLiteral("EditMenu"));
    ASSERT_NE(title, nullptr);
    constexpr int kPresses = 20;
    EXPECT_EQ(typist.TimesOpen(page, title->menu(), 'e', kPresses), kPresses);
}

} // namespace

// The test window as it opens for the student on an X display, without a window manager (and, in
// the entries beside one, with it), whatever window had the keyboard just before: none, a web
// quiz's window that the quiz's end closed, or a box the student answered. The program, not the
// test, asks for the keyboard: the test window becomes the active window with the keyboard on the
// first question's answer. The loading window over a short page goes at once, and Qt never hears
// that it had the keyboard: where the test can hold the page, the loading window gets the keyboard
// first, and Qt is kept from hearing it (as when Qt reads the X server's word only once the window
// is gone); elsewhere the loading window goes before the window system has shown it. On a busy
// machine the test window was left inactive, with the keyboard on the root window, while typed
// keys reached the answer under the pointer and a screen reader said nothing.
#include "../TestWindowSupport.h"
#include "lockdown/X11Properties.h"
#include "peers/LocalWebHost.h"
#include "peers/WaitFor.h"
#include "questionview/QuestionContainer.h"
#include "support/FocusInKeptFromQt.h"
#include "support/KeyboardState.h"
#include "support/WebPageClicks.h"
#include "support/WebPageWaits.h"
#include "testwindow/winTestProgress.h"
#include "ui/CPEditFieldBig.h"
#include "ui/HTMLViewer.h"
#include "webquiz/InternetQuizAddress.h"
#include "webquiz/winTestInternet.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <memory>
#include <ostream>

namespace {

using TestPeers::WaitFor;

// What had the keyboard before the test window opened.
enum class Before
{
    Nothing,
    WebQuizWindowClosed,
    BoxAnswered,
};

struct Opening
{
    const char* name;
    Before before;
};

void PrintTo(const Opening& opening, std::ostream* out)
{
    *out << opening.name;
}

class TestWindowOpeningTest : public TestWindowTest, public ::testing::WithParamInterface<Opening>
{
protected:
    void SetUp() override
    {
        TestWindowTest::SetUp();
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "the X server's focus: on X11 only";
        // The display's own screen.
        winTest::SetScreenForTesting(std::nullopt);
        for (const char* text : { "Name the capital of France.", "Name the longest river of France." })
            AddQuestion(questionRecord::kFillInTheBlank, QString::fromLatin1(text))->TACorrectAnswer
                = QStringLiteral("Paris");
    }

    void TearDown() override
    {
        for (const char* name : { "PELLIDOR_QUIZ_HOST", "PELLIDOR_WEB_DOMAIN", "PELLIDOR_QUIZ_WORD_HOSTED" })
            qunsetenv(name);
        TestWindowTest::TearDown();
    }

    // A web quiz on the loopback host, with the keyboard, ended by its link to the end marker: the
    // window closes itself.
    void CloseAWebQuizWindow()
    {
        const QString word = QStringLiteral("hostedwordfortests20");
        qputenv("PELLIDOR_QUIZ_HOST", ("127.0.0.1:" + QByteArray::number(host.Port())));
        qputenv("PELLIDOR_WEB_DOMAIN", "127.0.0.1");
        qputenv("PELLIDOR_QUIZ_WORD_HOSTED", word.toLatin1());
        host.AddPage(QStringLiteral("/quiz.php"),
            "<html><head><title>Unit 3 quiz</title></head><body><p>1. Name a cell part.</p>"
            "<p><a id='end' href='/done.php?VK-ENDQUIZ'>Done</a></p></body></html>");
        QPointer<winTestInternet> web = new winTestInternet;
        web->show();
        web->activateWindow();
        web->ShowFor(QStringLiteral("Abc12"));
        auto* viewer = Named<HTMLViewer>(web, "htmViewer");
        ASSERT_TRUE(WebPageWaits::Loaded(viewer, host,
            QStringLiteral("/quiz.php?id=Abc12&nc=")
                + InternetQuizAddress::ClientToken(word, QStringLiteral("Abc12"))));
        ASSERT_TRUE(WaitFor([&] { return QApplication::activeWindow() == web; }));
        ASSERT_TRUE(WebPageClicks::ClickId(viewer, "end")) << WebPageWaits::EngineState(host);
        ASSERT_TRUE(WaitFor([&] { return web.isNull() || !web->isVisible(); }))
            << WebPageWaits::EngineState(host);
    }

    // A box over nothing, with the keyboard, answered.
    static void AnswerABox()
    {
        QMessageBox box(QMessageBox::Information, QStringLiteral("Brelvox"),
            QStringLiteral("The quiz is ready."), QMessageBox::Ok);
        box.open();
        ASSERT_TRUE(WaitFor([&] { return QApplication::activeWindow() == &box; }));
        box.accept();
    }

    TestPeers::LocalWebHost host;
};

TEST_P(TestWindowOpeningTest, TheTestWindowOpensActiveWithTheKeyboardOnItsFirstAnswer)
{
    switch (GetParam().before) {
    case Before::Nothing:
        break;
    case Before::WebQuizWindowClosed:
        ASSERT_NO_FATAL_FAILURE(CloseAWebQuizWindow());
        break;
    case Before::BoxAnswered:
        ASSERT_NO_FATAL_FAILURE(AnswerABox());
        break;
    }

    // Shown as the program shows it, its loading window over it; nothing here asks for the keyboard.
    auto* window = new winTest;
    window->ShowFor(quiz, student, false, nullptr);
    QPointer<winTestProgress> loading = winTestProgress::Find();
    ASSERT_FALSE(loading.isNull());
    FocusInKeptFromQt unheard(static_cast<xcb_window_t>(loading->winId()), FocusInKeptFromQt::Every);
    if (CanHoldTheLoader()) {
        // The page waits while the loading window gets the keyboard, unheard by Qt.
        window->TestLoadThread1()->SetStepBudgetForTesting(0);
        ASSERT_TRUE(WaitFor([&] { return X11Properties::HasInputFocus(loading->windowHandle()); }))
            << KeyboardState();
    }
    // Otherwise the loader builds the short page in its first turn, and the loading window goes
    // before the window system has shown it: the race's other end.
    RunLoader(window);
    ASSERT_EQ(winTestProgress::Find(), nullptr);

    EXPECT_TRUE(WaitFor([&] { return QApplication::activeWindow() == window; })) << KeyboardState();
    CPEditFieldBig* firstAnswer = window->QuestionPanel(0)->fldAnswer();
    EXPECT_TRUE(WaitFor([&] { return QApplication::focusWidget() == firstAnswer; })) << KeyboardState();
    EXPECT_TRUE(WaitFor([&] { return X11Properties::HasInputFocus(window->windowHandle()); }))
        << KeyboardState();
}

constexpr Opening kOpenings[] = {
    { "AfterNothing", Before::Nothing },
    { "AfterAWebQuizWindowClosed", Before::WebQuizWindowClosed },
    { "AfterABoxWasAnswered", Before::BoxAnswered },
};

INSTANTIATE_TEST_SUITE_P(Before, TestWindowOpeningTest, ::testing::ValuesIn(kOpenings),
    [](const ::testing::TestParamInfo<Opening>& info) { return std::string(info.param.name); });

} // namespace

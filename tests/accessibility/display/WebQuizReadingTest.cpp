// The Internet quiz window as a blind student's screen reader meets it, over the desktop's
// accessibility bus (scripts/run-on-accessibility-bus.sh), against a quiz host on 127.0.0.1: as the
// window opens on its quiz, the keyboard lands on the quiz page itself, the document a reader then
// reads, not on an unnamed part of the window.
#include "accessibility/display/AccessibilityBus.h"
#include "accessibility/display/FocusListener.h"
#include "peers/WaitFor.h"
#include "support/WebPageWaits.h"
#include "ui/HTMLViewer.h"
#include "util/LangConstants.h"
#include "webquiz/InternetQuizAddress.h"
#include "webquiz/display/ProgramsInternetQuizWindow.h"
#include "webquiz/display/QuizHostFixture.h"

#include <QAccessible>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using TestPeers::WaitFor;

class WebQuizReadingTest : public QuizHostFixture
{
protected:
    void SetUp() override
    {
        QuizHostFixture::SetUp();
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            << "run through scripts/run-on-accessibility-bus.sh";
        ASSERT_TRUE(WaitFor([] { return QAccessible::isActive(); })) << "Qt's accessibility bridge is off";
        host.AddPage(QStringLiteral("/quiz.php"),
            "<html><head><title>Unit 3 quiz</title></head><body><h2>Unit 3: Cells</h2>"
            "<p>1. Which organelle makes energy for the cell?</p>"
            "<p><label><input type='radio' name='q1'> Mitochondrion</label></p></body></html>");
    }

    // Listens to the bus; the program hears of the listener once a focus event has reached it
    // (two named fields of a window of their own take the keyboard in turn).
    void StartListening()
    {
        ASSERT_TRUE(listener.Start());
        poke.setWindowTitle(QStringLiteral("Listening"));
        ASSERT_TRUE(listener.ListenUntilHeardIn(poke)) << "the listener heard nothing";
        poke.hide();
    }

    FocusListener listener;
    QWidget poke;
};

TEST_F(WebQuizReadingTest, TheWebQuizWindowOpensWithTheKeyboardOnItsPage)
{
    StartListening();
    const qsizetype mark = listener.Count();
    winTestInternet* window = ProgramsInternetQuizWindow();
    window->activateWindow();
    const QString target = QStringLiteral("/quiz.php?id=Abc12&nc=")
        + InternetQuizAddress::ClientToken(kHostedWord, QStringLiteral("Abc12"));
    window->ShowFor(QStringLiteral("Abc12"));
    ASSERT_TRUE(WebPageWaits::Loaded(ViewerOf(window), host, target))
        << host.Requests.join(QLatin1Char(' ')).toStdString();

    // The first focus heard in the window is on its page's document, not on a nameless part of
    // the window.
    const FocusListener::Heard opening = listener.WaitFor(mark, [&](const FocusListener::Heard& heard) {
        return heard.IsFocus() && heard.window.startsWith(LangConstants::kGeneral_Brelvox());
    });
    AccessibilityBus::SaveReading(
        QStringLiteral("web-quiz-opening"), listener.Transcript(mark).split(QLatin1Char('\n')));
    EXPECT_TRUE(opening.role.startsWith(QLatin1String("document")))
        << listener.Transcript(mark).toStdString();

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
}

} // namespace

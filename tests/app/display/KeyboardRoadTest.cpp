// The local-network road by the keyboard alone, in process on a virtual display with the
// program's own routes and dialogs, against the test teacher's server on 127.0.0.1, every key
// typed through the X server (xdotool) as the student's keyboard types it: the address typed in
// the start window, the name in the name window, then on the every-question-type sample shown as
// on a screen of 1024 x 768 every question answered with Tab, Space, the arrows and typing, the
// page following the focus (the focused control stands whole in view after every Tab), Page Down
// and Page Up over a focused letter menu scrolling the page without changing its letter and leaving
// the keyboard on the page (Tab walks back to the menu from the view), the
// attachment link above the first answer (where the keyboard starts) opened with Return, and Done
// pressed with Space. The server decodes every
// answer, and the results page opens at its top. The screen is saved at each step
// (build/test-screenshots/keyboard-*.png).
#include "app/PellidorApp.h"
#include "app/PellidorGlobal.h"
#include "app/display/ProgramOnLoopback.h"
#include "app/winMainWindow.h"
#include "peers/DiscoveryAnnouncer.h"
#include "peers/QuizSamples.h"
#include "peers/TeacherServer.h"
#include "peers/WaitFor.h"
#include "platform/gui/SystemBrowser.h"
#include "program/DesktopSessionRoutes.h"
#include "questions/questionRecord.h"
#include "questions/resource.h"
#include "questionview/QuestionContainer.h"
#include "questionview/QuestionContainerElements.h"
#include "questionview/ResourceContainer.h"
#include "quiz/Quiz.h"
#include "signin/winRequestName.h"
#include "streams/BoxedArrays.h"
#include "streams/SmartWriteBuffer.h"
#include "students/studentRecord.h"
#include "support/BuiltTestWindow.h"
#include "support/FrontWindow.h"
#include "support/Named.h"
#include "support/TestScreenshots.h"
#include "support/WindowManagerMoves.h"
#include "testwindow/QuizInfoBlock.h"
#include "testwindow/TestPageLoader.h"
#include "testwindow/winTest.h"
#include "ui/CPEditFieldBig.h"
#include "ui/CPPushButton.h"
#include "ui/CPStaticText.h"
#include "ui/Canvas.h"
#include "ui/StaticText.h"
#include "ui/TextArea.h"
#include "ui/textLink.h"
#include "util/General.h"
#include "util/gui/GeneralDialogs.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QUdpSocket>
#include <QUrl>
#include <gtest/gtest.h>

namespace KeyboardRoad {

using TestPeers::WaitFor;
namespace Elements = QuestionContainerElements;

void saveScreen(const QString& name)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->grabWindow(0).save(
        TestScreenshotPath(QStringLiteral("keyboard-") + name + QStringLiteral(".png"))));
}

// Keys typed into the display's focused window, as the student's keyboard types them.
bool xdotool(const QStringList& arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

bool key(const QString& name)
{
    return xdotool({ QStringLiteral("key"), name });
}

bool type(const QString& text)
{
    return xdotool({ QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text });
}

// Gives the program's window of that title the X keyboard, as a window manager would on a click.
bool focusWindow(const QString& title)
{
    // Beside a window manager the window is asked for as a click on it asks: the manager
    // activates it (a bare focus request is one the manager may take back at once).
    const bool managed = !qEnvironmentVariableIsEmpty("PELLIDOR_TEST_WINDOW_MANAGER");
    return xdotool({ QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
        QLatin1Char('^') + title + QLatin1Char('$'), QStringLiteral("windowraise"),
        managed ? QStringLiteral("windowactivate") : QStringLiteral("windowfocus"),
        QStringLiteral("--sync") });
}

class KeyboardRoadTest : public ProgramOnLoopback
{
protected:
    // The every-question-type sample as the teacher serves it, with a reading linked to its first
    // question.
    static std::shared_ptr<Quiz> SampleWithALink()
    {
        auto quiz = EveryQuestionTypeSample();
        auto link = std::make_shared<resource>();
        link->type = resource::kWebLink;
        link->name = QStringLiteral("The planets, a reading");
        link->myWebLink = QStringLiteral("https://example.test/planets");
        quiz->Question(1)->resources.append(link);
        return quiz;
    }

    void SetUp() override
    {
        ProgramOnLoopback::SetUp();
        SystemBrowser::ResetForTesting();
        SystemBrowser::SetOpenerForTesting([this](const QUrl& url) {
            opened.append(url.toString());
            return true;
        });
        // A small screen of 1024 x 768.
        winTest::SetScreenForTesting(winTest::ScreenArea { 768, QRect(0, 0, 1024, 768) });
        server.QuizList = QStringLiteral("Every Question Type;EQ-1");
    }

    void TearDown() override
    {
        ProgramOnLoopback::TearDown();
        SystemBrowser::ResetForTesting();
        winTest::SetScreenForTesting(std::nullopt);
    }

    // Whether the control stands whole inside the part of the page the window shows.
    static bool InView(const winTest& window, const QWidget* control)
    {
        const int32_t top = window.WindowTop(control);
        const QWidget* page = Named<Canvas>(&window, "Canvas1");
        return top >= page->y() && top + control->height() <= page->y() + page->height();
    }

    // Tab, and the control that has the focus after it.
    static QWidget* Tab(QWidget* from)
    {
        EXPECT_TRUE(key(QStringLiteral("Tab")));
        EXPECT_TRUE(WaitFor([&] { return QApplication::focusWidget() != from; }, 5000));
        return QApplication::focusWidget();
    }

    QStringList opened;
};

TEST_F(KeyboardRoadTest, SignInAnswerEveryTypeAndSendByTheKeyboardAlone)
{
    const auto quiz = SampleWithALink();
    ASSERT_EQ(quiz->QuestionCount(), 8);
    Serve(*quiz);

    // The start window: the address typed into its field, Return connects.
    App().Event_Open(QStringLiteral("pellidor"));
    QPointer<winMainWindow> start = FrontWindow<winMainWindow>();
    ASSERT_TRUE(start);
    ASSERT_TRUE(WaitFor([&] { return start && start->isVisible(); }));
    // Under a window manager the window shows once the window manager has framed it.
    ASSERT_TRUE(WaitFor([&] { return focusWindow(QStringLiteral("Brelvox Pellidor")); }));
    ASSERT_TRUE(
        WaitFor([&] { return start && Named<CPEditFieldBig>(start, "fldServerAddress")->hasFocus(); }));
    ASSERT_TRUE(type(QStringLiteral("127.0.0.1/EQ-1")));
    ASSERT_TRUE(WaitFor([&] {
        return start
            && Named<CPEditFieldBig>(start, "fldServerAddress")->text() == QLatin1String("127.0.0.1/EQ-1");
    }));
    saveScreen(QStringLiteral("start-window"));

    // The name window stands in a loop of its own: the name is typed from the event loop once it
    // has the keyboard.
    bool named = false;
    QTimer nameTyper;
    nameTyper.setInterval(100);
    QObject::connect(&nameTyper, &QTimer::timeout, &nameTyper, [&] {
        winRequestName* name = FrontWindow<winRequestName>();
        if (named || name == nullptr || !name->isVisible())
            return;
        if (!Named<CPEditFieldBig>(name, "fldName")->hasFocus()) {
            focusWindow(name->windowTitle());
            return;
        }
        named = true;
        saveScreen(QStringLiteral("name-window"));
        EXPECT_TRUE(type(QStringLiteral("Ann Student")));
        EXPECT_TRUE(key(QStringLiteral("Return")));
    });
    nameTyper.start();
    ASSERT_TRUE(key(QStringLiteral("Return")));

    QPointer<winTest> window = WaitForBuiltTestWindow();
    ASSERT_TRUE(window) << server.Transcript().join(QLatin1Char('|')).toStdString();
    nameTyper.stop();
    EXPECT_TRUE(named);
    // A window manager may give the keyboard back to the window it had chosen, once: the
    // student's click is asked for again then. Now and then the window manager has given the test
    // window the keyboard while the program missed it, and asking again changes nothing there:
    // the student goes to another window first and comes back.
    // The page opens with the keyboard on the first question's first answer.
    const QList<QuestionContainer*> panels = window->MadeQuestionPanels();
    ASSERT_EQ(panels.size(), 8);
    QWidget* const firstAnswer = Named<Elements::radChoice>(panels.at(0), "radChoice", 0);
    bool pageHasTheKeyboard = false;
    for (int click = 0; click < 3 && !pageHasTheKeyboard; ++click) {
        if (click > 0) {
            QWidget elsewhere;
            elsewhere.setWindowTitle(QStringLiteral("Elsewhere"));
            elsewhere.resize(200, 100);
            elsewhere.show();
            WaitFor([&] { return focusWindow(QStringLiteral("Elsewhere")); }, 2000);
            WaitFor([&] { return QApplication::activeWindow() == &elsewhere; }, 2000);
        }
        ASSERT_TRUE(WaitFor([&] { return focusWindow(QStringLiteral("Brelvox")); }));
        pageHasTheKeyboard = WaitFor([&] { return QApplication::focusWidget() == firstAnswer; }, 5000);
    }
    ASSERT_TRUE(pageHasTheKeyboard) << "the first answer has the keyboard, not "
                                    << (QApplication::focusWidget() != nullptr
                                               ? QApplication::focusWidget()->objectName().toStdString()
                                               : std::string("nothing"));
    ASSERT_EQ(Named<Canvas>(window, "Canvas1")->height(), 768 - 65);
    saveScreen(QStringLiteral("test-window"));

    QScrollBar* bar = Named<QScrollBar>(window, "ScrollBar1");
    ASSERT_GT(bar->maximum(), 0) << "a page taller than the window";

    // Shift+Tab goes back to the reading linked above the first answer; Return opens it.
    ASSERT_TRUE(key(QStringLiteral("shift+Tab")));
    ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() != firstAnswer; }, 5000));
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(qobject_cast<textLink*>(focus), nullptr);
    ASSERT_TRUE(key(QStringLiteral("Return")));
    EXPECT_TRUE(WaitFor([&] { return !opened.isEmpty(); }, 5000));
    EXPECT_EQ(opened, QStringList { QStringLiteral("https://example.test/planets") });

    // Tab by Tab through the page, answering each control as a student would.
    const QString essay = QStringLiteral("Autumn, for the colours of the leaves.");
    int menusDone = 0;
    bool pageKeysTried = false;
    for (int tab = 0; tab < 60 && focus != Named<CPPushButton>(window, "btnDone"); ++tab) {
        focus = Tab(focus);
        ASSERT_NE(focus, nullptr);
        SCOPED_TRACE(focus->objectName().toStdString());
        EXPECT_TRUE(InView(*window, focus))
            << "top " << window->WindowTop(focus) << ", scrolled " << bar->value();
        if (auto* radio = qobject_cast<Elements::radChoice*>(focus)) {
            // Tab enters a group of choices at its first; the arrows go to the one wanted, and
            // Space chooses it.
            const auto wanted = [](const Elements::radChoice* row) {
                const QString caption = row->Caption();
                return caption == QLatin1String("Mercury") || caption == QLatin1String("True")
                    || caption.endsWith(QLatin1String("Just right"));
            };
            for (int step = 0; step < 3 && !wanted(radio); ++step) {
                ASSERT_TRUE(key(QStringLiteral("Down")));
                ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() != radio; }, 5000));
                radio = qobject_cast<Elements::radChoice*>(QApplication::focusWidget());
                ASSERT_NE(radio, nullptr);
                EXPECT_TRUE(InView(*window, radio)) << radio->Caption().toStdString();
            }
            ASSERT_TRUE(wanted(radio)) << radio->Caption().toStdString();
            ASSERT_TRUE(key(QStringLiteral("space")));
            EXPECT_TRUE(WaitFor([&] { return radio->isChecked(); }, 5000)) << radio->Caption().toStdString();
            focus = radio;
        } else if (auto* box = qobject_cast<Elements::chkChoice*>(focus)) {
            if (box->Caption() == QLatin1String("2") || box->Caption() == QLatin1String("7")) {
                ASSERT_TRUE(key(QStringLiteral("space")));
                EXPECT_TRUE(WaitFor([&] { return box->isChecked(); }, 5000));
            }
        } else if (auto* field = qobject_cast<CPEditFieldBig*>(focus)) {
            const bool numeric = field == panels.at(6)->fldAnswer();
            const QString answer = numeric ? QStringLiteral("144") : QStringLiteral("Paris");
            ASSERT_TRUE(type(answer));
            EXPECT_TRUE(WaitFor([&] { return field->text() == answer; }, 5000));
        } else if (auto* area = qobject_cast<TextArea*>(focus)) {
            ASSERT_TRUE(type(essay));
            EXPECT_TRUE(WaitFor([&] { return area->Text() == essay; }, 5000));
        } else if (auto* menu = qobject_cast<Elements::popMatch*>(focus)) {
            const int32_t letter = menu->currentIndex();
            if (!pageKeysTried) {
                // Page Up and Page Down over the focused menu move the page, never its letter.
                pageKeysTried = true;
                const int32_t before = bar->value();
                ASSERT_TRUE(key(QStringLiteral("Prior")));
                EXPECT_TRUE(
                    WaitFor([&] { return bar->value() == std::max(before - bar->pageStep(), 0); }, 5000));
                const int32_t top = bar->value();
                ASSERT_TRUE(key(QStringLiteral("Next")));
                EXPECT_TRUE(WaitFor(
                    [&] { return bar->value() == std::min(top + bar->pageStep(), bar->maximum()); }, 5000));
                EXPECT_NE(bar->value(), top) << "the page moved";
                ASSERT_TRUE(key(QStringLiteral("Prior")));
                EXPECT_TRUE(WaitFor([&] { return bar->value() == top; }, 5000));
                EXPECT_EQ(menu->currentIndex(), letter);
                saveScreen(QStringLiteral("page-keys-over-a-menu"));
                // The menu went out of view, and the keyboard to the page itself; Tab walks on from
                // the first control in view back to the menu.
                ASSERT_FALSE(InView(*window, menu));
                QWidget* moved = QApplication::focusWidget();
                ASSERT_NE(moved, nullptr);
                EXPECT_EQ(moved, window.data()) << moved->objectName().toStdString();
                for (int back = 0; back < 20 && QApplication::focusWidget() != menu; ++back) {
                    QWidget* from = QApplication::focusWidget();
                    EXPECT_TRUE(InView(*window, Tab(from)));
                }
                ASSERT_TRUE(menu->hasFocus());
                EXPECT_EQ(menu->currentIndex(), letter);
            }
            // Each row chosen another way: Space and the list, Alt+Down and the list, a letter.
            const int32_t wanted = menusDone + 1;
            if (menusDone < 2) {
                ASSERT_TRUE(key(menusDone == 0 ? QStringLiteral("space") : QStringLiteral("alt+Down")));
                ASSERT_TRUE(WaitFor([&] { return menu->view()->isVisible(); }, 5000));
                EXPECT_TRUE(InView(*window, menu)) << "the list opens beside a menu in view";
                if (menusDone == 0)
                    saveScreen(QStringLiteral("open-letter-list"));
                // The arrows move in the list, one row a key.
                for (int step = 0; step < 5 && menu->view()->currentIndex().row() != wanted; ++step) {
                    const int row = menu->view()->currentIndex().row();
                    ASSERT_TRUE(key(row < wanted ? QStringLiteral("Down") : QStringLiteral("Up")));
                    ASSERT_TRUE(WaitFor([&] { return menu->view()->currentIndex().row() != row; }, 5000));
                }
                EXPECT_EQ(menu->currentIndex(), letter) << "nothing chosen while the list is open";
                ASSERT_TRUE(key(QStringLiteral("Return")));
            } else {
                ASSERT_TRUE(type(General::NumberToLetter(wanted).toLower()));
            }
            EXPECT_TRUE(
                WaitFor([&] { return !menu->view()->isVisible() && menu->currentIndex() == wanted; }, 5000))
                << "letter " << menu->currentIndex();
            ++menusDone;
        }
    }
    ASSERT_EQ(QApplication::focusWidget(), Named<CPPushButton>(window, "btnDone"));
    EXPECT_TRUE(pageKeysTried);
    EXPECT_EQ(menusDone, 3);
    for (int i = 0; i < 8; ++i)
        EXPECT_FALSE(panels.at(i)->IsUnanswered()) << "question " << i + 1;
    saveScreen(QStringLiteral("answered"));

    // What each matching row's letter stands for, as the page shows it.
    QuestionContainer* matching = panels.at(4);
    QList<int32_t> matched;
    for (int row = 0; row < 3; ++row)
        matched.append(matching->mMatchRandomOrder.at(
            Named<QuestionContainerElements::popMatch>(matching, "popMatch", row)->currentIndex() - 1));

    // Done with Space: the answers go to the teacher, who decodes every one.
    ASSERT_TRUE(key(QStringLiteral("space")));
    ASSERT_TRUE(WaitFor([&] { return !server.DecodedUploads().isEmpty(); }))
        << server.Transcript().join(QLatin1Char('|')).toStdString();
    const auto uploads = server.DecodedUploads();
    ASSERT_EQ(uploads.size(), 1);
    ASSERT_TRUE(uploads.first());
    ASSERT_EQ(uploads.first()->StudentCount(), 1);
    const auto student = uploads.first()->Student(1);
    EXPECT_EQ(student->Name, QStringLiteral("Ann Student"));
    EXPECT_EQ(student->MCAnswerGiven(1), 2);
    EXPECT_EQ(student->TAAnswerGiven(2), QStringLiteral("Paris"));
    EXPECT_EQ(student->TGAnswerGiven(3), essay);
    EXPECT_EQ(student->TrueFalseAnswer(4), 1);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(student->MTAnswerGiven(5, row), matched.at(row)) << "row " << row;
    EXPECT_EQ(student->MSAnswerGiven(6)->integers, (QList<int32_t> { 1, 3 }));
    EXPECT_EQ(student->NumericAnswerGiven(7), QStringLiteral("144"));
    EXPECT_EQ(student->SVAnswerGiven(8), 1);

    // The results page opens at its top: the score line, the header and the wait text in view and
    // on the screen.
    QuizInfoBlock* header = Named<QuizInfoBlock>(window, "QuizInfoBlock1");
    auto* score = Named<CPStaticTextBig>(header, "lblScore");
    ASSERT_TRUE(WaitFor([&] { return window && window->HasEnded() && !score->text().isEmpty(); }));
    for (const QWidget* control : { static_cast<const QWidget*>(score),
             static_cast<const QWidget*>(Named<StaticText>(header, "lblQuizName")),
             static_cast<const QWidget*>(Named<CPStaticTextBig>(window, "lblWait")) }) {
        SCOPED_TRACE(control->objectName().toStdString());
        EXPECT_TRUE(InView(*window, control)) << "top " << window->WindowTop(control);
        EXPECT_TRUE(WaitFor([&] { return WindowManagerMoves::OnScreen(control); }, 5000));
    }
    saveScreen(QStringLiteral("sent"));
}

} // namespace KeyboardRoad

// A text field as a blind student's screen reader meets it when Tab or Shift+Tab brings the
// keyboard to it, in the sign-in sheets and on the test page: what the field tells the desktop's
// accessibility bridge (scripts/run-on-accessibility-bus.sh) starts with its focus. A field selects
// its text and moves its caret as the keyboard arrives; told before the focus, those moves had a
// reader (Orca) land on the field silently and then take the focus for one it already had, saying
// nothing of where the keyboard was.
#include "accessibility/display/AccessibilityBus.h"
#include "questionview/QuestionContainer.h"
#include "session/LoginInformation.h"
#include "signin/winRequestName.h"
#include "signin/winRequestNameLDAPList.h"
#include "signin/winRequestNameLDAPPrompt.h"
#include "signin/winRequestNameList.h"
#include "support/AccessibilityEvents.h"
#include "support/Named.h"
#include "testwindow/TestWindowSupport.h"
#include "ui/CPEditFieldBig.h"
#include "ui/CPListbox.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

using TestPeers::WaitFor;

class FieldArrivalReadingTest : public TestWindowTest
{
protected:
    void SetUp() override
    {
        TestWindowTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(AccessibilityBus::RequireTheBridge());
        parent.setGeometry(100, 100, 400, 120);
        parent.show();
    }

    void TearDown() override
    {
        parent.hide();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TestWindowTest::TearDown();
    }

    // Runs check on the sheet of the class once it is up and has the keyboard, from inside its
    // modal run, and then closes it (which the sheet takes for Cancel).
    template <typename Sheet> static void WhileUp(const std::function<void(QWidget&)>& check)
    {
        QTimer::singleShot(0, qApp, [check] {
            Sheet* sheet = FrontWindow<Sheet>();
            ASSERT_NE(sheet, nullptr);
            sheet->activateWindow();
            EXPECT_TRUE(WaitFor([sheet] { return QApplication::activeWindow() == sheet; }))
                << "the sheet never had the keyboard";
            check(*sheet);
            sheet->close();
        });
    }

    QWidget parent;
};

// A control of the window the keyboard moves from or to.
using Control = std::function<QWidget*(QWidget&)>;

Control named(const char* name)
{
    return [name](QWidget& window) { return Named<QWidget>(&window, name); };
}

// The answer field of the test page's question panel at index.
Control answerField(int32_t index)
{
    return [index](QWidget& window) -> QWidget* {
        QuestionContainer* panel = static_cast<winTest&>(window).QuestionPanel(index);
        return panel != nullptr ? panel->fldAnswer() : nullptr;
    };
}

TEST_F(FieldArrivalReadingTest, TabAndShiftTabIntoAFieldTellItsFocusFirst)
{
    struct Move
    {
        const char* name;
        Control from;
        Qt::Key key;
        Control to;
    };
    struct Window
    {
        const char* name;
        // Shows the window, runs the check on it once it has the keyboard, and closes it.
        std::function<void(const std::function<void(QWidget&)>&)> run;
        std::vector<Move> moves;
    };
    const Window windows[] = {
        { "directory prompt (Enter Name)",
            [this](const std::function<void(QWidget&)>& check) {
                WhileUp<winRequestNameLDAPPrompt>([check](QWidget& sheet) {
                    Named<CPEditFieldBig>(&sheet, "fldUsername")->setText(QStringLiteral("alee"));
                    check(sheet);
                });
                QString user;
                QString password;
                (new winRequestNameLDAPPrompt)->ShowFor(true, &parent, user, password);
            },
            { { "User Name, Tab, Password", named("fldUsername"), Qt::Key_Tab, named("fldPassword") },
                { "OK, Shift+Tab, Password", named("btnOK"), Qt::Key_Backtab, named("fldPassword") },
                { "Password, Shift+Tab, User Name", named("fldPassword"), Qt::Key_Backtab,
                    named("fldUsername") } } },
        { "typed name (Enter Name)",
            [this](const std::function<void(QWidget&)>& check) {
                WhileUp<winRequestName>([check](QWidget& sheet) {
                    Named<CPEditFieldBig>(&sheet, "fldName")->setText(QStringLiteral("Ann Lee"));
                    check(sheet);
                });
                QString email;
                (new winRequestName)->GetName(nullptr, &parent, email);
            },
            { { "Name, Tab, Email (its hint shown)", named("fldName"), Qt::Key_Tab, named("fldEmail") },
                { "Email, Shift+Tab, Name", named("fldEmail"), Qt::Key_Backtab, named("fldName") } } },
        { "directory list (Choose Name)",
            [this](const std::function<void(QWidget&)>& check) {
                WhileUp<winRequestNameLDAPList>([check](QWidget& sheet) {
                    Named<CPListbox>(&sheet, "lstStudents")->SetListIndex(0);
                    check(sheet);
                });
                LoginInformation info;
                info.NameMode = 4;
                info.LDAPRequiresAuthentication = true;
                info.ListOfStudentNames = { QStringLiteral("Ann Lee"), QStringLiteral("Bo Tran") };
                info.ListOfLdapDns = { QStringLiteral("uid=alee"), QStringLiteral("uid=bo") };
                QString user;
                QString password;
                (new winRequestNameLDAPList)->ShowFor(info, &parent, user, password);
            },
            { { "names, Tab, Password", named("lstStudents"), Qt::Key_Tab, named("fldPassword") },
                { "OK, Shift+Tab, Password", named("btnOK"), Qt::Key_Backtab, named("fldPassword") } } },
        { "class list (Choose Name)",
            [this](const std::function<void(QWidget&)>& check) {
                WhileUp<winRequestNameList>([check](QWidget& sheet) {
                    // A name that needs a password: its field shows.
                    Named<CPListbox>(&sheet, "lstName")->SetListIndex(0);
                    check(sheet);
                });
                LoginInformation info;
                info.NameMode = 2;
                info.ListOfStudentNames = { QStringLiteral("Ann"), QStringLiteral("Bo") };
                info.ListHasPassword = { true, false };
                (new winRequestNameList)->GetName(info, &parent);
            },
            { { "names, Tab, Password", named("lstName"), Qt::Key_Tab, named("fldPassword") },
                { "Begin, Shift+Tab, Password", named("btnBegin"), Qt::Key_Backtab,
                    named("fldPassword") } } },
        { "test page (two fill-in questions)",
            [this](const std::function<void(QWidget&)>& check) {
                for (const char* text : { "Capital of France?", "Longest river?" })
                    AddQuestion(questionRecord::kFillInTheBlank, QString::fromLatin1(text));
                winTest* window = OpenActive();
                static_cast<CPEditFieldBig*>(answerField(1)(*window))->setText(QStringLiteral("Loire"));
                check(*window);
                window->CloseMyself();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            },
            { { "question 1, Tab, question 2", answerField(0), Qt::Key_Tab, answerField(1) },
                { "question 2, Shift+Tab, question 1", answerField(1), Qt::Key_Backtab, answerField(0) } } },
    };
    for (const Window& window : windows) {
        SCOPED_TRACE(window.name);
        bool ran = false;
        window.run([&](QWidget& shown) {
            ran = true;
            for (const Move& move : window.moves) {
                SCOPED_TRACE(move.name);
                QWidget* from = move.from(shown);
                QWidget* to = move.to(shown);
                ASSERT_NE(from, nullptr);
                ASSERT_NE(to, nullptr);
                from->setFocus(Qt::OtherFocusReason);
                ASSERT_TRUE(WaitFor([from] { return from->hasFocus(); }))
                    << "the move's start took no keyboard";
                AccessibilityEvents::Recording recording;
                QTest::keyClick(
                    from, move.key, move.key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
                EXPECT_EQ(QApplication::focusWidget(), to) << recording.Transcript().toStdString();
                // What the field told, in order: its focus first.
                QList<AccessibilityEvents::Told> told;
                for (const AccessibilityEvents::Told& event : recording.Events()) {
                    if (event.object == to)
                        told.append(event);
                }
                ASSERT_FALSE(told.isEmpty()) << "the field told nothing:\n"
                                             << recording.Transcript().toStdString();
                EXPECT_EQ(told.first().type, QAccessible::Focus) << recording.Transcript().toStdString();
                EXPECT_EQ(std::count_if(told.begin(), told.end(),
                              [](const AccessibilityEvents::Told& event) {
                                  return event.type == QAccessible::Focus;
                              }),
                    1)
                    << recording.Transcript().toStdString();
            }
        });
        EXPECT_TRUE(ran) << "the window never showed";
    }
}

} // namespace

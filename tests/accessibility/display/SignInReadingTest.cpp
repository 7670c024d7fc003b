// The sign-in sheets a school's directory or class list brings, as a blind student's screen reader
// meets them over the desktop's accessibility bus (scripts/run-on-accessibility-bus.sh): a session
// against the test teacher's server on 127.0.0.1, each sheet read over the bus as it comes up.
// Every sheet has a name a reader can say, the keyboard starts on its first field, and a list
// reads as its names alone (the class list's hidden columns, data kept out of sight, are not
// read).
#include "accessibility/display/AccessibilityBus.h"
#include "accessibility/display/FocusListener.h"
#include "app/PellidorApp.h"
#include "peers/WaitFor.h"
#include "signin/SignInRoadDriver.h"
#include "signin/SignInTestSupport.h"
#include "support/AccessibilityEvents.h"
#include "support/FrontWindow.h"
#include "support/Named.h"
#include "support/ScriptedReporter.h"
#include "support/StartWindowClosing.h"
#include "ui/CPEditFieldBig.h"
#include "ui/CPListbox.h"
#include "ui/CPPushButton.h"
#include "util/General.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QTest>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

using AccessibilityBus::BusObject;
using TestPeers::WaitFor;

class SignInReadingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(AccessibilityBus::RequireTheBridge());
        App().SetQuitForTesting([] {});
    }

    void TearDown() override
    {
        CloseStartWindowAsOnHandOver();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        App().SetQuitForTesting(nullptr);
    }

    // The sheet as the bus carries it once it has the keyboard: its window's objects, the sheet
    // first.
    template <typename Sheet> static QList<BusObject> ReadSheet(Sheet* sheet, const QString& name)
    {
        EXPECT_TRUE(WaitFor([&] { return QApplication::activeWindow() == sheet; })) << name.toStdString();
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(sheet);
        const QList<BusObject> read = AccessibilityBus::WindowNamed(
            AccessibilityBus::ReadOverTheBus(), reader->text(QAccessible::Name));
        AccessibilityBus::SaveReading(name, AccessibilityBus::Lines(read));
        return read;
    }

    // The object of the reading that has the keyboard; none (role empty) when none has it.
    static BusObject Focused(const QList<BusObject>& read)
    {
        for (const BusObject& object : read) {
            if (object.Has("focused"))
                return object;
        }
        return {};
    }

    // The objects inside the first list of the reading.
    static QList<BusObject> ListInside(const QList<BusObject>& read)
    {
        QList<BusObject> inside;
        int depth = -1;
        for (const BusObject& object : read) {
            if (depth < 0) {
                if (object.role == QLatin1String("list") || object.role == QLatin1String("tree"))
                    depth = object.depth;
                continue;
            }
            if (object.depth <= depth)
                break;
            inside.append(object);
        }
        return inside;
    }

    // Listens to the bus; the program hears of the listener once a focus event has reached it
    // (two named fields of a window of their own take the keyboard in turn).
    void StartListening()
    {
        ASSERT_TRUE(listener.Start());
        QWidget poke;
        ASSERT_TRUE(listener.ListenUntilHeardIn(poke)) << "the listener heard nothing";
    }

    // Goes the sign-in road to the first quiz past one sheet: answer reads the sheet and answers
    // it once it stands (false until then).
    static void PassTheSheet(SignInRoad::Road& road, SignInRoad::SheetDriver::Step answer)
    {
        SignInRoad::SheetDriver driver;
        driver.ChooseQuiz(0);
        driver.Add(std::move(answer));
        road.Start();
        ASSERT_TRUE(road.WaitForEnd());
        EXPECT_TRUE(driver.Done());
        EXPECT_TRUE(road.shownQuiz);
    }

    ScriptedReporter reporter;
    FocusListener listener;
};

TEST_F(SignInReadingTest, DirectoryAndClassListSheetsHaveNamesAndStartOnTheirFirstField)
{
    StartListening();
    // The directory's list of names, with its password.
    {
        SignInRoad::Road road;
        road.server.Mode = 4;
        road.server.LDAPSettings = QStringLiteral("0,1");
        road.server.DirectoryList = QStringLiteral("Ann Lee;uid=alee,Bo Tran;uid=bo");
        PassTheSheet(road, [] {
            winRequestNameLDAPList* w = FrontWindow<winRequestNameLDAPList>();
            if (w == nullptr || !w->isVisible())
                return false;
            const QList<BusObject> read = ReadSheet(w, QStringLiteral("directory-list"));
            EXPECT_EQ(read.value(0).role, QStringLiteral("dialog"));
            EXPECT_EQ(read.value(0).name, QStringLiteral("Choose Name"))
                << AccessibilityBus::Lines(read).join(QLatin1Char('\n')).toStdString();
            const BusObject focused = Focused(read);
            EXPECT_EQ(focused.role, QStringLiteral("list")) << focused.Line().toStdString();
            EXPECT_EQ(focused.name, QStringLiteral("Choose your name to begin your assessment."));
            QStringList rows;
            for (const BusObject& row : ListInside(read))
                rows.append(row.name);
            EXPECT_EQ(rows, (QStringList { QStringLiteral("Ann Lee"), QStringLiteral("Bo Tran") }));
            EXPECT_TRUE(AccessibilityBus::Faults(read).isEmpty())
                << AccessibilityBus::Faults(read).join(QLatin1Char('\n')).toStdString();
            Named<CPListbox>(w, "lstStudents")->SetListIndex(1);
            Named<CPEditFieldBig>(w, "fldPassword")->setText(QStringLiteral("pw"));
            Named<CPPushButton>(w, "btnOK")->Push();
            return true;
        });
        if (HasFatalFailure())
            return;
    }
    FlushDeletes();

    // The directory's prompt for a user name and password.
    {
        SignInRoad::Road road;
        road.server.Mode = 4;
        road.server.LDAPSettings = QStringLiteral("1,1");
        PassTheSheet(road, [] {
            winRequestNameLDAPPrompt* w = FrontWindow<winRequestNameLDAPPrompt>();
            if (w == nullptr || !w->isVisible())
                return false;
            const QList<BusObject> read = ReadSheet(w, QStringLiteral("directory-prompt"));
            EXPECT_EQ(read.value(0).role, QStringLiteral("dialog"));
            EXPECT_EQ(read.value(0).name, QStringLiteral("Enter Name"))
                << AccessibilityBus::Lines(read).join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(Focused(read).name, QStringLiteral("User Name")) << Focused(read).Line().toStdString();
            EXPECT_TRUE(AccessibilityBus::Faults(read).isEmpty())
                << AccessibilityBus::Faults(read).join(QLatin1Char('\n')).toStdString();
            Named<CPEditFieldBig>(w, "fldUsername")->setText(QStringLiteral("alee"));
            Named<CPEditFieldBig>(w, "fldPassword")->setText(QStringLiteral("pw"));
            Named<CPPushButton>(w, "btnOK")->Push();
            return true;
        });
        if (HasFatalFailure())
            return;
    }
    FlushDeletes();

    // The class list: three names, two of them marked (in a column of no width) as needing a
    // password. A reader reads the names alone.
    {
        SignInRoad::Road road;
        road.server.Mode = 2;
        road.server.ClassList = QStringLiteral("Ann;1,Bo;0,Cy;1");
        PassTheSheet(road, [this] {
            winRequestNameList* w = FrontWindow<winRequestNameList>();
            if (w == nullptr || !w->isVisible())
                return false;
            const QList<BusObject> read = ReadSheet(w, QStringLiteral("class-list"));
            const QList<BusObject> rows = ListInside(read);
            QStringList names;
            for (const BusObject& row : rows) {
                names.append(row.name);
                EXPECT_TRUE(row.Has("showing")) << row.Line().toStdString();
            }
            EXPECT_EQ(
                names, (QStringList { QStringLiteral("Ann"), QStringLiteral("Bo"), QStringLiteral("Cy") }))
                << AccessibilityBus::Lines(read).join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(AccessibilityBus::Faults(read).isEmpty())
                << AccessibilityBus::Faults(read).join(QLatin1Char('\n')).toStdString();
            // The first arrow in the list, no name chosen yet, chooses the first name and is heard
            // on it.
            {
                CPListbox* names = Named<CPListbox>(w, "lstName");
                names->setFocus();
                const qsizetype from = listener.Count();
                QTest::keyClick(names, Qt::Key_Down);
                const FocusListener::Heard first
                    = listener.WaitFor(from, [](const FocusListener::Heard& heard) {
                          return heard.IsFocus() && heard.role == QLatin1String("list item");
                      });
                EXPECT_EQ(first.name, QStringLiteral("Ann")) << listener.Transcript(from).toStdString();
                EXPECT_EQ(names->ListIndex(), 0);
            }
            // The keyboard moving down the list is heard on the name it comes to.
            const qsizetype mark = listener.Count();
            Named<CPListbox>(w, "lstName")->SetListIndex(1);
            const FocusListener::Heard moved
                = listener.WaitFor(mark, [](const FocusListener::Heard& heard) { return heard.IsFocus(); });
            EXPECT_EQ(moved.role, QStringLiteral("list item")) << listener.Transcript(mark).toStdString();
            EXPECT_EQ(moved.name, QStringLiteral("Bo")) << listener.Transcript(mark).toStdString();
            // The arrow keys move through the names and the keyboard stays on them, those that
            // need a password too: a reader says each name. Return on a name goes on to its
            // password.
            CPListbox* list = Named<CPListbox>(w, "lstName");
            list->setFocus();
            struct Step
            {
                Qt::Key key;
                const char* role;
                const char* name;
            };
            for (const Step& step : { Step { Qt::Key_Down, "list item", "Cy" },
                     Step { Qt::Key_Up, "list item", "Bo" }, Step { Qt::Key_Up, "list item", "Ann" },
                     Step { Qt::Key_Return, "password text", "Password" } }) {
                SCOPED_TRACE(step.name);
                const qsizetype from = listener.Count();
                QTest::keyClick(QApplication::focusWidget(), step.key);
                const FocusListener::Heard heard
                    = listener.WaitFor(from, [](const FocusListener::Heard& h) { return h.IsFocus(); });
                EXPECT_EQ(heard.role, QLatin1String(step.role)) << listener.Transcript(from).toStdString();
                EXPECT_EQ(heard.name, QLatin1String(step.name)) << listener.Transcript(from).toStdString();
                if (step.key != Qt::Key_Return) {
                    EXPECT_EQ(QApplication::focusWidget(), list);
                }
            }
            EXPECT_TRUE(w->isVisible()) << "Return on a name that needs a password ended the sheet";
            list->SetListIndex(1);
            Named<CPPushButton>(w, "btnBegin")->Push();
            return true;
        });
    }
}

} // namespace

namespace {

// A password typed with a screen reader on reaches no reader in clear, in any sign-in sheet that
// asks for one: the text changes the bridge is handed as it is typed, erased and cleared with the
// sheet, the field's value and text (in the program and over the bus) carry none of its
// characters, and the field still reads as a password field.
TEST_F(SignInReadingTest, APasswordReachesNoScreenReaderInClear)
{
    const QString typed = QStringLiteral("pw1");
    const auto holdsTyped = [&](const QString& text) {
        return std::any_of(typed.begin(), typed.end(), [&](QChar c) { return text.contains(c); });
    };
    // The texts a reader can ask the field for.
    const auto readField = [](QLineEdit* field) {
        QStringList read;
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(field);
        EXPECT_EQ(reader->role(), QAccessible::EditableText);
        EXPECT_TRUE(reader->state().passwordEdit) << "read as a password field";
        for (const QAccessible::Text kind :
            { QAccessible::Value, QAccessible::Description, QAccessible::Help })
            read.append(reader->text(kind));
        if (QAccessibleTextInterface* text = reader->textInterface()) {
            const int count = text->characterCount();
            read.append(text->text(0, count));
            for (int offset = 0; offset <= count; ++offset) {
                for (const QAccessible::TextBoundaryType boundary : { QAccessible::CharBoundary,
                         QAccessible::WordBoundary, QAccessible::LineBoundary, QAccessible::NoBoundary }) {
                    int start = 0;
                    int end = 0;
                    read.append(text->textAtOffset(offset, boundary, &start, &end));
                    read.append(text->textBeforeOffset(offset, boundary, &start, &end));
                    read.append(text->textAfterOffset(offset, boundary, &start, &end));
                }
            }
        }
        if (QAccessibleValueInterface* value = reader->valueInterface())
            read.append(value->currentValue().toString());
        return read;
    };
    // Types the password into the sheet's field, reads it in the program and over the bus, erases
    // a character and answers the sheet, which clears the field.
    QStringList read;
    const auto typeAndAnswer = [&](QWidget* w, const QString& name, const std::function<void()>& answer) {
        EXPECT_TRUE(WaitFor([&] { return QApplication::activeWindow() == w; }));
        auto* field = Named<CPEditFieldBig>(w, "fldPassword");
        EXPECT_TRUE(field->isVisible());
        field->setFocus();
        QTest::keyClicks(field, typed);
        EXPECT_EQ(field->text(), typed);
        read += readField(field);
        const QList<BusObject> bus = ReadSheet(w, name);
        const auto onBus = std::find_if(bus.begin(), bus.end(),
            [](const BusObject& object) { return object.role == QLatin1String("password text"); });
        EXPECT_NE(onBus, bus.end()) << AccessibilityBus::Lines(bus).join(QLatin1Char('\n')).toStdString();
        if (onBus != bus.end()) {
            EXPECT_EQ(onBus->name, QStringLiteral("Password"));
            read.append(onBus->value);
        }
        QTest::keyClick(field, Qt::Key_Backspace);
        read += readField(field);
        answer();
    };
    struct Case
    {
        const char* name;
        std::function<void(SignInRoad::Road&)> server;
        SignInRoad::SheetDriver::Step sheet;
    };
    const Case cases[] = {
        { "directory-list-password",
            [](SignInRoad::Road& road) {
                road.server.Mode = 4;
                road.server.LDAPSettings = QStringLiteral("0,1");
                road.server.DirectoryList = QStringLiteral("Ann Lee;uid=alee,Bo Tran;uid=bo");
            },
            [&] {
                winRequestNameLDAPList* w = FrontWindow<winRequestNameLDAPList>();
                if (w == nullptr || !w->isVisible())
                    return false;
                Named<CPListbox>(w, "lstStudents")->SetListIndex(1);
                typeAndAnswer(w, QStringLiteral("directory-list-password"),
                    [w] { Named<CPPushButton>(w, "btnOK")->Push(); });
                return true;
            } },
        { "directory-prompt-password",
            [](SignInRoad::Road& road) {
                road.server.Mode = 4;
                road.server.LDAPSettings = QStringLiteral("1,1");
            },
            [&] {
                winRequestNameLDAPPrompt* w = FrontWindow<winRequestNameLDAPPrompt>();
                if (w == nullptr || !w->isVisible())
                    return false;
                Named<CPEditFieldBig>(w, "fldUsername")->setText(QStringLiteral("alee"));
                typeAndAnswer(w, QStringLiteral("directory-prompt-password"),
                    [w] { Named<CPPushButton>(w, "btnOK")->Push(); });
                return true;
            } },
        { "class-list-password",
            [](SignInRoad::Road& road) {
                road.server.Mode = 2;
                road.server.ClassList = QStringLiteral("Ann;1,Bo;0,Cy;1");
            },
            [&] {
                winRequestNameList* w = FrontWindow<winRequestNameList>();
                if (w == nullptr || !w->isVisible())
                    return false;
                Named<CPListbox>(w, "lstName")->SetListIndex(0);
                typeAndAnswer(w, QStringLiteral("class-list-password"),
                    [w] { Named<CPPushButton>(w, "btnBegin")->Push(); });
                return true;
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        read.clear();
        AccessibilityEvents::Recording recording;
        {
            SignInRoad::Road road;
            c.server(road);
            PassTheSheet(road, c.sheet);
            if (HasFatalFailure())
                return;
        }
        FlushDeletes();
        EXPECT_FALSE(read.isEmpty()) << "the field was read";
        for (const QString& text : read)
            EXPECT_FALSE(holdsTyped(text)) << "the field reads '" << text.toStdString() << "'";
        // What the field told (the road's other windows, the progress bar's numbers among them,
        // hold no password).
        bool told = false;
        for (const AccessibilityEvents::Told& event : recording.Events()) {
            if (!event.objectName.endsWith(QLatin1String("'fldPassword'")))
                continue;
            for (const QString& text : event.texts) {
                EXPECT_FALSE(holdsTyped(text)) << event.Line().toStdString();
                told = true;
            }
        }
        EXPECT_TRUE(told) << "nothing was told of the typing: " << recording.Transcript().toStdString();
    }
}

} // namespace

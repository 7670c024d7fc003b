#include "support/QtPrinters.h"
#include "ui/CPEditFieldBig.h"
#include "util/General.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

// Opens the field's protected handlers and records to the test.
class ProbeField : public CPEditFieldBig
{
public:
    using SelectAllField::Event_SelChange;
    using SelectAllField::LastClickNum;
    using SelectAllField::LastClickTime;
    using SelectAllField::LastLen;
    using SelectAllField::LastStart;
};

class SelectAllFieldTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        field.setText(QStringLiteral("The capital of France"));
        field.resize(200, 22);
        field.SetClock([this] { return now; });
        QObject::connect(&field, &SelectAllField::MouseDown, &field, [this](int32_t, int32_t, bool& handled) {
            ++ownerClicks;
            handled = ownerTakesClicks;
        });
        field.show();
        field.setFocus();
    }

    // One click at the given tick: a press (Qt's double-click event when asked) and a release.
    void ClickAt(int32_t tick, bool asDoubleClick = false, double x = 40)
    {
        now = tick;
        const QPointF at(x, 10);
        QMouseEvent press(asDoubleClick ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress, at,
            field.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&field, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, field.mapToGlobal(at), Qt::LeftButton,
            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&field, &release);
    }

    bool AllSelected() const { return field.selectedText() == field.text(); }

    ProbeField field;
    int32_t now = 0;
    int ownerClicks = 0;
    bool ownerTakesClicks = false;
    const int32_t interval = General::GetDoubleClickTime();
};

TEST_F(SelectAllFieldTest, TheThirdQuickClickSelectsAllAndReachesNoOne)
{
    ASSERT_GT(interval, 2);
    // Each click within the interval of the one before, the third more than one interval after
    // the first.
    ClickAt(1000);
    ClickAt(1000 + interval - 1, true);
    EXPECT_FALSE(AllSelected());
    ClickAt(1000 + 2 * interval - 2);
    EXPECT_TRUE(AllSelected());
    EXPECT_EQ(ownerClicks, 2);
    EXPECT_EQ(field.LastClickNum, 0);
    EXPECT_EQ(field.LastClickTime, 0);

    // The next quick click starts a new sequence and reaches the owner; the sixth selects all.
    field.deselect();
    ClickAt(1000 + 2 * interval);
    EXPECT_EQ(ownerClicks, 3);
    EXPECT_EQ(field.LastClickNum, 1);
    ClickAt(1000 + 2 * interval + 1, true);
    field.deselect();
    ClickAt(1000 + 2 * interval + 2);
    EXPECT_TRUE(AllSelected());
    EXPECT_EQ(ownerClicks, 4);
}

TEST_F(SelectAllFieldTest, APauseOfAWholeIntervalStartsAgain)
{
    ClickAt(500);
    ClickAt(501, true);
    // Exactly the interval later: a first click again. (Away from the double click, where Qt's
    // own triple click, timed by the real clock, would select all.)
    ClickAt(501 + interval, false, 150);
    EXPECT_FALSE(AllSelected());
    EXPECT_EQ(field.LastClickNum, 1);
    EXPECT_EQ(ownerClicks, 3);
    ClickAt(502 + interval, true);
    ClickAt(503 + interval);
    EXPECT_TRUE(AllSelected());
    EXPECT_EQ(ownerClicks, 4);
}

TEST_F(SelectAllFieldTest, AnOwnerThatTakesAClickKeepsItFromTheFramework)
{
    field.setCursorPosition(0);
    ownerTakesClicks = true;
    ClickAt(100);
    EXPECT_EQ(field.cursorPosition(), 0); // the framework did not place the caret
    ownerTakesClicks = false;
    ClickAt(100 + 5 * interval);
    EXPECT_NE(field.cursorPosition(), 0);
}

// What the owner's KeyDown saw, and whether the key reached the text.
struct KeyOutcome
{
    QStringList seen;
    QString text;
};

KeyOutcome typeKey(bool blockReturns, bool ownerHandles, int key, const QString& text)
{
    CPEditFieldBig field;
    field.BlockReturns = blockReturns;
    KeyOutcome outcome;
    QObject::connect(&field, &SelectAllField::KeyDown, &field, [&](const QString& k, bool& handled) {
        outcome.seen.append(k);
        handled = ownerHandles;
    });
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&field, &press);
    outcome.text = field.text();
    return outcome;
}

TEST_F(SelectAllFieldTest, BlockReturnsSwallowsReturnAndLineFeedOnly)
{
    const QString cr(QChar(13));
    const QString lf(QChar(10));
    const QString enter(QChar(3));
    EXPECT_EQ(typeKey(true, false, Qt::Key_Return, QStringLiteral("\r")).seen, QStringList());
    EXPECT_EQ(typeKey(true, false, Qt::Key_unknown, lf).seen, QStringList());
    EXPECT_EQ(typeKey(true, false, Qt::Key_Enter, QStringLiteral("\r")).seen, QStringList { enter });
    EXPECT_EQ(typeKey(true, false, Qt::Key_A, QStringLiteral("a")).seen, QStringList { QStringLiteral("a") });
    EXPECT_EQ(typeKey(false, false, Qt::Key_Return, QStringLiteral("\r")).seen, QStringList { cr });
    EXPECT_EQ(typeKey(false, false, Qt::Key_unknown, lf).seen, QStringList { lf });

    // The owner's answer decides whether the framework still types the key.
    EXPECT_EQ(typeKey(false, false, Qt::Key_A, QStringLiteral("a")).text, QStringLiteral("a"));
    EXPECT_EQ(typeKey(false, true, Qt::Key_A, QStringLiteral("a")).text, QString());
    // A modifier alone is no key.
    EXPECT_EQ(typeKey(false, false, Qt::Key_Shift, QString()).seen, QStringList());
}

TEST_F(SelectAllFieldTest, SmartSelChangePassesOnlyRealChangesOfTheSelection)
{
    int selChanges = 0;
    int textChanges = 0;
    QObject::connect(&field, &SelectAllField::SelChange, &field, [&] { ++selChanges; });
    QObject::connect(&field, &SelectAllField::TextChange, &field, [&] { ++textChanges; });

    // Off: every notification is passed on and nothing is recorded.
    field.Event_SelChange();
    field.Event_SelChange();
    EXPECT_EQ(selChanges, 2);
    EXPECT_EQ(field.LastLen, 0);
    EXPECT_EQ(field.LastStart, 0);

    field.SmartSelChange = true;
    selChanges = 0;
    field.setText(QStringLiteral("hello")); // also when the program sets the text
    EXPECT_EQ(textChanges, 1);
    EXPECT_EQ(field.LastStart, 5);
    EXPECT_EQ(field.LastLen, 0);
    field.Event_SelChange(); // the selection recorded at the text change
    EXPECT_EQ(selChanges, 0);

    field.setSelection(1, 2);
    EXPECT_EQ(selChanges, 1);
    EXPECT_EQ(field.LastStart, 1);
    EXPECT_EQ(field.LastLen, 2);
    field.setSelection(1, 3); // only the length changes
    EXPECT_EQ(selChanges, 2);
    EXPECT_EQ(field.LastLen, 3);
    field.Event_SelChange();
    EXPECT_EQ(selChanges, 2);
}

TEST_F(SelectAllFieldTest, FocusAndSelectionAsTheFrameworkGivesThem)
{
    CPEditFieldBig other;
    int got = 0;
    int lost = 0;
    QObject::connect(&other, &SelectAllField::GotFocus, &other, [&] { ++got; });
    QObject::connect(&other, &SelectAllField::LostFocus, &other, [&] { ++lost; });
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(&other, &in);
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(&other, &out);
    EXPECT_EQ(got, 1);
    EXPECT_EQ(lost, 1);

    field.setCursorPosition(3);
    EXPECT_EQ(field.SelStart(), 3);
    EXPECT_EQ(field.SelLength(), 0);
    field.setSelection(8, -4);
    EXPECT_EQ(field.SelStart(), 4);
    EXPECT_EQ(field.SelLength(), 4);
}

} // namespace

/*
 * Exercises the program's control classes on real Qt widgets: the font a control has when it
 * opens, the single Open signal, text settings, the translation of keys to texts, and the
 * behaviour of push buttons and labels. Opening ties much of it together: OpenControls or a first
 * show applies the font rule and then emits Open, so a handler sees the finished font and may
 * still change it. The rule depends on the global General::IsMacOSX, which the fixture saves and
 * restores around each test. Tests that send keys first wait for an active window, and the mouse
 * tests for labels deliver events straight to the widget.
 */
#include "support/DesktopFonts.h"
#include "support/QtPrinters.h"
#include "ui/CPCheckBoxBig.h"
#include "ui/CPEditFieldBig.h"
#include "ui/CPPopupMenuSmall.h"
#include "ui/CPPushButton.h"
#include "ui/CPRadioButtonBig.h"
#include "ui/CPStaticText.h"
#include "ui/ControlText.h"
#include "ui/KeyText.h"
#include "util/General.h"

#include <QApplication>
#include <QFontInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Each test decides which system the program believes it runs on, and leaves it as it was.
class ControlFamilyTest : public ::testing::Test
{
protected:
    // The flag is global to the process, so a value left behind would change which font rule the
    // following tests see. GoogleTest runs TearDown also when a failed ASSERT leaves the test body
    // early, so the restore does not depend on the test passing.
    void SetUp() override { wasMacOSX = General::IsMacOSX; }
    void TearDown() override { General::IsMacOSX = wasMacOSX; }

    // The size is in points, and the first test needs it to differ from the application font's
    // size: it tells the two apart by comparing point sizes.
    static QFont LayoutFont()
    {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSizeF(13);
        return font;
    }

    bool wasMacOSX = false;
};

// One control of the family, made with the window's layout font, opened, and what its Open
// handler saw.
struct OpenedControl
{
    // The control has no parent, so this pointer is its sole owner and deletes it with the struct.
    std::unique_ptr<QWidget> widget;
    int opens = 0;
    // A copy taken inside the handler. Reading the font after OpenControl returned would not show
    // whether the rule ran before or after the owner's handler.
    QFont fontAtOpen;
};

using ControlMaker = std::function<OpenedControl()>;

// Returns a function that makes and opens a fresh control at each call, so one table entry can be
// run under both values of General::IsMacOSX. The font is captured by value, which keeps the maker
// independent of the lifetime of the reference passed in.
template <typename Control> ControlMaker makerOf(const QFont& layoutFont)
{
    return [layoutFont] {
        OpenedControl made;
        auto* control = new Control;
        made.widget.reset(control);
        // The layout font has to be in place before OpenControl, because the rule either starts
        // from it (the big classes keep its family) or leaves it alone on Mac OS X.
        control->setFont(layoutFont);
        QObject::connect(control, &Control::Open, control, [&made, control] {
            ++made.opens;
            made.fontAtOpen = control->font();
        });
        control->OpenControl();
        return made;
    };
}

// Runs each class twice. With the flag false, the two small classes open in Geneva at 10 pixels,
// while the other five keep the layout's family and take the application font's point size. With
// the flag true, the layout font comes through unchanged.
TEST_F(ControlFamilyTest, BeforeMacOSXEachClassTakesItsFontRuleBeforeItsOwnerOpens)
{
    const QFont layout = LayoutFont();
    const double systemSize = QApplication::font().pointSizeF();
    // With an application font of 13 points, a control that ignored the rule would look the same
    // as one that followed it, so the test stops here instead of passing without proof.
    ASSERT_NE(systemSize, 13);
    const struct
    {
        const char* name;
        ControlMaker make;
        bool small;
    } classes[] = {
        { "CPCheckBoxBig", makerOf<CPCheckBoxBig>(layout), false },
        { "CPEditFieldBig", makerOf<CPEditFieldBig>(layout), false },
        { "CPPopupMenuSmall", makerOf<CPPopupMenuSmall>(layout), true },
        { "CPPushButton", makerOf<CPPushButton>(layout), false },
        { "CPRadioButtonBig", makerOf<CPRadioButtonBig>(layout), false },
        { "CPStaticTextBig", makerOf<CPStaticTextBig>(layout), false },
        { "CPStaticTextSmall", makerOf<CPStaticTextSmall>(layout), true },
    };
    for (const auto& c : classes) {
        SCOPED_TRACE(c.name);
        // Set before make() is called, because the control is both constructed and opened inside
        // it.
        General::IsMacOSX = false;
        const OpenedControl older = c.make();
        EXPECT_EQ(older.opens, 1);
        if (c.small) {
            EXPECT_EQ(older.fontAtOpen.family(), QStringLiteral("Geneva"));
            // QFont reports a pixel size of -1 when its size was given in points, so this also
            // proves that the rule sets the small size in pixels.
            EXPECT_EQ(older.fontAtOpen.pixelSize(), 10);
        } else {
            EXPECT_EQ(older.fontAtOpen.family(), QStringLiteral("DejaVu Sans"));
            // Family and size come from different places: DejaVu Sans from the layout font, the
            // size from the application font instead of the layout's 13 points.
            EXPECT_EQ(older.fontAtOpen.pointSizeF(), systemSize);
        }

        // On Mac OS X the control keeps the font of its window's layout.
        General::IsMacOSX = true;
        const OpenedControl current = c.make();
        EXPECT_EQ(current.opens, 1);
        // Compares the whole font and not just family and size, so any other attribute changed on
        // opening would show up too.
        EXPECT_EQ(current.fontAtOpen, layout);
    }
}

// Follows the two ways a control gets opened: by OpenControls on its window, or by its first show
// when nobody called that. Whichever comes first emits Open, and later calls or shows add nothing.
TEST_F(ControlFamilyTest, AControlOpensOnceAndAnOwnersFontWins)
{
    General::IsMacOSX = false;
    QWidget window;
    auto* label = new CPStaticTextSmall(&window);
    auto* button = new CPPushButton(QStringLiteral("OK"), &window);
    QStringList order;
    QObject::connect(label, &CPStaticTextSmall::Open, label, [&] {
        order.append(QStringLiteral("label"));
        ControlText::SetTextSize(label, 12); // the owner's handler runs after the rule
    });
    QObject::connect(button, &CPPushButton::Open, button, [&] { order.append(QStringLiteral("button")); });
    EXPECT_FALSE(label->IsOpen());

    OpenControls(&window);
    EXPECT_EQ(order, (QStringList { QStringLiteral("label"), QStringLiteral("button") })); // creation order
    EXPECT_EQ(label->font().family(), QStringLiteral("Geneva"));
    // The handler's 12 replaces the rule's 10 while the rule's family, Geneva, stays. If the rule
    // ran after the handler, the size would be back at 10.
    EXPECT_EQ(ControlText::TextSize(label), 12);
    window.show();
    // Three more chances to open follow the first: the show, this second pass over the window and
    // the direct call on the label. The order list must stay at its two entries.
    OpenControls(&window);
    label->OpenControl();
    EXPECT_EQ(order.size(), 2);

    // A control that no window opened opens when it is first shown.
    QWidget other;
    auto* late = new CPStaticTextBig(&other);
    int lateOpens = 0;
    QObject::connect(late, &CPStaticTextBig::Open, late, [&] { ++lateOpens; });
    other.show();
    EXPECT_TRUE(late->IsOpen());
    // Hiding and showing again sends the control a second show event, which must not count as
    // another opening.
    other.hide();
    other.show();
    EXPECT_EQ(lateOpens, 1);
}

// Works on a label that is neither shown nor opened, so the values read back are those just set,
// with no font rule in between.
TEST_F(ControlFamilyTest, TextSettingsApplyToAnyControl)
{
    CPStaticTextBig label;
    ControlText::SetTextFont(&label, QStringLiteral("DejaVu Serif"));
    ControlText::SetTextSize(&label, 15);
    ControlText::SetUnderline(&label, true);
    ControlText::SetTextColor(&label, QColor(0, 0, 255));
    EXPECT_EQ(ControlText::TextFont(&label), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(ControlText::TextSize(&label), 15);
    EXPECT_TRUE(ControlText::Underline(&label));
    EXPECT_EQ(ControlText::TextColor(&label), QColor(0, 0, 255));
    EXPECT_EQ(label.font().pixelSize(), 15); // a point of the layout is a pixel
    // A size of 0 selects the application font's size. The font then carries a point size again,
    // so TextSize has to report the pixel size that QFontInfo resolves for it, and not 0 or -1.
    ControlText::SetTextSize(&label, 0);
    EXPECT_EQ(label.font().pointSizeF(), QApplication::font().pointSizeF());
    EXPECT_EQ(ControlText::TextSize(&label), QFontInfo(QApplication::font()).pixelSize());
}

// Returning the temporary directly builds the event in place in the caller's array element, so no
// QKeyEvent has to be copied.
QKeyEvent keyPress(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = QString())
{
    return QKeyEvent(QEvent::KeyPress, key, modifiers, text);
}

// The text carried by the event is not enough to decide the result. Return and keypad Enter both
// carry "\r" but must give characters 13 and 3, and Ctrl+C carries character 3, which would read
// as Enter, so it must give "c" from the key. Navigation keys have no text at all and get control
// characters, such as 28 to 31 for left, right, up and down. A key without any equivalent, F5,
// gives an empty string.
TEST_F(ControlFamilyTest, KeysComeAsTheTextsTheProgramExpects)
{
    const struct
    {
        QKeyEvent event;
        QString text;
    } keys[] = {
        { keyPress(Qt::Key_A, Qt::NoModifier, QStringLiteral("a")), QStringLiteral("a") },
        { keyPress(Qt::Key_A, Qt::ShiftModifier, QStringLiteral("A")), QStringLiteral("A") },
        { keyPress(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")), QString(QChar(13)) },
        { keyPress(Qt::Key_Enter, Qt::KeypadModifier, QStringLiteral("\r")), QString(QChar(3)) },
        { keyPress(Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t")), QString(QChar(9)) },
        { keyPress(Qt::Key_Backspace), QString(QChar(8)) },
        { keyPress(Qt::Key_Delete), QString(QChar(127)) },
        { keyPress(Qt::Key_Escape), QString(QChar(27)) },
        { keyPress(Qt::Key_Left), QString(QChar(28)) },
        { keyPress(Qt::Key_Right), QString(QChar(29)) },
        { keyPress(Qt::Key_Up), QString(QChar(30)) },
        { keyPress(Qt::Key_Down), QString(QChar(31)) },
        { keyPress(Qt::Key_Home), QString(QChar(1)) },
        { keyPress(Qt::Key_End), QString(QChar(4)) },
        { keyPress(Qt::Key_PageUp), QString(QChar(11)) },
        { keyPress(Qt::Key_PageDown), QString(QChar(12)) },
        { keyPress(Qt::Key_C, Qt::ControlModifier, QString(QChar(3))), QStringLiteral("c") },
        { keyPress(Qt::Key_7, Qt::ControlModifier), QStringLiteral("7") },
        { keyPress(Qt::Key_Eacute, Qt::NoModifier, QString(QChar(0x00E9))), QString(QChar(0x00E9)) },
        { keyPress(Qt::Key_F5), QString() },
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.event.key());
        EXPECT_EQ(KeyText(&k.event), k.text);
    }
    // An empty text has code 0, so a key such as F5 can be passed on to KeyCode without a check
    // for emptiness first.
    EXPECT_EQ(KeyCode(QString()), 0);
    EXPECT_EQ(KeyCode(QStringLiteral("\n")), 10);
}

// The edit field keeps the focus throughout, so Return, Enter and Escape are typed there and must
// find their way to the window's default and cancel buttons.
TEST_F(ControlFamilyTest, PushButtonActsOnClickPushAndItsWindowsKeys)
{
    QWidget window;
    window.resize(300, 100);
    auto* field = new CPEditFieldBig(&window);
    auto* connect = new CPPushButton(QStringLiteral("&Connect"), &window);
    auto* cancel = new CPPushButton(QStringLiteral("Cancel"), &window);
    connect->move(0, 40);
    cancel->move(120, 40);
    connect->SetDefaultButton(true);
    cancel->SetCancelButton(true);
    EXPECT_TRUE(connect->isDefault());
    QSignalSpy connects(connect, &CPPushButton::Action);
    QSignalSpy cancels(cancel, &CPPushButton::Action);
    window.show();
    window.activateWindow();
    // Focus and key delivery depend on the window being active, so without it the counts below
    // would mean nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setFocus();

    connect->Push();
    EXPECT_EQ(connects.count(), 1);
    QTest::mouseClick(connect, Qt::LeftButton);
    EXPECT_EQ(connects.count(), 2);
    QTest::keyClick(field, Qt::Key_Return);
    QTest::keyClick(field, Qt::Key_Enter);
    // The running total is Push 1, mouse click 2, Return 3 and keypad Enter 4.
    EXPECT_EQ(connects.count(), 4);
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(cancels.count(), 1);

    // Two separate reasons for Return to do nothing: first the default button is disabled, then it
    // is enabled again but no longer the default. The total stays at 4 in both cases.
    connect->setEnabled(false);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(connects.count(), 4);
    connect->setEnabled(true);
    connect->SetDefaultButton(false);
    EXPECT_FALSE(connect->IsDefaultButton());
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(connects.count(), 4);
}

// Windows give push buttons the design's 20 pixels, which a desktop's 12-point font outgrows: the
// caption's line would be cut at its top and bottom. A button grows downward to hold its line in
// whatever font it is given, and keeps the design's height where that is enough.
TEST_F(ControlFamilyTest, PushButtonIsNeverLowerThanItsCaptionsLine)
{
    // With the flag true, opening leaves the font alone. Otherwise the font rule would replace the
    // desktop font under test when the window is shown.
    General::IsMacOSX = true;
    for (const DesktopFont& desktop : DesktopFonts()) {
        SCOPED_TRACE(desktop.label);
        for (bool isDefault : { false, true }) {
            SCOPED_TRACE(isDefault ? "default button" : "plain button");
            QWidget window;
            auto* button = new CPPushButton(QStringLiteral("Stop Taking Quiz"), &window);
            button->setFont(desktop.font);
            button->SetDefaultButton(isDefault);
            button->setGeometry(20, 460, 136, 20);
            window.show();
            // The extra height goes to the bottom edge, so the top left corner stays where the
            // layout put it.
            EXPECT_EQ(button->pos(), QPoint(20, 460));
            // Rebuilds the description the style needs to lay out this button. initFrom fills in
            // just the general widget state, so the caption and the default flag are added by
            // hand; a style may reserve different margins for a default button.
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            if (isDefault)
                option.features |= QStyleOptionButton::DefaultButton;
            const QRect contents
                = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
            // TextShowMnemonic measures the caption as it is drawn, with an ampersand treated as a
            // marker and not as a character.
            const QRect caption = button->fontMetrics().boundingRect(
                contents, Qt::AlignCenter | Qt::TextShowMnemonic, button->text());
            EXPECT_TRUE(contents.contains(caption))
                << "needs " << caption.height() << ", has " << contents.height();
            // At 13 pixels the line fits the design's 20, so the button must not grow without
            // need.
            if (desktop.font.pixelSize() == 13) {
                EXPECT_EQ(button->height(), 20);
            }
            // A later font keeps the rule.
            QFont bigger = desktop.font;
            // The font changes while the button is visible and no new geometry is set, so the
            // button has to adjust its height in response to the font change itself.
            bigger.setPixelSize(30);
            button->setFont(bigger);
            EXPECT_GE(button->height(), button->fontMetrics().height());
        }
    }
}

// A label takes its accelerator just while something is connected to AcceleratorKey. It does so by
// becoming its own buddy, since QLabel treats an ampersand as a mnemonic only when it has a buddy.
TEST_F(ControlFamilyTest, LabelsShowTheirTextPlainAndMarkAnAcceleratorOnlyWhenItIsHandled)
{
    QWidget window;
    window.resize(300, 100);
    auto* quizName = new CPStaticTextBig(&window);
    // Holds both an ampersand and markup. As plain text without a buddy, both are shown literally:
    // "Q&A" keeps its ampersand and the tags are not read as bold.
    quizName->setText(QStringLiteral("Q&A <b>review</b>"));
    EXPECT_EQ(quizName->textFormat(), Qt::PlainText);
    EXPECT_EQ(quizName->buddy(), nullptr);

    auto* password = new CPStaticTextBig(&window);
    password->setText(QStringLiteral("&Password:"));
    password->move(0, 30);
    int accelerators = 0;
    const auto connection
        = QObject::connect(password, &StaticText::AcceleratorKey, password, [&] { ++accelerators; });
    // The text was set before the handler was connected, so connecting alone must be enough to
    // make the label its own buddy.
    EXPECT_EQ(password->buddy(), password);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(accelerators, 1);
    // A new text brings a new letter.
    password->setText(QStringLiteral("Pass&word:"));
    // Alt+P belongs to the old text and must no longer count; Alt+W brings the count from 1 to 2.
    // Had the old letter survived, the count would be 3.
    QTest::keyClick(&window, Qt::Key_P, Qt::AltModifier);
    QTest::keyClick(&window, Qt::Key_W, Qt::AltModifier);
    EXPECT_EQ(accelerators, 2);

    QObject::disconnect(connection);
    // Pending events run before the check, which leaves room for the label to drop its buddy later
    // than the disconnect itself.
    QCoreApplication::processEvents();
    EXPECT_EQ(password->buddy(), nullptr);
    QTest::keyClick(&window, Qt::Key_W, Qt::AltModifier);
    EXPECT_EQ(accelerators, 2);
}

// The owner decides at the press whether it wants the rest of the gesture, through the bool
// reference of MouseDown. Drag and release follow only a press that was kept.
TEST_F(ControlFamilyTest, LabelsPassTheMouseWithLabelCoordinates)
{
    QWidget window;
    window.resize(300, 100);
    auto* label = new CPStaticTextSmall(&window);
    label->setGeometry(50, 20, 100, 20);
    label->setText(QStringLiteral("What is this?"));
    // Read by the MouseDown handler at each press, so changing it between two gestures changes the
    // owner's answer.
    bool keep = true;
    QStringList seen;
    QObject::connect(label, &StaticText::MouseDown, label, [&](int32_t x, int32_t y, bool& keepMouse) {
        seen.append(QStringLiteral("down %1,%2").arg(x).arg(y));
        keepMouse = keep;
    });
    QObject::connect(label, &StaticText::MouseDrag, label,
        [&](int32_t x, int32_t y) { seen.append(QStringLiteral("drag %1,%2").arg(x).arg(y)); });
    QObject::connect(label, &StaticText::MouseUp, label,
        [&](int32_t x, int32_t y) { seen.append(QStringLiteral("up %1,%2").arg(x).arg(y)); });
    QObject::connect(label, &StaticText::MouseEnter, label, [&] { seen.append(QStringLiteral("enter")); });
    QObject::connect(label, &StaticText::MouseExit, label, [&] { seen.append(QStringLiteral("exit")); });
    window.show();

    // Sends straight to the label, past Qt's search for the widget under the pointer. Points
    // outside the label therefore still arrive, as they do while a pressed widget holds the mouse.
    auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, label->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(label, &event);
    };
    send(QEvent::MouseButtonPress, { 5, 6 }, Qt::LeftButton);
    // The label is 100 by 20, so 120,-4 lies outside it. Positions must be passed on relative to
    // the label's corner and not clamped to its edges.
    send(QEvent::MouseMove, { 120, -4 }, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, { 121, -5 }, Qt::NoButton);
    EXPECT_EQ(seen,
        (QStringList {
            QStringLiteral("down 5,6"), QStringLiteral("drag 120,-4"), QStringLiteral("up 121,-5") }));

    // A press the owner does not keep brings no drag and no release.
    seen.clear();
    keep = false;
    send(QEvent::MouseButtonPress, { 5, 6 }, Qt::LeftButton);
    send(QEvent::MouseMove, { 7, 6 }, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, { 7, 6 }, Qt::NoButton);
    EXPECT_EQ(seen, QStringList { QStringLiteral("down 5,6") });

    seen.clear();
    // The label's corner is at 50,20 in the window, so its local point 1,1 is 51,21 there.
    QEnterEvent enter(QPointF(1, 1), QPointF(51, 21), label->mapToGlobal(QPointF(1, 1)));
    QApplication::sendEvent(label, &enter);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(label, &leave);
    EXPECT_EQ(seen, (QStringList { QStringLiteral("enter"), QStringLiteral("exit") }));
}

} // namespace

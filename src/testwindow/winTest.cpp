#include "testwindow/winTest.h"

#include "testwindow/QuizInfoBlock.h"
#include "testwindow/TestMenuBar.h"
#include "testwindow/TestPageAccessibility.h"
#include "testwindow/TestPageLoader.h"
#include "ui/CPListboxSmall.h"
#include "ui/CPPushButton.h"
#include "ui/CPStaticText.h"
#include "ui/Canvas.h"
#include "ui/ControlText.h"
#include "ui/Kiosk.h"
#include "ui/PagePalette.h"
#include "ui/ShadowFrame.h"
#include "util/LangConstants.h"
#include "util/gui/GeneralWindows.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

namespace {

CPPushButton* pageButton(QWidget* page, const char* name, const QString& caption, int left, int width)
{
    auto* button = new CPPushButton(caption, page);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(left, 460, width, 20);
    // A desktop's larger font: the button widens to the right to its ideal width, so that its
    // caption keeps the room the design gives one beside it instead of filling it to the frame.
    button->resize(std::max(width, General::IdealWidth(button, QString())), button->height());
    button->setAutoDefault(false);
    button->hide();
    return button;
}

} // namespace

winTest::winTest(QWidget* parent)
    : winTest(parent, true)
{ }

winTest::winTest(QWidget* parent, bool showNow)
    : FrameworkWindow(DocumentWindow, MainScreenPlacement, parent)
{
    setObjectName(QStringLiteral("winTest"));
    // Before the page is made, so that a screen reader meets every question on it.
    TestPageAccessibility::Install();
    // The window holds up to hundreds of panels: they go with it once it has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    CreateControls();
    AddMenuHandlers();
    OpenControls(this);
    connect(qApp, &QApplication::focusChanged, this, &winTest::FocusChanged);
    if (showNow)
        ShowAsNew();
    else
        LeaveWindowList();
}

winTest* winTest::MakeAhead()
{
    return new winTest(nullptr, false);
}

void winTest::ShowMadeAhead()
{
    ShowAsNew();
}

void winTest::ShowAsNew()
{
    show();
    // The page holds the keyboard until the student moves to a control: the window activated
    // while the page is built gives the focus to no control of its own choosing.
    setFocus(Qt::OtherFocusReason);
}

winTest::~winTest()
{
    // The panels' controls give the focus up as they go, after this part of the window.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    // The loader's work refers to the window's panels: it goes first, with its loading window.
    StopLoading();
    myLoader.reset();
    myWordBankLoader.reset();
    // A window destroyed without being closed does not leave the desktop locked down.
    if (myLockedDown) {
        myLockedDown = false;
        try {
            Kiosk::ExitKioskMode();
        } catch (...) { }
    }
}

// ---- Construction --------------------------------------------------------------------------------

void winTest::Layout()
{
    setWindowTitle(LangConstants::kGeneral_Brelvox());
    // A title bar without close, minimise or zoom buttons.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    myMenuBar = TestMenuBar::Get()->AttachTo(this);
    myContent = new QWidget(this);
    myContent->setObjectName(QStringLiteral("ContentArea"));
    // The page is white paper in every desktop palette, and everything on it is painted for that
    // paper; the menu bar above it, the menus and the dialogs keep the desktop's colours.
    myContent->setAutoFillBackground(true);
    PagePalette::Apply(myContent);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    SetContentHeight(kContentHeight);
}

void winTest::CreateControls()
{
    _CreateControls0();
}

void winTest::_CreateControls0()
{
    myCanvas1 = new Canvas(myContent);
    myCanvas1->setObjectName(QStringLiteral("Canvas1"));
    myCanvas1->setGeometry(0, 0, 640, 500);
    myCanvas1->setFocusPolicy(Qt::NoFocus);

    myQuizInfoBlock1 = new QuizInfoBlock(myCanvas1);
    myQuizInfoBlock1->setGeometry(0, 0, QuizInfoBlock::kDesignWidth, QuizInfoBlock::kDesignHeight);
    connect(myQuizInfoBlock1, &QuizInfoBlock::TimeExpired, this, &winTest::QuizInfoBlock1_TimeExpired);
    connect(myQuizInfoBlock1, &QuizInfoBlock::DoneButton, this, &winTest::QuizInfoBlock1_DoneButton);

    myBtnDone = pageButton(myCanvas1, "btnDone", LangConstants::kGeneral_Done(), kDoneLeft, 80);
    connect(myBtnDone, &CPPushButton::Action, this, &winTest::btnDone_Action);
    myBtnStop = pageButton(myCanvas1, "btnStop", kTestWindow_Stop(), kStopLeft, 136);
    connect(myBtnStop, &CPPushButton::Action, this, &winTest::btnStop_Action);

    myLblWait = new CPStaticTextBig(myCanvas1);
    myLblWait->setObjectName(QStringLiteral("lblWait"));
    myLblWait->setGeometry(16, 237, 608, 20);
    myLblWait->setTextFormat(Qt::PlainText);
    myLblWait->setText(kTestWindow_Wait());
    ControlText::SetBold(myLblWait, true);
    myLblWait->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    myLblWait->setWordWrap(false);
    myLblWait->setAutoFillBackground(true);
    myLblWait->hide();

    myBtnWaitDone = pageButton(myCanvas1, "btnWaitDone", LangConstants::kGeneral_Done(), 21, 90);
    connect(myBtnWaitDone, &CPPushButton::Action, this, &winTest::btnWaitDone_Action);

    // The shadow's design places: left, right, top, bottom, then the corners.
    myShadowFrame = std::make_unique<ShadowFrame>(myContent,
        ShadowFrame::Places { QRect(-50, 54, 10, 100), QRect(675, 72, 10, 100), QRect(185, -45, 63, 10),
            QRect(251, 512, 63, 13), QRect(-37, -29, 18, 14), QRect(645, -37, 21, 14),
            QRect(-13, 512, 18, 17), QRect(664, 512, 21, 17) });

    myScrollBar1 = new QScrollBar(Qt::Vertical, myContent);
    myScrollBar1->setObjectName(QStringLiteral("ScrollBar1"));
    myScrollBar1->setGeometry(640, 0, 16, 500);
    myScrollBar1->setRange(0, 100);
    myScrollBar1->setValue(0);
    myScrollBar1->setSingleStep(20);
    myScrollBar1->setPageStep(500);
    myScrollBar1->setTracking(true);
    // No tab stop: the page keys and the wheel scroll the page from anywhere in it, also while the
    // scroll bar has the focus.
    myScrollBar1->setFocusPolicy(Qt::NoFocus);
    myScrollBar1->installEventFilter(this);
    connect(myScrollBar1, &QScrollBar::valueChanged, this, &winTest::ScrollBar1_ValueChanged);
    connect(myScrollBar1, &QScrollBar::actionTriggered, this, &winTest::ScrollBar1_Action);

    myScrollBarAcross = new QScrollBar(Qt::Horizontal, myContent);
    myScrollBarAcross->setObjectName(QStringLiteral("ScrollBarAcross"));
    myScrollBarAcross->setFocusPolicy(Qt::NoFocus);
    myScrollBarAcross->setSingleStep(20);
    myScrollBarAcross->hide();
    connect(myScrollBarAcross, &QScrollBar::valueChanged, this, &winTest::ScrollBarAcross_ValueChanged);

    myLoader = std::make_unique<TestPageLoader>();
    myNearViewTimer = new QTimer(this);
    myNearViewTimer->setObjectName(QStringLiteral("timNearView"));
    myNearViewTimer->setSingleShot(true);
    myNearViewTimer->setInterval(0);
    connect(myNearViewTimer, &QTimer::timeout, this, &winTest::MakePanelsNearView);

    myLstWordBank = new CPListboxSmall(myContent);
    myLstWordBank->setObjectName(QStringLiteral("lstWordBank"));
    myLstWordBank->setAccessibleName(kTestWindow_WordBank());
    myLstWordBank->setGeometry(697, 14, 150, 466);
    myLstWordBank->SetColumnCount(1);
    myLstWordBank->SetHasHeading(false);
    myLstWordBank->SetDefaultRowHeight(18);
    ControlText::SetTextSize(myLstWordBank, 11);
    myLstWordBank->setSelectionMode(QAbstractItemView::SingleSelection);
    myLstWordBank->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    myLstWordBank->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    myLstWordBank->setAttribute(Qt::WA_MacShowFocusRect, false);
    myLstWordBank->setEnabled(false);
    myLstWordBank->hide();
    ConnectWordBank();
}

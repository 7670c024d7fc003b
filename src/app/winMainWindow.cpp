/*
 * Runs the start window, where the student picks a quiz found on the local network or types its
 * code or address, and passes the choice to the session routes. UpdateList fills the list from the
 * UDP listener's servers; a selected row is written into the address field, and btnConnect_Action
 * reads only that field. One timer drops servers that have gone, another hides the searching sign.
 * After connecting, the window must close through HandOver, because a close without its flag quits
 * the program. The single menu bar is shared and merely borrowed by the window.
 */
#include "app/winMainWindow.h"

#include "app/ChasingArrows.h"
#include "app/MainMenuBar.h"
#include "app/PellidorApp.h"
#include "app/PellidorGlobal.h"
#include "app/SessionRoutes.h"
#include "app/VendorSettings.h"
#include "app/winAbout.h"
#include "session/UDPListener.h"
#include "ui/CPEditFieldBig.h"
#include "ui/CPListbox.h"
#include "ui/CPPushButton.h"
#include "ui/CPStaticText.h"
#include "ui/ControlAccessibility.h"
#include "ui/EdgeLocks.h"
#include "ui/ReadableColors.h"
#include "ui/StaticText.h"
#include "ui/WindowActivation.h"
#include "util/General.h"
#include "util/LangConstants.h"
#include "util/LocalizedText.h"
#include "util/gui/GeneralWindows.h"

#include <QLocale>
#include <QPointer>
#include <QResizeEvent>

namespace {
// The QPointer turns null by itself when the window is deleted after closing, so no dangling
// pointer is left for the next call.
QPointer<winMainWindow>& sharedWindow()
{
    static QPointer<winMainWindow> window;
    return window;
}

// Keeps the control's own family and style and changes only the size. It is in pixels, like the
// fixed geometry of the controls, so text and boxes keep their proportions whatever the screen's
// point size.
QFont mainWindowFont(const QWidget* control, int pixels)
{
    QFont font = control->font();
    font.setPixelSize(pixels);
    return font;
}

// The region whose Connect caption needs a wider button (Russia, region 49 of the Mac OS
// numbering): the territory of the program's locale.
bool inWideConnectRegion()
{
    return QLocale().territory() == QLocale::Russia;
}
} // namespace

// ---- Shared accessor ------------------------------------------------------------------------

winMainWindow* winMainWindow::Shared()
{
    if (winMainWindow* open = OpenWindow())
        return open;
    auto* window = new winMainWindow();
    sharedWindow() = window;
    // The qualified name is needed: the static OpenWindow of this class hides the base method and
    // would only return the current pointer.
    window->FrameworkWindow::OpenWindow();
    return window;
}

// Returns null both when there is no window and when one exists but is no longer open. A closed
// window is deleted a little later, and in between Shared must make a new one instead of handing
// out the old.
winMainWindow* winMainWindow::OpenWindow()
{
    winMainWindow* window = sharedWindow();
    return window != nullptr && window->IsOpen() ? window : nullptr;
}

void winMainWindow::UpdateOpenWindow()
{
    // Searches the framework's own window list, updates the first start window it meets and stops.
    // Without such a window the call does nothing, so it can be made at any time.
    for (int i = 0; i < FrameworkWindow::WindowCount(); ++i) {
        if (auto* window = qobject_cast<winMainWindow*>(FrameworkWindow::Window(i))) {
            window->UpdateList();
            return;
        }
    }
}

// ---- Construction ---------------------------------------------------------------------------

winMainWindow::winMainWindow(QWidget* parent)
    : WindowBase(DocumentWindow, MainScreenPlacement, parent)
{
    setObjectName(QStringLiteral("winMainWindow"));
    // An accepted close also deletes the window, so nobody may keep a plain pointer to it past
    // close().
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Brelvox Pellidor"));
    // Resizable with a close and a minimize box, no maximize box.
    setWindowFlag(Qt::CustomizeWindowHint, true);
    setWindowFlag(Qt::WindowTitleHint, true);
    setWindowFlag(Qt::WindowSystemMenuHint, true);
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    setWindowFlag(Qt::WindowCloseButtonHint, true);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);

    // Holds every control except the menu bar, so the positions below count from under the bar
    // whatever its height. It must exist before LayOutMenuBar, which places it.
    myContent = new QWidget(this);
    myContent->setObjectName(QStringLiteral("winMainWindowContent"));
    LayOutMenuBar();

    myStaticText1 = new StaticText(myContent);
    myStaticText1->setObjectName(QStringLiteral("StaticText1"));
    myStaticText1->setGeometry(20, 14, 385, 30);
    myStaticText1->setText(QStringLiteral("Brelvox Pellidor"));
    QFont title(QStringLiteral("Verdana"));
    title.setPixelSize(20);
    myStaticText1->setFont(title);

    myStaticText5 = new CPStaticTextSmall(myContent);
    myStaticText5->setObjectName(QStringLiteral("StaticText5"));
    myStaticText5->SetKeyboardLink(true);
    myStaticText5->setGeometry(20, 47, 385, 15);
    myStaticText5->setText(kMainWindow_WhatIs());
    QFont link = mainWindowFont(myStaticText5, 11);
    link.setUnderline(true);
    myStaticText5->setFont(link);
    ShowLinkPressed(false);

    myStaticText2 = new CPStaticTextBig(myContent);
    myStaticText2->setObjectName(QStringLiteral("StaticText2"));
    myStaticText2->setGeometry(20, 74, 385, 20);
    myStaticText2->setWordWrap(true);
    myStaticText2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    myStaticText2->setText(kMainWindow_Select());
    myStaticText2->setFont(mainWindowFont(myStaticText2, 13));

    mylstQuizzes = new CPListbox(myContent);
    mylstQuizzes->setObjectName(QStringLiteral("lstQuizzes"));
    mylstQuizzes->setGeometry(20, 99, 385, 158);
    mylstQuizzes->setFont(mainWindowFont(mylstQuizzes, 13));
    // Only the first column, the quiz name, has any width. Columns 1 and 2 carry the server
    // address and the quiz ID of the row; UpdateList writes them and lstQuizzes_Change reads them
    // back.
    mylstQuizzes->SetColumnCount(3);
    mylstQuizzes->SetColumnWidths(QStringLiteral("100%,0,0"));
    mylstQuizzes->SetDefaultRowHeight(18);
    mylstQuizzes->SetHasHeading(false);
    mylstQuizzes->setSelectionMode(QAbstractItemView::SingleSelection);
    mylstQuizzes->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mylstQuizzes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    myStaticText4 = new CPStaticTextBig(myContent);
    myStaticText4->setObjectName(QStringLiteral("StaticText4"));
    myStaticText4->setGeometry(20, 269, 94, 20);
    myStaticText4->setFont(mainWindowFont(myStaticText4, 13));

    myfldServerAddress = new CPEditFieldBig(myContent);
    myfldServerAddress->setObjectName(QStringLiteral("fldServerAddress"));
    // The right edge is 126 + 279 = 405, the same as the list's 20 + 385 and Connect's 305 + 100.
    // StaticText4_Open and btnConnect_Open move only left edges, so this line is kept.
    myfldServerAddress->setGeometry(126, 268, 279, 22);

    mybtnConnect = new CPPushButton(myContent);
    mybtnConnect->setObjectName(QStringLiteral("btnConnect"));
    mybtnConnect->setGeometry(305, 302, 100, 20);
    mybtnConnect->setText(kMainWindow_Connect());
    mybtnConnect->setFont(mainWindowFont(mybtnConnect, 13));
    mybtnConnect->SetDefaultButton(true);
    // The field starts empty; fldServerAddress_TextChange enables the button once there is text.
    mybtnConnect->setEnabled(false);

    myChasingArrows1 = new ChasingArrows(myContent);
    myChasingArrows1->setObjectName(QStringLiteral("ChasingArrows1"));
    myChasingArrows1->setGeometry(20, 306, 16, 16);

    myStaticText3 = new StaticText(myContent);
    myStaticText3->setObjectName(QStringLiteral("StaticText3"));
    myStaticText3->setGeometry(43, 305, 155, 18);
    myStaticText3->setText(kMainWindow_Searching());
    myStaticText3->setFont(mainWindowFont(myStaticText3, 11));

    // The label's accelerator ("Quiz &Address:") is shown as one only while it is handled.
    connect(myStaticText4, &StaticText::AcceleratorKey, this, &winMainWindow::StaticText4_AcceleratorKey);
    myStaticText4->setText(kMainWindow_ServerAddress());
    // A screen reader names the list and the field by the labels that stand for them.
    ControlAccessibility::NameByLabel(mylstQuizzes, myStaticText2);
    ControlAccessibility::NameByLabel(myfldServerAddress, myStaticText4);

    // Focus order: the list, the field, Connect.
    setTabOrder(mylstQuizzes, myfldServerAddress);
    setTabOrder(myfldServerAddress, mybtnConnect);

    EdgeLocks::SetLocks(myStaticText1, EdgeLocks::StretchWidth);
    EdgeLocks::SetLocks(myStaticText5, EdgeLocks::StretchWidth);
    EdgeLocks::SetLocks(myStaticText2, EdgeLocks::StretchWidth);
    // The list is the one control that stretches in height. Those above it stretch in width only,
    // and those below are locked to the bottom, so the rows do not run into each other when the
    // window grows.
    EdgeLocks::SetLocks(mylstQuizzes, EdgeLocks::StretchBoth);
    EdgeLocks::SetLocks(myStaticText4, EdgeLocks::LockLeft | EdgeLocks::LockBottom);
    EdgeLocks::SetLocks(myfldServerAddress, EdgeLocks::LockLeft | EdgeLocks::LockBottom);
    EdgeLocks::SetLocks(mybtnConnect, EdgeLocks::LockRight | EdgeLocks::LockBottom);
    EdgeLocks::SetLocks(myChasingArrows1, EdgeLocks::LockLeft | EdgeLocks::LockBottom);
    EdgeLocks::SetLocks(myStaticText3, EdgeLocks::LockLeft | EdgeLocks::LockBottom);

    connect(mylstQuizzes, &CellEventsListbox::Change, this, &winMainWindow::lstQuizzes_Change);
    connect(
        myfldServerAddress, &SelectAllField::TextChange, this, &winMainWindow::fldServerAddress_TextChange);
    connect(mybtnConnect, &CPPushButton::Action, this, &winMainWindow::btnConnect_Action);
    // The Open handlers are connected before OpenControls runs at the end of the constructor; a
    // signal sent from there would otherwise find no receiver and the size corrections would be
    // lost.
    connect(mybtnConnect, &CPPushButton::Open, this, &winMainWindow::btnConnect_Open);
    connect(myStaticText2, &CPStaticTextBig::Open, this, &winMainWindow::StaticText2_Open);
    connect(myStaticText4, &CPStaticTextBig::Open, this, &winMainWindow::StaticText4_Open);
    connect(myStaticText5, &StaticText::MouseEnter, this, &winMainWindow::StaticText5_MouseEnter);
    connect(myStaticText5, &StaticText::MouseExit, this, &winMainWindow::StaticText5_MouseExit);
    connect(myStaticText5, &StaticText::MouseDown, this, &winMainWindow::StaticText5_MouseDown);
    connect(myStaticText5, &StaticText::MouseDrag, this, &winMainWindow::StaticText5_MouseDrag);
    connect(myStaticText5, &StaticText::MouseUp, this, &winMainWindow::StaticText5_MouseUp);
    connect(myStaticText5, &StaticText::KeyActivated, this, &winMainWindow::StaticText5_Action);
    connect(this, &WindowBase::Open, this, &winMainWindow::Window_Open);
    connect(this, &WindowBase::Close, this, &winMainWindow::Window_Close);

    myPurgeOld.setObjectName(QStringLiteral("PurgeOld"));
    myPurgeOld.setInterval(kPurgePeriodMs);
    myPurgeOld.setSingleShot(false);
    connect(&myPurgeOld, &QTimer::timeout, this, &winMainWindow::PurgeOld_Action);
    myturnOffStatus.setObjectName(QStringLiteral("turnOffStatus"));
    myturnOffStatus.setInterval(kSearchingIndicatorMs);
    // Fires once: the searching sign goes for good, while servers found later still enter the
    // list.
    myturnOffStatus.setSingleShot(true);
    connect(&myturnOffStatus, &QTimer::timeout, this, &winMainWindow::turnOffStatus_Action);

    AddMenuHandlers();

    // LayOutMenuBar has put the content directly under the bar, so its y is the bar's height. The
    // size constants describe the content alone and get this height added: with a bar of 22
    // pixels, the window is kHeight + 22 high and the content starts at 22.
    const int barHeight = myContent->y();
    setMinimumSize(kMinimumWidth, kMinimumHeight + barHeight);
    setMaximumSize(kMaximumSize, kMaximumSize + barHeight);
    resize(kWidth, kHeight + barHeight);
    // Qt holds back the resize event of a window that is not shown yet, so resizeEvent has not
    // sized the content. It is done here, before the Open handlers adjust the controls inside.
    myContent->setGeometry(0, barHeight, kWidth, kHeight);

    OpenControls(this);

    // Both timers count from the window's creation.
    myPurgeOld.start();
    myturnOffStatus.start();
}

// As a child, the shared bar would be deleted along with this window; taking away its parent keeps
// it for the next one.
winMainWindow::~winMainWindow()
{
    // The one menu bar outlives every start window; at the program's end it may have gone first.
    if (MainMenuBar* bar = MenuBar())
        bar->setParent(nullptr);
}

// The bar counts as this window's only while it is its child. Once another start window has
// borrowed it, or it has been deleted, the result is null, so an older window's destructor or
// resize cannot disturb the bar of a newer one. Callers must check for null.
MainMenuBar* winMainWindow::MenuBar() const
{
    return myMenuBar && myMenuBar->parentWidget() == this ? myMenuBar.data() : nullptr;
}

void winMainWindow::LayOutMenuBar()
{
    MainMenuBar* bar = MainMenuBar::Shared();
    myMenuBar = bar;
    bar->setParent(this);
    const int barHeight = bar->sizeHint().height();
    bar->setGeometry(0, 0, kWidth, barHeight);
    // Changing a widget's parent hides it, so the bar has to be shown again each time it is
    // borrowed.
    bar->show();
    myContent->setGeometry(0, barHeight, kWidth, kHeight);
}

void winMainWindow::resizeEvent(QResizeEvent* event)
{
    WindowBase::resizeEvent(event);
    const int barHeight = myContent->y();
    if (MainMenuBar* bar = MenuBar())
        bar->setGeometry(0, 0, width(), barHeight);
    // The maximum keeps the height from going negative: a window 15 high with a bar of 22 gives 0,
    // not -7.
    EdgeLocks::SetGeometry(myContent, 0, barHeight, width(), qMax(0, height() - barHeight));
}

// ---- Opening and closing ------------------------------------------------------------------

void winMainWindow::Window_Open()
{
    // Servers already discovered appear at once, without waiting for the next update.
    UpdateList();
    myfldServerAddress->setFocus(Qt::OtherFocusReason);
}

// True keeps the window open. The flag is tested first, so during a hand-over QuitRefused is not
// even asked and cannot hold up the close.
bool winMainWindow::Event_CancelClose()
{
    // Closed in any way but a hand-over (the close box, Ctrl+W, File > Close), the window quits
    // the program: it is refused as the Quit item is, and the window stays.
    return !amClosingMySelf && App().QuitRefused();
}

void winMainWindow::Window_Close()
{
    // The window lives on briefly after closing, until its deletion; stopped timers cannot rebuild
    // the list in that time.
    myPurgeOld.stop();
    myturnOffStatus.stop();
    // Without this test, connecting to a quiz would end the program along with the start window.
    if (!amClosingMySelf)
        App().Quit();
}

void winMainWindow::btnConnect_Open()
{
    if (inWideConnectRegion()) {
        // Grows to the left: x goes from 305 to 275 and the width from 100 to 130, so the right
        // edge stays at 405.
        const QRect r = mybtnConnect->geometry();
        mybtnConnect->setGeometry(r.x() - 30, r.y(), r.width() + 30, r.height());
    }
}

void winMainWindow::StaticText2_Open()
{
    // Language 0 keeps the geometry given in the constructor; the others are measured, as their
    // text may need more room.
    if (General::CurrentLanguage() == 0)
        return;
    // The list gives up what the label needs. If the label should be 38 high instead of 20, g is
    // 18: the list moves from 99 to 117 and shrinks from 158 to 140, so its bottom stays at 257. A
    // negative g works the other way round.
    const int g = General::IdealHeight(myStaticText2) - myStaticText2->height();
    const QRect label = myStaticText2->geometry();
    myStaticText2->setGeometry(label.x(), label.y(), label.width(), label.height() + g);
    const QRect list = mylstQuizzes->geometry();
    mylstQuizzes->setGeometry(list.x(), list.y() + g, list.width(), list.height() - g);
}

void winMainWindow::StaticText4_Open()
{
    if (General::CurrentLanguage() == 0)
        return;
    // The same exchange sideways: an ideal width of 130 against 94 gives g = 36, so the field
    // starts at 162 instead of 126 and is 243 wide instead of 279, still ending at 405.
    const int g = General::IdealWidth(myStaticText4) - myStaticText4->width();
    const QRect label = myStaticText4->geometry();
    myStaticText4->setGeometry(label.x(), label.y(), label.width() + g, label.height());
    const QRect field = myfldServerAddress->geometry();
    myfldServerAddress->setGeometry(field.x() + g, field.y(), field.width() - g, field.height());
}

// ---- The list and the field ------------------------------------------------------------------

void winMainWindow::UpdateList()
{
    // Row numbers may change in the rebuild, so the selection is remembered by quiz ID. If that
    // quiz is gone, no row is selected again and the address field keeps its text.
    QString remembered;
    const int32_t selected = mylstQuizzes->ListIndex();
    if (selected >= 0)
        remembered = mylstQuizzes->Cell(selected, 2);

    // The check stands before the rows are deleted, so without a listener the list stays as it
    // was.
    UDPListener* listener = PellidorGlobal::TheUDPListener();
    if (listener == nullptr)
        return;

    // The rebuild's own selection is no choice of the student's: it must not overwrite what the
    // student typed into the address field.
    const bool wasBlocked = mylstQuizzes->blockSignals(true);
    mylstQuizzes->DeleteAllRows();
    for (const DiscoveredServer& server : std::as_const(listener->DiscoveredServers)) {
        for (const DiscoveredQuiz& quiz : server.QuizzesOffered) {
            mylstQuizzes->AddRow(quiz.QuizName);
            const int32_t row = mylstQuizzes->ListCount() - 1;
            mylstQuizzes->SetCell(row, 1, server.RemoteAddress);
            mylstQuizzes->SetCell(row, 2, quiz.QuizID);
            if (quiz.QuizID.compare(remembered, Qt::CaseInsensitive) == 0)
                mylstQuizzes->SetListIndex(row);
        }
    }
    // Restores the state found on entry instead of simply unblocking, in case the signals were
    // already blocked by the caller.
    mylstQuizzes->blockSignals(wasBlocked);
}

void winMainWindow::lstQuizzes_Change()
{
    // No selection leaves the field alone, so typed text survives a deselection.
    const int32_t row = mylstQuizzes->ListIndex();
    if (row < 0)
        return;
    // Joins address and quiz ID in the form btnConnect_Action takes apart again, such as
    // "host1/4F-2A". The cursor then goes to the start, so a long text shows its beginning.
    myfldServerAddress->setText(mylstQuizzes->Cell(row, 1) + QLatin1Char('/') + mylstQuizzes->Cell(row, 2));
    myfldServerAddress->setCursorPosition(0);
}

void winMainWindow::fldServerAddress_TextChange()
{
    mybtnConnect->setEnabled(!myfldServerAddress->text().isEmpty());
}

// Accepts only ASCII letters and digits, so accented letters, dots, dashes, colons and slashes all
// fail: "Ab9" passes, "Ab-9" does not. Empty text passes too, which is why both callers test for
// it first.
bool winMainWindow::IsWebID(const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool letterOrDigit
            = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
        if (!letterOrDigit)
            return false;
    }
    return true;
}

// Tries three roads in order. A bare code such as "Ab9" goes to ShowInternetQuiz. So does a text
// whose part after the last slash is a code, such as "host1/Ab9", and it is passed whole. Anything
// else goes to ConnectToQuiz: "host1:80/4F-2A" gives the host "host1", cut at the first colon and
// then at the first slash, and the quiz "4F-2A".
void winMainWindow::btnConnect_Action()
{
    if (HeldAnswersRefuseConnect())
        return;
    // White space at either end of the text (a code or an address pasted from a message brings
    // it) is no part of the code, the host or the quiz, as on the command line's "--connect=".
    const QString t = myfldServerAddress->text().trimmed();
    // Blanks alone are no web quiz's code: they take the local network's road.
    if (!t.isEmpty() && IsWebID(t)) {
        // Each road keeps this order: hide, start the route, hand over. The route runs while the
        // start window still exists, and the close, which leads to deletion, comes last.
        hide();
        PellidorGlobal::Routes().ShowInternetQuiz(t);
        HandOver();
        return;
    }
    // Stays empty for text without a slash and for text ending in one; ConnectToQuiz then gets an
    // empty quiz ID.
    QString last;
    const QStringList fields = t.split(QLatin1Char('/'));
    if (fields.size() > 1)
        last = fields.last();
    if (!last.isEmpty() && IsWebID(last)) {
        hide();
        PellidorGlobal::Routes().ShowInternetQuiz(t);
        HandOver();
        return;
    }
    // A port written in the text is never used: the session port is the setting's.
    const QString host = t.section(QLatin1Char(':'), 0, 0).section(QLatin1Char('/'), 0, 0);
    hide();
    PellidorGlobal::Routes().ConnectToQuiz(host, last);
    HandOver();
}

// True means that connecting must stop. That is so whenever a window holds unsent answers, whether
// the student goes back to it or cancels; the question only decides if that window is brought
// forward.
bool winMainWindow::HeldAnswersRefuseConnect()
{
    FrameworkWindow* held = PellidorGlobal::Routes().WindowHoldingUnsentAnswers();
    if (held == nullptr)
        return false;
    // Another quiz would start over: the answers' own session is the one that can still send them.
    QPointer<FrameworkWindow> window(held);
    // The held window may be deleted while the question is open. The QPointer is tested after the
    // answer, so a window that has gone is not touched.
    if (General::AskQuestion(kMainWindow_AnswersNotSent(), kMainWindow_AnswersNotSentExplain(),
            kMainWindow_GoBackToQuiz(), LangConstants::kGeneral_Cancel(), false, this)
        && window) {
        window->show();
        window->raise();
        // Asked for as the program's other windows are: the start window, which came back moments
        // ago, was asked for as it showed, and is looked at for a while; asked for behind that
        // look's back, the window would lose the keyboard and the front to the start window again.
        WindowActivation::Activate(window->windowHandle());
    }
    return true;
}

void winMainWindow::HandOver()
{
    // The flag must be set before close(), which asks Event_CancelClose and leads to Window_Close;
    // both read it to tell a hand-over from quitting.
    amClosingMySelf = true;
    close();
}

void winMainWindow::StaticText4_AcceleratorKey()
{
    myfldServerAddress->setFocus(Qt::ShortcutFocusReason);
}

// ---- The "What is" link -----------------------------------------------------------------------

bool winMainWindow::IsInsideLink(int32_t x, int32_t y) const
{
    // Coordinates are relative to the label and both edges count as inside, so a label 385 wide
    // accepts 0 to 385. Drag and release share this test, so the pressed colour shows what letting
    // go would do.
    return x >= 0 && x <= myStaticText5->width() && y >= 0 && y <= myStaticText5->height();
}

void winMainWindow::ShowLinkPressed(bool pressed)
{
    ReadableColors::ShowLink(myStaticText5, pressed, kLinkPressedColor);
}

void winMainWindow::StaticText5_MouseEnter()
{
    myStaticText5->setCursor(Qt::PointingHandCursor);
}

void winMainWindow::StaticText5_MouseExit()
{
    myStaticText5->unsetCursor();
}

void winMainWindow::StaticText5_MouseDown(int32_t, int32_t, bool& keepMouse)
{
    ShowLinkPressed(true);
    // Keeps the press with the link, so the drag and release handlers can follow the pointer even
    // outside the label.
    keepMouse = true;
}

void winMainWindow::StaticText5_MouseDrag(int32_t x, int32_t y)
{
    ShowLinkPressed(IsInsideLink(x, y));
}

void winMainWindow::StaticText5_MouseUp(int32_t x, int32_t y)
{
    // The colour goes back before the message box opens, or the link would look pressed for as
    // long as the box is up. A release outside the link only resets the colour.
    ShowLinkPressed(false);
    if (IsInsideLink(x, y))
        StaticText5_Action();
}

// Reached by a mouse release on the link and by its keyboard activation, so both give the same
// box.
void winMainWindow::StaticText5_Action()
{
    // The text's paragraphs are separated by carriage returns, which a label shows as nothing.
    QString about = kMainWindow_AboutString();
    about.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    General::MessageBox(QStringLiteral("Brelvox Pellidor"), about, false, this);
}

// ---- Timers -----------------------------------------------------------------------------------

void winMainWindow::PurgeOld_Action()
{
    UDPListener* listener = PellidorGlobal::TheUDPListener();
    // The list is rebuilt only when PurgeOldServers answers true; other ticks leave the rows and
    // the selection untouched.
    if (listener != nullptr && listener->PurgeOldServers())
        UpdateList();
}

void winMainWindow::turnOffStatus_Action()
{
    myChasingArrows1->setVisible(false);
    myStaticText3->setVisible(false);
    update();
}

// ---- Menus ------------------------------------------------------------------------------------

void winMainWindow::AddMenuHandlers()
{
    AddMenuHandler(QStringLiteral("FileClose"), [this] { _FileClose_Action(); });
    AddMenuHandler(QStringLiteral("AppleAbout"), [this] { _AppleAbout_Action(); });
}

void winMainWindow::Event_EnableMenuItems()
{
    // Does nothing while the shared bar belongs to another window. The two items are those for
    // which AddMenuHandlers registers actions.
    if (MainMenuBar* bar = MenuBar()) {
        bar->Item(QStringLiteral("AppleAbout"))->setEnabled(true);
        bar->Item(QStringLiteral("FileClose"))->setEnabled(true);
    }
}

void winMainWindow::_FileClose_Action()
{
    // No hand-over: the close guard quits the program.
    close();
}

void winMainWindow::_AppleAbout_Action()
{
    winAbout* about = winAbout::Shared();
    about->show();
    // Shared may return an About window that is already visible behind others, where show() alone
    // changes nothing; raising and activating bring it to the front.
    about->raise();
    about->activateWindow();
}

// ---- Texts ------------------------------------------------------------------------------------

const LocalizedText::Text winMainWindow::kMainWindow_WhatIs(
    u"winMainWindow.kMainWindow_WhatIs", u"What is Brelvox Pellidor?");
const LocalizedText::Text winMainWindow::kMainWindow_Select(
    u"winMainWindow.kMainWindow_Select", u"Select a quiz on the local network, or type a quiz address.");
const LocalizedText::Text winMainWindow::kMainWindow_Searching(
    u"winMainWindow.kMainWindow_Searching", u"Searching for quizzes...");
const LocalizedText::Text winMainWindow::kMainWindow_Connect(
    u"winMainWindow.kMainWindow_Connect", u"&Connect");
// The ampersand marks A as the accelerator, which StaticText4_AcceleratorKey answers by moving the
// focus to the field.
const LocalizedText::Text winMainWindow::kMainWindow_ServerAddress(
    u"winMainWindow.kMainWindow_ServerAddress", u"Quiz &Address:");
const LocalizedText::Text winMainWindow::kMainWindow_AnswersNotSent(
    u"winMainWindow.kMainWindow_AnswersNotSent", u"Answers Not Sent");
const LocalizedText::Text winMainWindow::kMainWindow_AnswersNotSentExplain(
    u"winMainWindow.kMainWindow_AnswersNotSentExplain",
    u"The answers of the quiz you were taking have not been sent to your teacher yet. "
    u"They are kept in the quiz's window: go back to it and press Done to send them, "
    u"then connect to the next quiz.");
const LocalizedText::Text winMainWindow::kMainWindow_GoBackToQuiz(
    u"winMainWindow.kMainWindow_GoBackToQuiz", u"Go Back to the Quiz");

// A function and not a constant like the texts above, because the English default ends with the
// web site, which is read from the settings at each call.
QString winMainWindow::kMainWindow_AboutString()
{
    return LocalizedText::Lookup(u"winMainWindow.kMainWindow_AboutString",
        QStringLiteral(
            "Brelvox Pellidor is a utility for taking quizzes over a network with Brelvox. Brelvox "
            "Pellidor can be used to take quizzes that are hosted on an Internet server or a desktop "
            "computer.\r\rThe latest version of Brelvox Pellidor can be downloaded from our website, ")
            + VendorSettings::WebSite() + QLatin1Char('.'));
}

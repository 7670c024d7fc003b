// Scrolling, keys and menus: the page keys, the wheel, the scroll bar that brings parked panels
// in, and the Quiz menu's commands.
#include "questionview/QuestionContainer.h"
#include "quiz/Quiz.h"
#include "testwindow/TestMenuBar.h"
#include "testwindow/winTest.h"
#include "ui/CPPushButton.h"
#include "ui/Canvas.h"
#include "ui/KeyText.h"
#include "ui/PagePanel.h"
#include "util/General.h"
#include "util/gui/GeneralDesktopChecks.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <functional>

void winTest::AddMenuHandlers()
{
    AddMenuHandler(QStringLiteral("QuizDone"), [this] { _QuizDone_Action(); });
    AddMenuHandler(QStringLiteral("QuizCancel"), [this] { _QuizCancel_Action(); });
}

// ---- Scrolling and keys ---------------------------------------------------------------------------

// Watches the application's events for the release of the mouse button, then goes, running its
// action once the release has done its work.
class winTest::ReleaseWatch : public QObject
{
public:
    ReleaseWatch(QObject* owner, std::function<void()> action)
        : QObject(owner)
        , myAction(std::move(action))
    { }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease && !myReleased) {
            myReleased = true;
            qApp->removeEventFilter(this);
            QMetaObject::invokeMethod(
                this,
                [this] {
                    const std::function<void()> action = myAction;
                    deleteLater();
                    action();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::function<void()> myAction;
    bool myReleased = false;
};

void winTest::ScrollBarAcross_ValueChanged(int value)
{
    // The page and everything on it move together; what is placed on the page later is placed at
    // its left edge as it stands.
    mPageLeft = mPageLeftUnscrolled - value;
    myCanvas1->move(mPageLeft, myCanvas1->y());
}

void winTest::ScrollBar1_ValueChanged(int value)
{
    myCanvas1->scroll(0, mLastScrollValue - value);
    mLastScrollValue = value;
    KeepPanelsNearView();
    // Buttons parked beyond the page's limits come in once the row below the last question would
    // end above them.
    const int32_t count = myColumn.Count();
    // While the page is placed its end is not known: the buttons wait beside it.
    const bool placing = !myPagePlaced && !myGradedPageShown;
    if (WindowLeft(myBtnDone) == kParkedLeft && count > 0 && !placing) {
        const int64_t lastTop = myColumn.Top(count - 1) - value;
        const int64_t rowTop = lastTop + myColumn.Height(count - 1) + 10;
        if (rowTop + myBtnDone->height() + 20 < kBringInAbove) {
            SetWindowPosition(myBtnDone, mPageLeft + 20, static_cast<int32_t>(rowTop));
            if (!myBtnStop->isHidden())
                SetWindowPosition(
                    myBtnStop, WindowLeft(myBtnDone) + myBtnDone->width() + 8, WindowTop(myBtnDone));
        }
    }
}

void winTest::ScrollBar1_Action(int action)
{
    // The slider stands where the action put it; the value follows once this returns.
    if (myScrollBar1->sliderPosition() < myScrollBar1->maximum())
        return;
    // Dragged to the bar's end, or sent there by its menu: the page's end, also while it is
    // still placed. A click or an arrow of the bar that reaches the end of what is placed
    // goes no further.
    if (action == QAbstractSlider::SliderMove || action == QAbstractSlider::SliderToMaximum)
        PlaceTheRestForNow();
    myScrollBar1->setSliderPosition(ScrollValueFor(myScrollBar1->maximum()));
}

void winTest::Scroll(int32_t notches)
{
    const int64_t wanted = static_cast<int64_t>(myScrollBar1->value()) + 20LL * notches;
    myScrollBar1->setValue(ScrollValueFor(wanted));
}

bool winTest::HandleKey(const QString& key, bool inTextArea)
{
    const QScrollBar* bar = myScrollBar1;
    int64_t wanted = 0;
    switch (KeyCode(key)) {
    case 1:
        wanted = 0;
        break;
    case 4:
        // The page's true end, also while it is still placed.
        PlaceTheRestForNow();
        wanted = bar->maximum();
        break;
    case 11:
        wanted = static_cast<int64_t>(bar->value()) - bar->pageStep();
        break;
    case 12:
        wanted = static_cast<int64_t>(bar->value()) + bar->pageStep();
        break;
    case 30:
        if (inTextArea)
            return false;
        wanted = static_cast<int64_t>(bar->value()) - bar->singleStep();
        break;
    case 31:
        if (inTextArea)
            return false;
        wanted = static_cast<int64_t>(bar->value()) + bar->singleStep();
        break;
    default:
        return false;
    }
    myScrollBar1->setValue(ScrollValueFor(wanted));
    KeyboardToPageOutOfView();
    return true;
}

bool winTest::StandsInView(const QWidget* control) const
{
    if (!myCanvas1->isAncestorOf(control))
        return false;
    const int32_t top = WindowTop(control);
    const int32_t bottom = top + control->height();
    const int32_t viewTop = myCanvas1->y();
    const int32_t viewBottom = viewTop + myCanvas1->height();
    // A control taller than the visible page (an essay area) counts where it fills it.
    if (control->height() > myCanvas1->height())
        return top <= viewTop && bottom >= viewBottom;
    return top >= viewTop && bottom <= viewBottom;
}

void winTest::KeyboardToPageOutOfView()
{
    QWidget* focused = QApplication::focusWidget();
    if (focused == nullptr || focused == this || !isAncestorOf(focused))
        return;
    if (!myCanvas1->isAncestorOf(focused))
        return;
    if (StandsInView(focused))
        return;
    // The keyboard never stays on a control the page keys took out of sight, where a Space or an
    // arrow would change an answer the student cannot see; nor does it go to another control,
    // where an arrow meant to scroll would change an answer (a checked choice's Down checks the
    // next). It goes to the page itself, as in a browser: the arrows and Space scroll it, and Tab
    // goes on from the first control in view. The page stays where the key put it.
    myKeepingPageStill = true;
    setFocus(Qt::OtherFocusReason);
    myKeepingPageStill = false;
}

bool winTest::Event_KeyDown(const QString& key)
{
    // Space that no control took turns the page, as it does in a browser.
    if (key == QStringLiteral(" "))
        return HandleKey(QString(QChar(12)), false);
    return HandleKey(key, false);
}

bool winTest::Event_MouseWheel(int32_t, int32_t, int32_t, int32_t deltaY)
{
    Scroll(deltaY);
    return true;
}

void winTest::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::ShiftModifier) {
        HandleKey(QString(QChar(11)), false);
        event->accept();
        return;
    }
    if (!IsModifierKey(event) && Event_KeyDown(KeyText(event))) {
        event->accept();
        return;
    }
    FrameworkWindow::keyPressEvent(event);
}

void winTest::wheelEvent(QWheelEvent* event)
{
    // Notches toward the end of the page are positive; a wheel turned away from the student
    // moves toward the top.
    // Fine-grained wheels and touchpads send parts of a notch: they add up to whole ones.
    myWheelRemainder -= event->angleDelta().y();
    const int32_t notches = myWheelRemainder / 120;
    myWheelRemainder -= notches * 120;
    const QPoint position = event->position().toPoint();
    if (notches != 0)
        Event_MouseWheel(position.x(), position.y(), -event->angleDelta().x() / 120, notches);
    event->accept();
}

void winTest::KeepInView(QWidget* control)
{
    if (control == nullptr || control->window() != this)
        return;
    if (!myCanvas1->isAncestorOf(control))
        return;
    const int32_t value = myScrollBar1->value();
    // The control's window top at the page's current place.
    const int32_t top = WindowTop(control);
    const int32_t viewTop = myCanvas1->y() + kFocusMargin;
    const int32_t viewBottom = myCanvas1->y() + myCanvas1->height() - kFocusMargin;
    int64_t wanted = value;
    if (top + control->height() > viewBottom)
        wanted += top + control->height() - viewBottom;
    if (top - (wanted - value) < viewTop)
        wanted = static_cast<int64_t>(value) + top - viewTop;
    const int32_t to = ScrollValueFor(wanted);
    if (to == value)
        return;
    myScrollBar1->setValue(to);
}

void winTest::KeyboardToPage()
{
    QWidget* focused = isActiveWindow() ? QApplication::focusWidget() : focusWidget();
    if (focused != nullptr && focused != this && isAncestorOf(focused))
        setFocus(Qt::OtherFocusReason);
}

void winTest::FocusChanged(QWidget* old, QWidget* now)
{
    // A move inside the window: not the focus coming back with the window, nor from a pop-up's
    // list, which leave the page where the student put it.
    if (old == nullptr || now == nullptr || old->window() != this || now->window() != this
        || myKeepingPageStill)
        return;
    if (QGuiApplication::mouseButtons() != Qt::NoButton) {
        // A button moved from under the pointer between its press and release would miss its
        // click.
        myFocusAfterRelease = now;
        if (myReleaseWatch == nullptr) {
            myReleaseWatch = new ReleaseWatch(this, [this] { FocusAfterRelease(); });
            qApp->installEventFilter(myReleaseWatch);
        }
        return;
    }
    KeepInView(now);
}

void winTest::FocusAfterRelease()
{
    myReleaseWatch = nullptr;
    if (myFocusAfterRelease && myFocusAfterRelease->hasFocus())
        KeepInView(myFocusAfterRelease);
    myFocusAfterRelease = nullptr;
}

bool winTest::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == myScrollBar1) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (!IsModifierKey(key) && Event_KeyDown(KeyText(key)))
                return true;
        } else if (event->type() == QEvent::Wheel) {
            wheelEvent(static_cast<QWheelEvent*>(event));
            return true;
        }
    }
    return FrameworkWindow::eventFilter(watched, event);
}

// ---- Menus ---------------------------------------------------------------------------------------

void winTest::Event_EnableMenuItems()
{
    if (!myBtnStop->isHidden() && myBtnStop->isEnabled())
        TestMenuBar::Get()->QuizCancel()->setEnabled(true);
    if (!myBtnDone->isHidden() && myBtnDone->isEnabled())
        TestMenuBar::Get()->QuizDone()->setEnabled(true);
    // On the results page waiting for the teacher, the wait text's Done stands for the page's.
    if (!myBtnWaitDone->isHidden() && myBtnWaitDone->isEnabled())
        TestMenuBar::Get()->QuizDone()->setEnabled(true);
}

bool winTest::_QuizDone_Action()
{
    // A parked button is still visible: the command works wherever the page stands.
    if (!myBtnDone->isHidden() && myBtnDone->isEnabled())
        myBtnDone->Push();
    else if (!myBtnWaitDone->isHidden() && myBtnWaitDone->isEnabled())
        myBtnWaitDone->Push();
    return false;
}

bool winTest::_QuizCancel_Action()
{
    if (!myBtnStop->isHidden() && myBtnStop->isEnabled())
        myBtnStop->Push();
    return false;
}

#include "ui/FrameworkWindow.h"

#include "ui/ControlAccessibility.h"
#include "ui/ControlOpening.h"
#include "ui/HTMLViewer.h"
#include "ui/KeyboardReturn.h"
#include "ui/WindowActivation.h"
#include "util/Val.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

namespace {

QList<FrameworkWindow*>& windowList()
{
    static QList<FrameworkWindow*> windows;
    return windows;
}

// The area a test gave (SetAvailableAreaForTesting) in place of the screen's; none unless one did.
std::optional<QRect>& testsAvailableArea()
{
    static std::optional<QRect> area;
    return area;
}

Qt::WindowFlags flagsForFrame(FrameworkWindow::FrameType frame)
{
    switch (frame) {
    case FrameworkWindow::MovableModalDialog:
        return Qt::Dialog;
    case FrameworkWindow::ModalDialog:
        // Without a title bar, as the framework's modal dialog.
        return Qt::Dialog | Qt::CustomizeWindowHint;
    case FrameworkWindow::FloatingWindow:
        return Qt::Tool;
    case FrameworkWindow::GlobalFloatingWindow:
        return Qt::Tool | Qt::WindowStaysOnTopHint;
    case FrameworkWindow::PlainBox:
    case FrameworkWindow::ShadowedBox:
        return Qt::Window | Qt::FramelessWindowHint;
    case FrameworkWindow::SheetWindow:
        return Qt::Sheet;
    case FrameworkWindow::DrawerWindow:
        return Qt::Drawer;
    case FrameworkWindow::DocumentWindow:
    case FrameworkWindow::RoundedWindow:
    case FrameworkWindow::MetalWindow:
        break;
    }
    return Qt::Window;
}

// A centred coordinate: the fraction of the halves is dropped, as everywhere in the windows.
int centredStart(int outerStart, int outerLength, int innerLength)
{
    return ToInt32(outerStart + outerLength / 2.0 - innerLength / 2.0);
}

// r moved (not resized) so that as much of it as possible lies inside area, its top-left corner
// kept inside when it is larger.
QRect keptInside(QRect r, const QRect& area)
{
    if (r.right() > area.right())
        r.moveRight(area.right());
    if (r.bottom() > area.bottom())
        r.moveBottom(area.bottom());
    if (r.left() < area.left())
        r.moveLeft(area.left());
    if (r.top() < area.top())
        r.moveTop(area.top());
    return r;
}

} // namespace

FrameworkWindow::FrameworkWindow(FrameType frame, Placement placement, QWidget* parent)
    : QWidget(parent, flagsForFrame(frame))
    , myFrame(frame)
    , myPlacement(placement)
{
    if (frame == SheetWindow)
        setWindowModality(Qt::WindowModal);
    else if (frame == MovableModalDialog || frame == ModalDialog)
        setWindowModality(Qt::ApplicationModal);
    windowList().prepend(this);
    ControlAccessibility::Install();
}

FrameworkWindow::~FrameworkWindow()
{
    LeaveWindowList();
    if (myModalLoop != nullptr)
        myModalLoop->quit();
}

int FrameworkWindow::WindowCount()
{
    return static_cast<int>(windowList().size());
}

FrameworkWindow* FrameworkWindow::Window(int index)
{
    return windowList().value(index, nullptr);
}

void FrameworkWindow::BringToFront()
{
    QList<FrameworkWindow*>& windows = windowList();
    windows.removeOne(this);
    windows.prepend(this);
}

void FrameworkWindow::LeaveWindowList()
{
    windowList().removeOne(this);
}

void FrameworkWindow::OpenWindow()
{
    if (myOpened)
        return;
    myOpened = true;
    // A reader follows the keyboard: from the program's first window on, a box or window that
    // closes hands it back to the window it was in.
    KeyboardReturn::Install();
    OpenControls(this);
    PlaceOnOpening();
    Event_Open();
}

void FrameworkWindow::setVisible(bool visible)
{
    // Shown to the student anew: the first time, or again after it closed. A window only hidden
    // meanwhile (a floating window, while a sheet stands) leaves the keyboard where it is as it
    // shows again: the sheet hands it back as it goes.
    const bool anew = visible && (myClosed || !myShown);
    if (visible) {
        if (myClosed || !isVisible()) {
            myClosed = false;
            BringToFront();
        }
        OpenWindow();
    }
    QWidget::setVisible(visible);
    if (anew && isVisible()) {
        myShown = true;
        // The window that opens is the one the student works in next, and where a reader follows:
        // it takes the keyboard, with or without a window manager, whatever window had it before.
        if (!testAttribute(Qt::WA_ShowWithoutActivating)
            && !windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus))
            WindowActivation::Activate(windowHandle());
    }
    if (!visible && myModalLoop != nullptr)
        myModalLoop->quit();
}

void FrameworkWindow::PlaceOnOpening()
{
    QRect r = geometry();
    if (myFrame == SheetWindow) {
        // A sheet hangs from the top of the window it is run over.
        if (QWidget* over = parentWidget() ? parentWidget()->window() : nullptr) {
            const QRect parentArea = over->geometry();
            r.moveTo(centredStart(parentArea.left(), parentArea.width(), r.width()), parentArea.top());
            setGeometry(r);
        }
        return;
    }
    FrameworkWindow* front = nullptr;
    for (int i = 0; i < WindowCount(); ++i) {
        FrameworkWindow* w = Window(i);
        if (w != this && w->isVisible()) {
            front = w;
            break;
        }
    }
    switch (myPlacement) {
    case ParentWindowPlacement:
        if (front != nullptr) {
            const QRect parentArea = front->geometry();
            r.moveTo(centredStart(parentArea.left(), parentArea.width(), r.width()),
                centredStart(parentArea.top(), parentArea.height(), r.height()));
            setGeometry(keptInside(r, AvailableAreaOf(front)));
        }
        break;
    case MainScreenPlacement:
    case ParentWindowScreenPlacement: {
        const QRect area = myPlacement == MainScreenPlacement || front == nullptr ? MainScreenAvailableArea()
                                                                                  : AvailableAreaOf(front);
        r.moveTo(centredStart(area.left(), area.width(), r.width()),
            centredStart(area.top(), area.height(), r.height()));
        setGeometry(keptInside(r, area));
        break;
    }
    case DefaultPlacement:
    case StaggerPlacement:
        break;
    }
}

bool FrameworkWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && !myClosed)
        BringToFront();
    // A window is named by its title, and Qt tells no reader when the title changes: a reader
    // would go on calling the window by its old name (the Internet quiz's window without its
    // quiz's title).
    if (event->type() == QEvent::WindowTitleChange && QAccessible::isActive() && accessibleName().isEmpty()) {
        QAccessibleEvent renamed(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&renamed);
    }
    return QWidget::event(event);
}

void FrameworkWindow::closeEvent(QCloseEvent* event)
{
    if (Event_CancelClose()) {
        event->ignore();
        return;
    }
    // Closing twice (a close from inside Event_Close) runs it once.
    if (!myClosed) {
        myClosed = true;
        Event_Close();
        LeaveWindowList();
    }
    event->accept();
    // Closed from inside a page's dialog (Terminate Quiz typed on it): the page goes only once the
    // web engine is back from its call.
    if (testAttribute(Qt::WA_DeleteOnClose) && HTMLViewer::DeleteOncePageDialogsReturn(this))
        setAttribute(Qt::WA_DeleteOnClose, false);
}

void FrameworkWindow::ShowModal()
{
    ShowModalWithin(nullptr);
}

void FrameworkWindow::ShowModalWithin(QWidget* parent)
{
    if (parent != nullptr) {
        // The window goes over its parent's window; setParent keeps it a window of its kind.
        const Qt::WindowFlags flags = windowFlags();
        setParent(parent->window(), flags);
        setWindowModality(Qt::WindowModal);
    } else {
        setWindowModality(Qt::ApplicationModal);
    }
    RunModal();
}

void FrameworkWindow::RunModal()
{
    QEventLoop loop;
    QPointer<FrameworkWindow> self(this);
    QEventLoop* outer = myModalLoop;
    myModalLoop = &loop;
    show();
    if (self && isVisible())
        loop.exec(QEventLoop::DialogExec);
    if (self)
        myModalLoop = outer;
}

void FrameworkWindow::AddMenuHandler(const QString& itemName, std::function<void()> handler)
{
    myMenuHandlers.insert(itemName, std::move(handler));
}

bool FrameworkWindow::HandleMenuItem(const QString& itemName)
{
    const auto handler = myMenuHandlers.constFind(itemName);
    if (handler == myMenuHandlers.constEnd() || !*handler)
        return false;
    (*handler)();
    return true;
}

bool FrameworkWindow::DispatchMenuItem(const QString& itemName)
{
    // The list can change while a handler runs; the walk takes a copy.
    const QList<FrameworkWindow*> windows = windowList();
    for (FrameworkWindow* w : windows)
        if (w->myMenuHandlers.contains(itemName))
            return w->HandleMenuItem(itemName);
    return false;
}

QRect FrameworkWindow::MainScreenAvailableArea()
{
    if (testsAvailableArea())
        return *testsAvailableArea();
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

QRect FrameworkWindow::AvailableAreaOf(const QWidget* window)
{
    if (testsAvailableArea())
        return *testsAvailableArea();
    const QScreen* screen = window != nullptr ? window->screen() : nullptr;
    return screen != nullptr ? screen->availableGeometry() : MainScreenAvailableArea();
}

void FrameworkWindow::SetAvailableAreaForTesting(std::optional<QRect> area)
{
    testsAvailableArea() = area;
}

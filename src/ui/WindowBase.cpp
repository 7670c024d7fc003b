#include "ui/WindowBase.h"

#include "platform/RuntimeException.h"
#include "ui/EdgeLocks.h"
#include "util/Val.h"

#include <QPushButton>

namespace {

// The two margins of the over-the-parent placement, from the main screen's available area: clear
// of the screen's left edge and of a menu bar and title bar at the top.
constexpr int kLeftMargin = 4;
constexpr int kTopMargin = 48;

} // namespace

WindowBase::WindowBase(FrameType frame, Placement placement, QWidget* parent)
    : FrameworkWindow(frame, placement, parent)
{
    if (frame == SheetWindow)
        HideFloatingWindows();
}

WindowBase::~WindowBase()
{
    for (const QPointer<FrameworkWindow>& window : std::as_const(rgoFloatingWindows)) {
        // A window that is gone meanwhile is passed over, as a failure to show one would be.
        if (window)
            window->show();
    }
}

void WindowBase::HideFloatingWindows()
{
    // The count is read anew at each step: hiding a window may close others.
    for (int i = 0; i <= WindowCount() - 1; ++i) {
        FrameworkWindow* window = Window(i);
        if (window == nullptr || window == this || window->Frame() != FloatingWindow)
            continue;
        const auto* base = qobject_cast<WindowBase*>(window);
        if (base != nullptr && base->fExemptFromFloatingSheetWorkaround)
            continue;
        rgoFloatingWindows.append(window);
        window->hide();
    }
}

void WindowBase::Event_Open()
{
    emit Open();
    PositionWindow();
}

void WindowBase::Event_Close()
{
    emit Close();
}

void WindowBase::PositionWindow()
{
    try {
        if (WindowPlacement() != ParentWindowPlacement || WindowCount() <= 1)
            return;
        FrameworkWindow* parent = GetParentWindow();
        if (parent == nullptr)
            throw NilObjectException(QStringLiteral("WindowBase.PositionWindow: no parent window."));
        const QRect parentArea = parent->geometry();
        const QRect screenArea = MainScreenAvailableArea();
        if (!screenArea.isValid())
            throw NilObjectException(QStringLiteral("WindowBase.PositionWindow: no main screen."));
        const int cx = ToInt32(parentArea.left() + parentArea.width() / 2.0);
        const int cy = ToInt32(parentArea.top() + parentArea.height() / 2.0);
        QRect r = geometry();
        r.moveLeft(std::max(screenArea.left() + kLeftMargin, ToInt32(cx - r.width() / 2.0)));
        setGeometry(r);
        r.moveTop(std::max(screenArea.top() + kTopMargin, ToInt32(cy - r.height() / 2.0)));
        setGeometry(r);
    } catch (...) {
        // The window stays where the framework placed it.
    }
}

FrameworkWindow* WindowBase::GetParentWindow()
{
    // The frontmost window (the one opening) is never considered.
    for (int i = 1; i <= WindowCount() - 1; ++i) {
        FrameworkWindow* window = Window(i);
        if (window == nullptr)
            throw NilObjectException(QStringLiteral("WindowBase.GetParentWindow: no window at ")
                + QString::number(i) + QLatin1Char('.'));
        if (window->Frame() != FloatingWindow)
            return window;
    }
    return nullptr;
}

void WindowBase::DoWindowsAdjust(
    QPushButton* button1, QPushButton* button2, QPushButton* button3, QPushButton* button4)
{
    // Width, then its limits. Qt keeps a width inside its limits, so the lower limit goes down
    // first and the upper one last; the ending sizes are the same.
    setMinimumWidth(std::max(0, minimumWidth() - 12));
    resize(width() - 12, height());
    setMaximumWidth(std::max(minimumWidth(), maximumWidth() - 12));
    // The framework moves the locked controls with the window's width before the shifts below.
    EdgeLocks::ApplyLocks(this);

    const QObjectList children = this->children();
    for (QObject* child : children) {
        auto* control = qobject_cast<QWidget*>(child);
        if (control == nullptr || control->isWindow())
            continue;
        const int locks = EdgeLocks::Locks(control);
        QRect r = control->geometry();
        if ((locks & EdgeLocks::LockRight) && (locks & EdgeLocks::LockLeft)) {
            r.moveLeft(r.left() - 6);
            r.setWidth(r.width() + 12);
        } else if (locks & EdgeLocks::LockRight) {
            r.moveLeft(r.left() + 6);
        } else {
            r.moveLeft(r.left() - 6);
        }
        control->setGeometry(r);
    }

    setMinimumHeight(std::max(0, minimumHeight() - 3));
    resize(width(), height() - 3);
    setMaximumHeight(std::max(minimumHeight(), maximumHeight() - 3));
    EdgeLocks::ApplyLocks(this);

    if (button1 == nullptr || button2 == nullptr)
        return;
    QPushButton* b1 = button1;
    QPushButton* b2 = button2;
    QPushButton* b3 = button3;
    QPushButton* b4 = button4;
    if (b3 != nullptr) {
        b3->move(b1->x() + b1->width() - b3->width(), b3->y());
        b1->move(b1->x() - (b3->width() + 8), b1->y());
        b2->move(b2->x() - (b3->width() + 8), b2->y());
        if (b4 != nullptr) {
            b4->move(b3->x() + b3->width() - b4->width(), b4->y());
            b3->move(b3->x() - (b4->width() + 8), b3->y());
            b1->move(b1->x() - (b4->width() + 8), b1->y());
            b2->move(b2->x() - (b4->width() + 8), b2->y());
        }
    }
    const int gap = b1->x() - (b2->x() + b2->width()) - 4;
    b1->move(b2->x() + 4, b1->y());
    b2->move(b1->x() + b1->width() + gap, b2->y());
}

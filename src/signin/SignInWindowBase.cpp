/*
 * Gives a window a fixed size, a frame without buttons and a modal run that knows how it ended.
 * RunModalOver clears a flag, blocks in ShowModalWithin and then checks whether EndModal set the
 * flag meanwhile.
 */
#include "signin/SignInWindowBase.h"

#include "ui/EdgeLocks.h"

#include <QCloseEvent>
#include <QPointer>

SignInWindowBase::SignInWindowBase(FrameType frame, Placement placement, int width, int height)
    : WindowBase(frame, placement)
{
    setAttribute(Qt::WA_DeleteOnClose);
    Qt::WindowFlags flags = windowFlags();
    flags &= ~(Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint | Qt::WindowSystemMenuHint);
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    setWindowFlags(flags);
    setFixedSize(width, height);
}

bool SignInWindowBase::IsInWindowList(const QWidget* window)
{
    if (window == nullptr)
        return false;
    for (int i = 0; i < WindowCount(); ++i)
        if (Window(i) == window)
            return true;
    return false;
}

void SignInWindowBase::SetFixedWindowSize(int width, int height)
{
    setFixedSize(width, height);
    EdgeLocks::ApplyLocks(this);
}

bool SignInWindowBase::RunModalOver(QWidget* parent)
{
    QPointer<SignInWindowBase> self(this);
    myEndedByButton = false;
    ShowModalWithin(parent);
    // If the window was deleted during the run, no member may be read, so this test comes before
    // myEndedByButton is used.
    if (!self)
        return false;
    // Deletion on close is deferred, so a closed window can still exist here; the list test makes
    // it answer false.
    return myEndedByButton && IsInWindowList(this);
}

void SignInWindowBase::EndModal()
{
    myEndedByButton = true;
    hide();
}

void SignInWindowBase::closeEvent(QCloseEvent* event)
{
    // No close box: only the program closes these windows.
    if (event->spontaneous()) {
        event->ignore();
        return;
    }
    WindowBase::closeEvent(event);
}

#include "program/ProgramEnd.h"

#include "platform/gui/SharedGraphicsContext.h"
#include "questionview/MultimediaPlayback.h"

#include <QApplication>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace ProgramEnd {

bool ReleaseBeforeTheApplication(std::chrono::milliseconds wait)
{
    // The windows without a parent; a window's deletion deletes the windows it holds (its sheets),
    // and may delete others: each is looked at again before it is deleted.
    QList<QPointer<QWidget>> windows;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->parentWidget() == nullptr)
            windows.append(window);
    for (const QPointer<QWidget>& window : std::as_const(windows))
        delete window.data();
    // What the windows let go of later (a session's connection), while the application stands.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const bool mediaLoaded = MultimediaPlayback::BackendLoadingFinished(wait);
    return SharedGraphicsContext::ReleaseAtTheEnd(wait) && mediaLoaded;
}

} // namespace ProgramEnd

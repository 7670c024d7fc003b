#include "program/ProgramEnd.h"

#include "app/MainMenuBar.h"
#include "platform/gui/SharedGraphicsContext.h"
#include "questionview/MultimediaPlayback.h"
#include "testwindow/TestMenuBar.h"
#include "webquiz/InternetTestMenuBar.h"

#include <QApplication>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace ProgramEnd {

bool ReleaseBeforeTheApplication(std::chrono::milliseconds wait)
{
    // The shared menu bars first, each by its own class, out of the windows that show them: a bar
    // that no window shows stands without a parent, as a window does, and the windows below are
    // not theirs to delete.
    MainMenuBar::Release();
    TestMenuBar::Release();
    InternetTestMenuBar::Release();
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

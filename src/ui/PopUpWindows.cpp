#include "ui/PopUpWindows.h"

#include "ui/winWebBrowse.h"

PopUpWindows::PopUpWindows(QObject* owner)
    : QObject(owner)
{ }

PopUpWindows::~PopUpWindows()
{
    CloseAll();
}

QList<winWebBrowse*> PopUpWindows::OpenWindows() const
{
    QList<winWebBrowse*> open;
    for (const QPointer<winWebBrowse>& window : myWindows)
        // A closed window is hidden at once and deleted a moment later.
        if (window && window->isVisible())
            open.append(window);
    return open;
}

winWebBrowse* PopUpWindows::Open()
{
    myWindows.removeIf(
        [](const QPointer<winWebBrowse>& window) { return window.isNull() || !window->isVisible(); });
    if (myWindows.size() >= kMostOpen)
        return nullptr;
    auto* window = new winWebBrowse;
    window->JoinPopUps(this);
    myWindows.append(window);
    emit Opened(window);
    return window;
}

void PopUpWindows::CloseAll()
{
    const QList<QPointer<winWebBrowse>> windows = myWindows;
    myWindows.clear();
    for (const QPointer<winWebBrowse>& window : windows)
        if (window)
            window->close();
}

#pragma once

#include "app/winMainWindow.h"
#include "peers/WaitFor.h"
#include "ui/FrameworkWindow.h"

#include <QPointer>

// Closes every window of the program that is still open, one at a time, and waits until each is
// gone: the start window as when it hands over (it asks nothing and quits nothing), every other
// window through its own close, whose questions the test's reporter answers. A window still there
// after five seconds is deleted, so that the next case starts without it.
inline void CloseEveryWindow()
{
    while (FrameworkWindow::WindowCount() > 0) {
        QPointer<FrameworkWindow> window = FrameworkWindow::Window(0);
        if (auto* start = qobject_cast<winMainWindow*>(window.data()))
            start->HandOver();
        else
            window->close();
        TestPeers::WaitFor([&] { return window.isNull(); }, 5000);
        if (window)
            delete window.data();
    }
}

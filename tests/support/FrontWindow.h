#pragma once

#include "ui/FrameworkWindow.h"

#include <QList>

// The frontmost open window of the class (made and not closed), or null: how a test finds a window
// the program opened and holds for itself.
template <typename Window> Window* FrontWindow()
{
    for (int i = 0; i < FrameworkWindow::WindowCount(); ++i) {
        if (auto* window = qobject_cast<Window*>(FrameworkWindow::Window(i)))
            return window;
    }
    return nullptr;
}

// Every open window of the class, the frontmost first; with shownOnly, only those that show (a
// window may be made and kept hidden until its first page arrives).
template <typename Window> QList<Window*> OpenWindows(bool shownOnly = false)
{
    QList<Window*> windows;
    for (int i = 0; i < FrameworkWindow::WindowCount(); ++i) {
        auto* window = qobject_cast<Window*>(FrameworkWindow::Window(i));
        if (window != nullptr && (!shownOnly || window->isVisible()))
            windows.append(window);
    }
    return windows;
}

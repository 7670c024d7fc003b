#pragma once

#include "ui/FrameworkWindow.h"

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

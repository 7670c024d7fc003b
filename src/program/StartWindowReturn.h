#pragma once

#include "app/PellidorApp.h"

#include <QObject>

// The windows above the shell never reach the start window themselves: when one of them ends and
// hands the student back (its HandedBack signal), the program shows a start window, the only
// window the student can go on from. Connected once per window, however often the window is
// handed a new quiz or session.
template <typename Window> void ShowStartWindowWhenHandedBack(Window* window)
{
    QObject::disconnect(window, &Window::HandedBack, nullptr, nullptr);
    QObject::connect(window, &Window::HandedBack, window, [] { App().ShowStartWindow(); });
}

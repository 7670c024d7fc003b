#pragma once

#include "program/StartWindowReturn.h"
#include "support/FrontWindow.h"
#include "support/Named.h"
#include "ui/HTMLViewer.h"
#include "ui/PopUpWindows.h"
#include "webquiz/winTestInternet.h"

// The Internet quiz window as the program's routes open it: the open one, or a new one, shown,
// whose quiz's end brings back the start window.
inline winTestInternet* ProgramsInternetQuizWindow()
{
    if (winTestInternet* open = FrontWindow<winTestInternet>())
        return open;
    auto* window = new winTestInternet;
    window->show();
    ShowStartWindowWhenHandedBack(window);
    return window;
}

// The window's quiz page viewer.
inline HTMLViewer* ViewerOf(const winTestInternet* window)
{
    return Named<HTMLViewer>(window, "htmViewer");
}

// The window's pop-up windows (its own, not those of its pop-ups).
inline PopUpWindows* PopUpsOf(const winTestInternet* window)
{
    return window->findChild<PopUpWindows*>(QString(), Qt::FindDirectChildrenOnly);
}

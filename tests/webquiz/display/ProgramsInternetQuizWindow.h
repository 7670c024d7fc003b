#pragma once

#include "program/StartWindowReturn.h"
#include "support/FrontWindow.h"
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

#pragma once

#include "program/StartWindowReturn.h"
#include "webquiz/winTestInternet.h"

// The Internet quiz window as the program's routes open it: the quiz's end brings back the start
// window.
inline winTestInternet* ProgramsInternetQuizWindow()
{
    winTestInternet* window = winTestInternet::Shared();
    ShowStartWindowWhenHandedBack(window);
    return window;
}

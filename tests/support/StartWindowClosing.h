#pragma once

#include "app/winMainWindow.h"
#include "support/FrontWindow.h"

// Closes the program's start window, if one is open, as it closes when it hands over to a
// session: it asks nothing and does not quit the program. It is deleted later, with the other
// windows closed meanwhile.
inline void CloseStartWindowAsOnHandOver()
{
    if (winMainWindow* start = FrontWindow<winMainWindow>())
        start->HandOver();
}

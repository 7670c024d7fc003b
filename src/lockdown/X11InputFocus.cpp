#include "lockdown/X11InputFocus.h"

#include "lockdown/X11Properties.h"
#include "lockdown/X11Stacking.h"

#include <QWindow>
#include <cstdlib>

void X11InputFocus::Activate(QWindow* window)
{
    if (window == nullptr)
        return;
    window->requestActivate();
    xcb_connection_t* x = X11Properties::Connection();
    const xcb_window_t id = X11Properties::IdOf(window);
    if (x == nullptr || id == XCB_WINDOW_NONE || X11Stacking::WindowManagerRuns())
        return;
    // Qt sets the input focus itself without a window manager, at the time of the last event it
    // read, which the X server ignores when the focus moved later than that; the window is given it
    // at the server's own time. Only a window shown (viewable) can have it: another is Qt's to give
    // it as it shows it.
    xcb_get_window_attributes_reply_t* attributes
        = xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, id), nullptr);
    const bool viewable = attributes != nullptr && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    free(attributes);
    if (!viewable)
        return;
    xcb_set_input_focus(x, XCB_INPUT_FOCUS_PARENT, id, XCB_CURRENT_TIME);
    xcb_flush(x);
}

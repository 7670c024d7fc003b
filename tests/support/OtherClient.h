#pragma once

#include <QByteArray>
#include <cstdlib>
#include <xcb/xcb.h>

// Another program on the test's X display, with a connection of its own: whether it may take the
// keyboard from everyone (an active grab, as a window manager takes it for its own keys, its window
// switcher and its menus), and a grab it holds until it lets go. Header only: just the display
// programs include it.
class OtherClient
{
public:
    OtherClient()
        : myConnection(xcb_connect(qgetenv("DISPLAY").constData(), nullptr))
    { }
    ~OtherClient()
    {
        LetGo();
        xcb_disconnect(myConnection);
    }
    OtherClient(const OtherClient&) = delete;
    OtherClient& operator=(const OtherClient&) = delete;

    bool Connected() const { return xcb_connection_has_error(myConnection) == 0; }

    // Takes the keyboard and holds it; false when another client holds it already.
    bool TakeKeyboard()
    {
        if (!Connected())
            return false;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(myConnection)).data->root;
        xcb_grab_keyboard_reply_t* reply = xcb_grab_keyboard_reply(myConnection,
            xcb_grab_keyboard(
                myConnection, 1, root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
            nullptr);
        myHolding = reply != nullptr && reply->status == XCB_GRAB_STATUS_SUCCESS;
        free(reply);
        return myHolding;
    }

    void LetGo()
    {
        if (!myHolding)
            return;
        myHolding = false;
        xcb_ungrab_keyboard(myConnection, XCB_CURRENT_TIME);
        // The round trip has the server done with it before the caller goes on.
        free(xcb_get_input_focus_reply(myConnection, xcb_get_input_focus(myConnection), nullptr));
    }

    // Whether the keyboard could be taken now: taken and let go again at once.
    bool CouldTakeKeyboard()
    {
        const bool taken = TakeKeyboard();
        LetGo();
        return taken;
    }

private:
    xcb_connection_t* myConnection;
    bool myHolding = false;
};

#pragma once

#include <QByteArray>
#include <cstdint>
#include <cstdlib>
#include <xcb/xcb.h>
#include <xcb/xinput.h>

// Another program on the test's X display, with a connection of its own: whether it may take the
// keyboard from everyone (an active grab, as a window manager takes it for its own keys, its window
// switcher and its menus), or one master keyboard of the X Input extension's, and a grab it holds
// until it lets go; a window of its own, on which it may put the input focus, as any client may.
// Header only: just the display programs include it.
class OtherClient
{
public:
    OtherClient()
        : myConnection(xcb_connect(qgetenv("DISPLAY").constData(), nullptr))
    {
        // The X server takes the extension's version 2 requests from a client that said it speaks
        // it.
        if (Connected())
            free(xcb_input_xi_query_version_reply(
                myConnection, xcb_input_xi_query_version(myConnection, 2, 2), nullptr));
    }
    ~OtherClient()
    {
        LetGo();
        xcb_disconnect(myConnection);
    }
    OtherClient(const OtherClient&) = delete;
    OtherClient& operator=(const OtherClient&) = delete;

    bool Connected() const { return xcb_connection_has_error(myConnection) == 0; }
    xcb_connection_t* Connection() const { return myConnection; }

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

    // Whether the master keyboard of that X Input device could be taken now, through the
    // extension's grab: taken and let go again at once.
    bool CouldTakeKeyboard(uint16_t device)
    {
        if (!Connected())
            return false;
        const uint32_t keys = XCB_INPUT_XI_EVENT_MASK_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_KEY_RELEASE;
        xcb_input_xi_grab_device_reply_t* reply = xcb_input_xi_grab_device_reply(myConnection,
            xcb_input_xi_grab_device(myConnection, Root(), XCB_CURRENT_TIME, XCB_CURSOR_NONE, device,
                XCB_INPUT_GRAB_MODE_22_ASYNC, XCB_INPUT_GRAB_MODE_22_ASYNC, XCB_INPUT_GRAB_OWNER_OWNER, 1,
                &keys),
            nullptr);
        const bool taken = reply != nullptr && reply->status == XCB_GRAB_STATUS_SUCCESS;
        free(reply);
        if (taken) {
            xcb_input_xi_ungrab_device(myConnection, XCB_CURRENT_TIME, device);
            RoundTrip();
        }
        return taken;
    }

    // Maps a window of its own, which takes the keys typed while it has the input focus; false
    // when it could not be made. A window manager shows it once it has taken it in (WindowShown).
    bool ShowWindow()
    {
        if (!Connected() || myWindow != XCB_WINDOW_NONE)
            return false;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(myConnection)).data;
        myWindow = xcb_generate_id(myConnection);
        const uint32_t values[]
            = { screen->white_pixel, XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_FOCUS_CHANGE };
        xcb_create_window(myConnection, XCB_COPY_FROM_PARENT, myWindow, screen->root, 40, 40, 300, 200, 0,
            XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK,
            values);
        xcb_map_window(myConnection, myWindow);
        RoundTrip();
        return Connected();
    }

    // Whether its window is shown (viewable), where the input focus can be put on it.
    bool WindowShown()
    {
        if (myWindow == XCB_WINDOW_NONE)
            return false;
        xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
            myConnection, xcb_get_window_attributes(myConnection, myWindow), nullptr);
        const bool shown = attributes != nullptr && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        free(attributes);
        return shown;
    }

    // Puts the X input focus on its window, at the X server's own time; false when the X server
    // refused (the window is not shown).
    bool TakeInputFocus()
    {
        if (myWindow == XCB_WINDOW_NONE)
            return false;
        xcb_generic_error_t* error = xcb_request_check(myConnection,
            xcb_set_input_focus_checked(myConnection, XCB_INPUT_FOCUS_PARENT, myWindow, XCB_CURRENT_TIME));
        free(error);
        return error == nullptr;
    }

    // Puts the X input focus on no window at all (None), where keys reach nobody but a client that
    // holds the keyboard, as any client may; false when the X server refused.
    bool PutInputFocusNowhere()
    {
        if (!Connected())
            return false;
        xcb_generic_error_t* error = xcb_request_check(myConnection,
            xcb_set_input_focus_checked(
                myConnection, XCB_INPUT_FOCUS_PARENT, XCB_WINDOW_NONE, XCB_CURRENT_TIME));
        free(error);
        return error == nullptr;
    }

    // Whether its window has the X input focus now.
    bool HasInputFocus()
    {
        xcb_get_input_focus_reply_t* focus
            = xcb_get_input_focus_reply(myConnection, xcb_get_input_focus(myConnection), nullptr);
        const bool has = focus != nullptr && myWindow != XCB_WINDOW_NONE && focus->focus == myWindow;
        free(focus);
        return has;
    }

    // How many key presses its window was told of so far.
    int KeysReceived()
    {
        while (xcb_generic_event_t* event = xcb_poll_for_event(myConnection)) {
            if ((event->response_type & 0x7F) == XCB_KEY_PRESS)
                ++myKeysReceived;
            free(event);
        }
        return myKeysReceived;
    }

private:
    xcb_window_t Root() const { return xcb_setup_roots_iterator(xcb_get_setup(myConnection)).data->root; }

    // The X server done with every request sent so far.
    void RoundTrip()
    {
        free(xcb_get_input_focus_reply(myConnection, xcb_get_input_focus(myConnection), nullptr));
    }

    xcb_connection_t* myConnection;
    bool myHolding = false;
    xcb_window_t myWindow = XCB_WINDOW_NONE;
    int myKeysReceived = 0;
};

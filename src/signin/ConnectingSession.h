#pragma once

// The session a connecting window stands for, as the window sees it: the window is handed it when
// it is shown and holds it until the window has closed.
class ConnectingSession
{
public:
    virtual ~ConnectingSession() = default;

    // Starts the connection (the window's timer, 100 ms after the window was made).
    virtual void Connect() = 0;
    // The window's Cancel: the connection is dropped at once, nothing is sent, and nothing the
    // session hears afterwards acts.
    virtual void Cancel() = 0;
};

#pragma once

#include "app/SessionRoutes.h"
#include "signin/DesktopSessionWindows.h"

#include <functional>

// The program's routes from the start window up to the session's windows: every session is made
// with the desktop session windows, and a hand-over to a session shows the connecting window,
// which connects the current session (PellidorGlobal::TheConnection) 100 ms later. The Internet
// quiz window is reached through a hook until it is part of the program.
class DesktopSessionRoutes : public SessionRoutes
{
public:
    DesktopSessionWindows& Desktop() { return myWindows; }

    SessionWindows& Windows() override { return myWindows; }
    void ShowConnectingWindow() override;
    void ShowInternetQuiz(const QString& text) override;

    // Opens the Internet quiz window for the typed text.
    std::function<void(const QString&)> ShowInternetQuizHook;

private:
    DesktopSessionWindows myWindows;
};

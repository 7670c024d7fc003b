#pragma once

#include "app/SessionRoutes.h"

#include <QPointer>

class winTestInternet;

// The program's routes from the start window (and the "--connect=" start-up) up to the windows
// above the shell: a local-network quiz is a new session (DesktopSession) handed to the connecting
// window, which connects it 100 ms later and holds it until the session opens its quiz in a new
// test window, which then holds it; an Internet quiz opens in the Internet quiz window; the web
// links of a locked-down quiz open in the program's own browser windows; and a test window that
// holds unsent answers is found for the start window. main() installs them
// (PellidorGlobal::SetRoutes); the end-to-end tests install the same ones.
class DesktopSessionRoutes : public SessionRoutes
{
public:
    // The web links of a locked-down quiz open in the program's own browser windows from now on
    // (InstallLockedDesktopBrowserWindows).
    DesktopSessionRoutes();

    void ConnectToQuiz(const QString& address, const QString& quizID) override;
    // One Internet quiz window at a time: the open one, or a new one.
    void ShowInternetQuiz(const QString& text) override;
    // The frontmost test window that holds answers not sent yet.
    FrameworkWindow* WindowHoldingUnsentAnswers() override;

private:
    QPointer<winTestInternet> myInternetQuizWindow;
};

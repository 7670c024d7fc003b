/*
 * Starts quizzes for the desktop and finds a test window whose answers are still unsent.
 * Local-network quizzes each get a DesktopSession, while Internet quizzes share one window for as
 * long as it stays open.
 */
#include "program/DesktopSessionRoutes.h"

#include "program/DesktopSession.h"
#include "program/LockedDesktopBrowserWindows.h"
#include "program/StartWindowReturn.h"
#include "testwindow/winTest.h"
#include "webquiz/winTestInternet.h"

DesktopSessionRoutes::DesktopSessionRoutes()
{
    InstallLockedDesktopBrowserWindows();
}

void DesktopSessionRoutes::ConnectToQuiz(const QString& address, const QString& quizID)
{
    // The session's connecting window holds it from now on.
    DesktopSession::Make(address, quizID);
}

void DesktopSessionRoutes::ShowInternetQuiz(const QString& text)
{
    // The pointer turns null when the window is deleted, but a closed window may still exist, so
    // both are tested.
    if (myInternetQuizWindow.isNull() || !myInternetQuizWindow->IsOpen()) {
        myInternetQuizWindow = new winTestInternet;
        myInternetQuizWindow->show();
        ShowStartWindowWhenHandedBack(myInternetQuizWindow.data());
    }
    myInternetQuizWindow->ShowFor(text);
}

FrameworkWindow* DesktopSessionRoutes::WindowHoldingUnsentAnswers()
{
    for (int i = 0; i < FrameworkWindow::WindowCount(); ++i) {
        // Windows of other types give null here and are passed over.
        if (auto* test = qobject_cast<winTest*>(FrameworkWindow::Window(i));
            test != nullptr && test->HoldsUnsentAnswers())
            return test;
    }
    return nullptr;
}

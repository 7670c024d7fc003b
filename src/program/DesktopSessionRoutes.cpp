#include "program/DesktopSessionRoutes.h"

#include "program/DesktopSession.h"
#include "program/LockedDesktopBrowserWindows.h"
#include "program/StartWindowReturn.h"
#include "signin/winConnecting.h"
#include "testwindow/winTest.h"
#include "webquiz/winTestInternet.h"

DesktopSessionRoutes::DesktopSessionRoutes()
{
    InstallLockedDesktopBrowserWindows();
}

void DesktopSessionRoutes::ConnectToQuiz(const QString& address, const QString& quizID)
{
    winConnecting* window = winConnecting::Instance();
    ShowStartWindowWhenHandedBack(window);
    window->SetSession(DesktopSession::Make(address, quizID));
    window->show();
}

void DesktopSessionRoutes::ShowInternetQuiz(const QString& text)
{
    winTestInternet* window = winTestInternet::Shared();
    ShowStartWindowWhenHandedBack(window);
    window->ShowFor(text);
}

FrameworkWindow* DesktopSessionRoutes::WindowHoldingUnsentAnswers()
{
    for (int i = 0; i < FrameworkWindow::WindowCount(); ++i) {
        if (auto* test = qobject_cast<winTest*>(FrameworkWindow::Window(i));
            test != nullptr && test->HoldsUnsentAnswers())
            return test;
    }
    return nullptr;
}

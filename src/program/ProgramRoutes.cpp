/*
 * Fills the session windows' hooks with lambdas that capture nothing and look up the test window,
 * Internet quiz window or connection when called. A hook therefore keeps no window alive and acts
 * on whichever one exists at that moment. The hooks must be assigned before a session calls them.
 */
#include "program/ProgramRoutes.h"

#include "app/PellidorGlobal.h"
#include "app/winMainWindow.h"
#include "program/LockedDesktopBrowserWindows.h"
#include "session/ConnectionSocket.h"
#include "signin/DesktopSessionRoutes.h"
#include "testwindow/winTest.h"
#include "webquiz/winTestInternet.h"

void ConnectProgramRoutes(DesktopSessionRoutes& routes)
{
    InstallLockedDesktopBrowserWindows();
    routes.ShowInternetQuizHook = [](const QString& text) { winTestInternet::Shared()->ShowFor(text); };
    DesktopSessionWindows& windows = routes.Desktop();
    windows.ShowTestHook
        = [](const std::shared_ptr<Quiz>& quiz, const std::shared_ptr<studentRecord>& student) {
              winTest* window = winTest::Get();
              // A page that cannot be built ends the session: the window has told the student and
              // closes itself, and the start window comes back.
              QObject::connect(window, &winTest::LoadingFailed, window, [] {
                  // The local shared_ptr keeps the connection alive through Close(); with no
                  // connection, the start window is still shown.
                  if (const std::shared_ptr<ConnectionSocket> connection = PellidorGlobal::TheConnection())
                      connection->Close();
                  winMainWindow::Shared()->show();
              });
              // Comes after the connect, so a LoadingFailed emitted during ShowFor is already
              // handled.
              window->ShowFor(quiz, student, false, nullptr);
          };
    windows.SetTestWindowsShowResultsHook = [](bool visible) {
        if (winTest* window = winTest::Find())
            window->SetDoShowResults(visible);
    };
    windows.TestWindowHoldsUnsentAnswersHook = [] {
        const winTest* window = winTest::Find();
        // With no test window the answer is false: nothing is unsent.
        return window != nullptr && window->HoldsUnsentAnswers();
    };
    windows.TestWindowResultsNotSentHook = [] {
        if (winTest* window = winTest::Find())
            window->ResultsNotSent();
    };
    windows.CloseTestWindowHook = [](FrameworkWindow* window) {
        // Set before close(), which delivers the close event synchronously; any other kind of
        // window is simply closed.
        if (auto* test = qobject_cast<winTest*>(window))
            test->AmClosingMyself = true;
        window->close();
    };
}

// The pellidor program: start-up only. The application object does the rest.
#include "app/MainMenuBar.h"
#include "app/PellidorApp.h"
#include "app/PellidorApplication.h"
#include "app/PellidorGlobal.h"
#include "app/winMainWindow.h"
#include "session/ConnectionSocket.h"
#include "signin/DesktopSessionRoutes.h"
#include "testwindow/winTest.h"
#include "util/FileTypes.h"
#include "util/gui/GeneralDialogs.h"
#include "webquiz/winTestInternet.h"

#include <QTimer>

int main(int argc, char** argv)
{
    FileTypes::Initialize();
    PellidorApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("Brelvox Pellidor"));
    application.setApplicationVersion(App().LongVersion());
    // The program quits only on its own paths: the start window's close, Quit, the error dialog.
    application.setQuitOnLastWindowClosed(false);
    DialogReporter::Install();

    // The windows above the shell: the session's windows, the test window and the Internet quiz
    // window, which lie above the layers that call them.
    DesktopSessionRoutes routes;
    routes.ShowInternetQuizHook = [](const QString& text) { winTestInternet::Shared()->ShowFor(text); };
    DesktopSessionWindows& windows = routes.Desktop();
    windows.ShowTestHook
        = [](const std::shared_ptr<Quiz>& quiz, const std::shared_ptr<studentRecord>& student) {
              winTest* window = winTest::Get();
              // A page that cannot be built ends the session: the window has told the student and
              // closes itself, and the start window comes back.
              QObject::connect(window, &winTest::LoadingFailed, window, [] {
                  if (const std::shared_ptr<ConnectionSocket> connection = PellidorGlobal::TheConnection())
                      connection->Close();
                  winMainWindow::Shared()->show();
              });
              window->ShowFor(quiz, student, false, nullptr);
          };
    windows.SetTestWindowsShowResultsHook = [](bool visible) {
        if (winTest* window = winTest::Find())
            window->SetDoShowResults(visible);
    };
    windows.TestWindowHoldsUnsentAnswersHook = [] {
        const winTest* window = winTest::Find();
        return window != nullptr && window->HoldsUnsentAnswers();
    };
    windows.TestWindowResultsNotSentHook = [] {
        if (winTest* window = winTest::Find())
            window->ResultsNotSent();
    };
    windows.CloseTestWindowHook = [](FrameworkWindow* window) {
        if (auto* test = qobject_cast<winTest*>(window))
            test->AmClosingMyself = true;
        window->close();
    };
    PellidorGlobal::SetRoutes(&routes);

    PellidorApp& app = App();
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &app, [&app] { app.Event_Close(); });
    // The open event comes from the event loop, so an error in it reaches the error dialog.
    QTimer::singleShot(0, &app, [&app] { app.Event_Open(); });

    const int status = application.exec();

    PellidorGlobal::Release();
    MainMenuBar::Release();
    PellidorGlobal::SetRoutes(nullptr);
    return status;
}

// The pellidor program: start-up only. The application object does the rest.
#include "app/GuardedApplication.h"
#include "app/MainMenuBar.h"
#include "app/PellidorApp.h"
#include "app/PellidorGlobal.h"
#include "platform/gui/SharedGraphicsContext.h"
#include "program/DesktopSessionRoutes.h"
#include "util/FileTypes.h"
#include "util/gui/GeneralDialogs.h"

#include <QTimer>

int main(int argc, char** argv)
{
    FileTypes::Initialize();
    // No OpenGL at start-up: the first web view or video makes the shared context.
    SharedGraphicsContext::PostponeUntilNeeded();
    GuardedApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("Brelvox Pellidor"));
    application.setApplicationVersion(App().LongVersion());
    // The program quits only on its own paths: the start window's close, Quit, the error dialog.
    application.setQuitOnLastWindowClosed(false);
    DialogReporter::Install();

    // The windows above the shell: the sessions with their windows and the Internet quiz window,
    // which lie above the layers that call them.
    DesktopSessionRoutes routes;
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

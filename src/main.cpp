// The pellidor program: start-up only. The application object does the rest.
#include "app/GuardedApplication.h"
#include "app/PellidorApp.h"
#include "app/PellidorGlobal.h"
#include "fonts/TextFonts.h"
#include "platform/gui/SharedGraphicsContext.h"
#include "program/DesktopSessionRoutes.h"
#include "program/ProgramEnd.h"
#include "util/FileTypes.h"
#include "util/TerminationSignals.h"
#include "util/gui/GeneralDialogs.h"

#include <QTimer>
#include <cstdlib>

namespace {

int runProgram(int argc, char** argv, int& endedBySignal)
{
    FileTypes::Initialize();
    // No OpenGL at start-up: the first web view or video makes the shared context.
    SharedGraphicsContext::PostponeUntilNeeded();
    GuardedApplication application(argc, argv);
    // The styled text and the controls learn which characters no installed font has from the
    // system's list of fonts, not from a search of them by Qt.
    TextFonts::UseInstalledFonts();
    application.setApplicationName(QStringLiteral("Brelvox Pellidor"));
    application.setApplicationVersion(App().LongVersion());
    // The program quits only on its own paths: the start window's close, Quit, the error dialog,
    // the termination signals.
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
    // TERM, INT and HUP end the program as Quit does, with its close event.
    const TerminationSignals terminationSignals([&app] { app.Quit(); });

    const int status = application.exec();
    endedBySignal = terminationSignals.Received();

    // The windows, their movies and the program's threads beside the windows go while the
    // application and its platform stand. A thread still inside the graphics driver or the media
    // framework by then would meet the platform going under it: the process ends now instead, as
    // it was to end (its temporary folder went as the event loop ended).
    if (!ProgramEnd::ReleaseBeforeTheApplication()) {
        if (endedBySignal != 0)
            TerminationSignals::EndBy(endedBySignal);
        std::_Exit(status);
    }
    PellidorGlobal::Release();
    PellidorGlobal::SetRoutes(nullptr);
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    int endedBySignal = 0;
    const int status = runProgram(argc, argv, endedBySignal);
    // Once everything is cleaned up and gone, whoever started the program learns which signal
    // ended it.
    if (endedBySignal != 0)
        TerminationSignals::EndBy(endedBySignal);
    return status;
}

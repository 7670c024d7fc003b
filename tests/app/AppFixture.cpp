/*
 * Puts the application's shared state back to a known start around each test, closing the shell's
 * windows before the session objects they may still use are released.
 */
#include "AppFixture.h"

#include "app/winAbout.h"
#include "peers/WaitFor.h"
#include "support/FrontWindow.h"
#include "support/StartWindowClosing.h"

#include <QCoreApplication>
#include <QEvent>

void AppFixture::SetUp()
{
    CloseShellWindows();
    PellidorGlobal::Release();
    PellidorGlobal::SetRoutes(&routes);
    // Must come after CloseShellWindows(), which leaves an empty quit handler installed.
    App().SetQuitForTesting([this] { ++quitRequests; });
}

void AppFixture::TearDown()
{
    CloseShellWindows();
    PellidorGlobal::Release();
    PellidorGlobal::SetRoutes(nullptr);
    App().SetQuitForTesting(nullptr);
}

void AppFixture::CloseShellWindows()
{
    App().SetQuitForTesting([] {});
    CloseStartWindowAsOnHandOver();
    if (winAbout* about = FrontWindow<winAbout>())
        about->close();
    // The closed windows are deleted later.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TestPeers::RunPendingEvents();
}

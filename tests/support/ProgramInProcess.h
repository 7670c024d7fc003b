#pragma once

#include "app/PellidorApp.h"
#include "app/PellidorGlobal.h"
#include "peers/WaitFor.h"
#include "program/DesktopSessionRoutes.h"
#include "support/FrontWindow.h"
#include "support/StartWindowClosing.h"
#include "testwindow/winTest.h"
#include "util/General.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QtGlobal>

// The whole program in this process, as the road tests and benchmarks drive it: its session port
// points at the test teacher server and its discovery at a port of 127.0.0.1, nowhere else.
inline void PointProgramAtLoopback(quint16 sessionPort, quint16 discoveryPort)
{
    qputenv("PELLIDOR_SESSION_PORT", QByteArray::number(sessionPort));
    qputenv("PELLIDOR_DISCOVERY_PORT", QByteArray::number(discoveryPort));
    qputenv("PELLIDOR_DISCOVERY_ADDRESS", "127.0.0.1");
    qputenv("PELLIDOR_DISCOVERY_BIND_ADDRESS", "127.0.0.1");
}

// Closes every window the road opened, lets the program's routes, its dialogs (`reporter`, if it
// is still the current one) and its quit go, and gives the ports back to the machine. Discovery
// stays on 127.0.0.1, as the tests' main put it: unset, the program's defaults would send a later
// case's discovery request to the network's broadcast address.
inline void EndProgramInProcess(Reporter* reporter)
{
    while (winTest* window = FrontWindow<winTest>())
        window->CloseMyself();
    CloseStartWindowAsOnHandOver();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    PellidorGlobal::Release();
    TestPeers::RunPendingEvents();
    PellidorGlobal::SetRoutes(nullptr);
    if (General::CurrentReporter() == reporter)
        General::SetReporter(nullptr);
    App().SetQuitForTesting(nullptr);
    for (const char* name : { "PELLIDOR_SESSION_PORT", "PELLIDOR_DISCOVERY_PORT" })
        qunsetenv(name);
    qputenv("PELLIDOR_DISCOVERY_ADDRESS", "127.0.0.1");
    qputenv("PELLIDOR_DISCOVERY_BIND_ADDRESS", "127.0.0.1");
}

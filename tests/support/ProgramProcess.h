#pragma once

#include "peers/DiscoveryAnnouncer.h"
#include "peers/WaitFor.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

// The pellidor program itself, started as a process on the test's display, as a student starts
// it: its discovery on a free port of 127.0.0.1, never the network's, and the settings given
// added to its environment (its session port, its quiz host). The program beside this test
// program's folder: under the sanitizers, their build of it. Header only: just the display
// programs that start it include it.
class ProgramProcess
{
public:
    // `endWaitMs` (on a quiet machine, scaled by the load) is how long the end of a run that is
    // still there may take after a kill: a stop for a hang only.
    explicit ProgramProcess(const QStringList& arguments,
        const QProcessEnvironment& settings = QProcessEnvironment(), int endWaitMs = 60000)
        : myEndWaitMs(endWaitMs)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(
            QStringLiteral("PELLIDOR_DISCOVERY_PORT"), QString::number(TestPeers::FreeLoopbackUdpPort()));
        environment.insert(QStringLiteral("PELLIDOR_DISCOVERY_ADDRESS"), QStringLiteral("127.0.0.1"));
        environment.insert(QStringLiteral("PELLIDOR_DISCOVERY_BIND_ADDRESS"), QStringLiteral("127.0.0.1"));
        environment.insert(settings);
        process.setProcessEnvironment(environment);
        process.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/pellidor"));
        process.setArguments(arguments);
        process.start();
    }
    // A run that is still there is ended, and gone before the next one starts, its windows with it.
    ~ProgramProcess()
    {
        process.terminate();
        process.waitForFinished(TestPeers::Deadline(5000));
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(TestPeers::Deadline(myEndWaitMs));
        }
    }
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    // The end of what the program wrote to its standard error, for a failure's message.
    std::string ErrorOutputTail() { return process.readAllStandardError().right(6000).toStdString(); }

    QProcess process;

private:
    int myEndWaitMs;
};

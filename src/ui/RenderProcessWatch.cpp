#include "ui/RenderProcessWatch.h"

#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <sys/syscall.h>
#include <unistd.h>

RenderProcessWatch::RenderProcessWatch(QObject* parent)
    : QObject(parent)
{ }

RenderProcessWatch::~RenderProcessWatch()
{
    Forget();
}

void RenderProcessWatch::Watch(qint64 pid)
{
    if (pid == myPid && (myDescriptor >= 0 || pid <= 0))
        return;
    Forget();
    if (pid <= 0)
        return;
    myPid = pid;
    myDescriptor = static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0));
    if (myDescriptor < 0) {
        // Gone before it could be watched; a system without the call leaves the engine's own notice.
        if (errno == ESRCH)
            QTimer::singleShot(0, this, [this, pid] {
                if (myPid == pid)
                    ReportEnded();
            });
        return;
    }
    // The descriptor reads as ready once the process has ended.
    myNotifier = new QSocketNotifier(myDescriptor, QSocketNotifier::Read, this);
    connect(myNotifier, &QSocketNotifier::activated, this, &RenderProcessWatch::ReportEnded);
}

bool RenderProcessWatch::End()
{
    if (myDescriptor < 0)
        return false;
    return ::syscall(SYS_pidfd_send_signal, myDescriptor, SIGKILL, nullptr, 0) == 0;
}

void RenderProcessWatch::ReportEnded()
{
    const qint64 ended = myPid;
    // Once: the descriptor stays ready for as long as it is open.
    if (myNotifier != nullptr)
        myNotifier->setEnabled(false);
    emit Ended(ended);
}

void RenderProcessWatch::Forget()
{
    delete myNotifier;
    myNotifier = nullptr;
    if (myDescriptor >= 0)
        ::close(myDescriptor);
    myDescriptor = -1;
    myPid = 0;
}

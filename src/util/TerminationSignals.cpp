#include "util/TerminationSignals.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr int kTerminationSignals[] = { SIGTERM, SIGINT, SIGHUP };

// The pipe's end the handler writes into; -1 while no handler is installed.
volatile sig_atomic_t terminationPipe = -1;

void setDisposition(int signal, void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}

// Only what is safe inside a signal handler: write, sigaction, errno kept.
extern "C" void onTerminationSignal(int signal)
{
    const int savedErrno = errno;
    const int pipe = terminationPipe;
    if (pipe >= 0) {
        const unsigned char number = static_cast<unsigned char>(signal);
        [[maybe_unused]] const ssize_t written = ::write(pipe, &number, 1);
    }
    // A second one of the kind ends the process at once.
    setDisposition(signal, SIG_DFL);
    errno = savedErrno;
}

} // namespace

TerminationSignals::TerminationSignals(std::function<void()> quit, QObject* parent)
    : QObject(parent)
    , myQuit(std::move(quit))
{
    int ends[2] = { -1, -1 };
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    myReadEnd = ends[0];
    myWriteEnd = ends[1];
    myNotifier = new QSocketNotifier(myReadEnd, QSocketNotifier::Read, this);
    connect(myNotifier, &QSocketNotifier::activated, this, &TerminationSignals::Read);
    terminationPipe = myWriteEnd;
    for (const int signal : kTerminationSignals)
        setDisposition(signal, onTerminationSignal);
}

TerminationSignals::~TerminationSignals()
{
    for (const int signal : kTerminationSignals)
        setDisposition(signal, SIG_DFL);
    terminationPipe = -1;
    delete myNotifier;
    if (myReadEnd >= 0)
        ::close(myReadEnd);
    if (myWriteEnd >= 0)
        ::close(myWriteEnd);
}

void TerminationSignals::Read()
{
    unsigned char number = 0;
    bool first = false;
    while (::read(myReadEnd, &number, 1) == 1) {
        if (myReceived == 0) {
            myReceived = number;
            first = true;
        }
    }
    if (first && myQuit)
        myQuit();
}

void TerminationSignals::EndBy(int signal)
{
    setDisposition(signal, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
    // Not reached for a signal whose default ends the process.
    std::_Exit(128 + signal);
}

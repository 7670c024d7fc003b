#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

// The signals with which the system, a session's end or the student's terminal end a program
// (TERM, INT, HUP), turned into the program's own quit: its end cleans up as the student's Quit
// does (the private temporary folder goes, with the media written out into it). Left to their
// default, they end the process on the spot and leave that folder behind until the next run.
//
// A signal handler may do almost nothing safely: it writes the signal's number into a pipe whose
// other end the event loop watches, and the quit runs there. A second signal of the same kind ends
// the process at once, as if none were caught, should the first quit hang. One object at a time
// in a process.
class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    // Catches the signals from now on; quit runs in the event loop for the first one that comes.
    explicit TerminationSignals(std::function<void()> quit, QObject* parent = nullptr);
    // Leaves the signals to their default handling again.
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // The first signal that came, 0 when none did.
    int Received() const { return myReceived; }

    // Ends the process by the signal, in its default handling, once the program has cleaned up:
    // whoever started the program sees it ended by that signal, as an uncaught one would have.
    [[noreturn]] static void EndBy(int signal);

private:
    void Read();

    std::function<void()> myQuit;
    int myReadEnd = -1;
    int myWriteEnd = -1;
    QSocketNotifier* myNotifier = nullptr;
    int myReceived = 0;
};

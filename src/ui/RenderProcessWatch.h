#pragma once

#include <QObject>

class QSocketNotifier;

// Watches one of the web engine's processes by a descriptor of the process itself (Linux's pidfd),
// not by its number alone: Ended comes from the program's own event loop as the process ends,
// however it ends. The engine's own notice of a page's process that has ended is one of its tasks,
// which the engine runs only once it is back from the call it is in: while a page's dialog waits
// for the student, the engine is inside that dialog's call, and the dead page would stand until the
// dialog is answered. The descriptor also ends the very process it names (End), never another
// that has since been given the same number.
class RenderProcessWatch : public QObject
{
    Q_OBJECT

public:
    explicit RenderProcessWatch(QObject* parent);
    ~RenderProcessWatch() override;

    // Watches the process numbered pid from now on, in place of the one watched before (0: none).
    // One that has ended already reports Ended from the event loop.
    void Watch(qint64 pid);
    qint64 Watched() const { return myPid; }

    // Ends the watched process at once (SIGKILL): whether it was asked to.
    bool End();

signals:
    void Ended(qint64 pid);

private:
    void Forget();
    void ReportEnded();

    qint64 myPid = 0;
    int myDescriptor = -1;
    QSocketNotifier* myNotifier = nullptr;
};

// Compiled only into builds with PELLIDOR_PLANTED_FAULTS (src/CMakeLists.txt).
#include "platform/SteppedWork.h"

#include "platform/PlantedFaults.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QThread>
#include <array>
#include <atomic>

namespace SteppedWork {

namespace {

struct Counts
{
    std::atomic<qint64> steps { 0 };
    std::atomic<qint64> largest { 0 };
    std::atomic<qint64> total { 0 };
    std::atomic<qint64> turns { 0 };
    std::atomic<qint64> mostInOneTurn { 0 };
    // The turn of the application's event loop in which the last step was taken, and the steps
    // taken in it.
    qint64 lastTurn = -1;
    qint64 inThisTurn = 0;
};

std::array<Counts, kKindCount> tallies;
std::atomic<bool> oneStepATurn { false };

// Tells the turns of the application's event loop apart: a step on the application's thread posts
// it a message (unless one is on its way), which the loop hands over at its next turn, and the
// turn's number goes up then. Two steps with a number between them had the loop turn between them.
class TurnMarker : public QObject
{
public:
    qint64 Turn() const { return myTurn; }
    void Mark()
    {
        if (myPosted)
            return;
        myPosted = true;
        QCoreApplication::postEvent(this, new QEvent(QEvent::User));
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        myPosted = false;
        ++myTurn;
        return true;
    }

private:
    qint64 myTurn = 0;
    bool myPosted = false;
};

// Null off the application's thread, or before there is an application.
TurnMarker* marker()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr || QThread::currentThread() != application->thread())
        return nullptr;
    static TurnMarker* made = new TurnMarker;
    return made;
}

Counts& countsOf(Kind kind)
{
    return tallies.at(static_cast<size_t>(kind));
}

} // namespace

void Count(Kind kind, qint64 size)
{
    Counts& counts = countsOf(kind);
    if (TurnMarker* turns = marker()) {
        if (counts.lastTurn != turns->Turn()) {
            if (counts.lastTurn >= 0)
                counts.turns.fetch_add(1, std::memory_order_relaxed);
            counts.inThisTurn = 0;
        }
        counts.lastTurn = turns->Turn();
        if (++counts.inThisTurn > counts.mostInOneTurn.load(std::memory_order_relaxed))
            counts.mostInOneTurn.store(counts.inThisTurn, std::memory_order_relaxed);
        turns->Mark();
    }
    counts.steps.fetch_add(1, std::memory_order_relaxed);
    counts.total.fetch_add(size, std::memory_order_relaxed);
    qint64 largest = counts.largest.load(std::memory_order_relaxed);
    while (
        size > largest && !counts.largest.compare_exchange_weak(largest, size, std::memory_order_relaxed)) { }
}

bool OneStepATurn()
{
    return oneStepATurn.load(std::memory_order_relaxed);
}

void SetOneStepATurnForTesting(bool oneStep)
{
    // With the seams switched off the work's turns stay the program's own, as in a build without
    // them.
    if (PlantedFaults::SeamsCompiledIn())
        oneStepATurn.store(oneStep, std::memory_order_relaxed);
}

Tally TallyOf(Kind kind)
{
    if (!PlantedFaults::SeamsCompiledIn())
        return {};
    const Counts& counts = countsOf(kind);
    return Tally { counts.steps.load(std::memory_order_relaxed),
        counts.largest.load(std::memory_order_relaxed), counts.total.load(std::memory_order_relaxed),
        counts.turns.load(std::memory_order_relaxed), counts.mostInOneTurn.load(std::memory_order_relaxed) };
}

void ResetForTesting()
{
    oneStepATurn.store(false, std::memory_order_relaxed);
    for (Counts& counts : tallies) {
        counts.steps.store(0, std::memory_order_relaxed);
        counts.largest.store(0, std::memory_order_relaxed);
        counts.total.store(0, std::memory_order_relaxed);
        counts.turns.store(0, std::memory_order_relaxed);
        counts.mostInOneTurn.store(0, std::memory_order_relaxed);
        counts.lastTurn = -1;
        counts.inThisTurn = 0;
    }
}

} // namespace SteppedWork

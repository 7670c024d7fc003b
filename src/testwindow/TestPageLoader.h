#pragma once

#include "util/CooperativeSteps.h"

#include <QObject>
#include <cstdint>
#include <functional>
#include <optional>

class QTimer;

// The test window's loader thread as the program runs it: work in cooperative steps on the GUI
// thread, a few milliseconds of steps per turn of the event loop, so the window, its timers and
// the session stay live while the page is built. The work yields between panels (and inside them);
// each turn runs it from yield to yield until about 4 ms have passed.
//
// An error raised by the work ends it and is handed to the failure handler. Stop ends the work at
// its next turn (at once when no step is running); the loader never runs a step after Stop, so a
// window that is closing can stop it and let its panels go.
class TestPageLoader : public QObject
{
    Q_OBJECT

public:
    explicit TestPageLoader(QObject* parent = nullptr);
    ~TestPageLoader() override;

    // Starts the work; it begins at the next turn of the event loop. The failure handler gets the
    // error's text.
    void Start(CooperativeSteps work, std::function<void(const QString&)> failed);
    // Whether the work has been started and has neither ended nor been stopped.
    bool IsRunning() const;
    void Stop();
    // How long the work runs in one turn of the event loop: about 4 ms unless set.
    void SetTurnLength(qint64 nanoseconds) { myTurnNs = nanoseconds; }
    static constexpr qint64 kTurnNs = 4'000'000;

#ifdef PELLIDOR_PLANTED_FAULTS
    // For tests, in the builds with the seams only (PELLIDOR_PLANTED_FAULTS: the test and fuzz
    // builds, never a release): stands in for a machine of the test's speed. The loader takes only
    // so many more steps (each from one yield of the work to the next), then waits until it is
    // given more; none (the program's way) lets it take as many as its turns hold. A test that
    // needs the page still being built at some point paces it so, whatever the build's and the
    // machine's speed. While the seams are switched off (PlantedFaults::SeamsCompiledIn) a budget
    // gives the loader the fastest pace a build without them can have instead: the whole of its
    // work in one turn.
    void SetStepBudgetForTesting(std::optional<int64_t> steps);
#else
    // A build without the seams takes as many steps as its turns hold: a test that paces the
    // loader needs the seams, as the test builds have them.
    void SetStepBudgetForTesting(std::optional<int64_t>)
    { }
#endif

private:
    void RunOneStep();
#ifdef PELLIDOR_PLANTED_FAULTS
    bool StepBudgetSpent() const
    {
        return myStepBudget && *myStepBudget <= 0;
    }
    void TakeFromStepBudget()
    {
        if (myStepBudget)
            --*myStepBudget;
    }
    bool WholeWorkATurn() const
    {
        return myWholeWorkATurn;
    }
#else
    // A release paces the loader by its turns alone: the compiler drops these.
    static constexpr bool StepBudgetSpent()
    {
        return false;
    }
    static constexpr void TakeFromStepBudget()
    { }
    static constexpr bool WholeWorkATurn()
    {
        return false;
    }
#endif

    QTimer* myTimer;
    CooperativeSteps myWork;
    std::function<void(const QString&)> myFailed;
    bool myRunning = false;
    bool myStepping = false;
    bool myStopAsked = false;
    qint64 myTurnNs = kTurnNs;
#ifdef PELLIDOR_PLANTED_FAULTS
    std::optional<int64_t> myStepBudget;
    bool myWholeWorkATurn = false;
#endif
};

#include "testwindow/TestPageLoader.h"

#include "platform/SteppedWork.h"

#include <QElapsedTimer>
#include <QTimer>
#include <exception>

#ifdef PELLIDOR_PLANTED_FAULTS
#include "platform/PlantedFaults.h"
#endif

TestPageLoader::TestPageLoader(QObject* parent)
    : QObject(parent)
    , myTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("TestLoadThread1"));
    // One step at every turn of the event loop: whatever else is waiting runs in between.
    myTimer->setInterval(0);
    connect(myTimer, &QTimer::timeout, this, &TestPageLoader::RunOneStep);
}

TestPageLoader::~TestPageLoader() = default;

void TestPageLoader::Start(CooperativeSteps work, std::function<void(const QString&)> failed)
{
    myWork = std::move(work);
    myFailed = std::move(failed);
    myRunning = true;
    myStopAsked = false;
    myTimer->start();
}

bool TestPageLoader::IsRunning() const
{
    return myRunning;
}

void TestPageLoader::Stop()
{
    myRunning = false;
    myTimer->stop();
    if (myStepping) {
        // The step under way finishes its turn; the work is let go after it.
        myStopAsked = true;
        return;
    }
    myWork = CooperativeSteps();
}

#ifdef PELLIDOR_PLANTED_FAULTS
void TestPageLoader::SetStepBudgetForTesting(std::optional<int64_t> steps)
{
    if (!PlantedFaults::SeamsCompiledIn()) {
        // A build without the seams takes the steps its turns hold, which on a machine fast enough
        // is the whole of the work in the turn that starts it: a test that paces the loader meets
        // that pace here, and fails as it would in such a build unless it asked whether the loader
        // can be held. Letting it go at its own pace (none) changes nothing.
        if (steps)
            myWholeWorkATurn = true;
        return;
    }
    myStepBudget = steps;
    if (myRunning && !StepBudgetSpent())
        myTimer->start();
}
#endif

void TestPageLoader::RunOneStep()
{
    if (!myRunning || myStepping)
        return;
    if (StepBudgetSpent()) {
        // Until the test gives it more steps.
        myTimer->stop();
        return;
    }
    myStepping = true;
    bool more = false;
    QString failure;
    bool failed = false;
    try {
        // Steps follow each other within one turn for a few milliseconds: each turn of the event
        // loop has a cost of its own, many times that of a short step.
        QElapsedTimer turn;
        turn.start();
        do {
            TakeFromStepBudget();
            more = myWork.Step();
        } while (more && !myStopAsked && (turn.nsecsElapsed() < myTurnNs || WholeWorkATurn())
            && !StepBudgetSpent() && !SteppedWork::OneStepATurn());
    } catch (const std::exception& error) {
        failed = true;
        failure = QString::fromUtf8(error.what());
    } catch (...) {
        failed = true;
        failure = QStringLiteral("unknown error");
    }
    myStepping = false;
    if (myStopAsked) {
        myStopAsked = false;
        myWork = CooperativeSteps();
        return;
    }
    if (more)
        return;
    myRunning = false;
    myTimer->stop();
    if (failed && myFailed) {
        // The handler may close the window that owns the loader: nothing of the loader is used
        // after it.
        auto handler = myFailed;
        handler(failure);
    }
}

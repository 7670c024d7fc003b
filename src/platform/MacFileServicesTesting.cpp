// What the file stand-ins keep for tests and what tests make them do: the record of every call,
// injected failures, services that cannot be found, what a volume offers and folders that count as
// volumes of their own. The services themselves are in MacFileServices.cpp.
#include "platform/MacFileServices.h"

#include <QDir>
#include <QMutexLocker>
#include <QRecursiveMutex>
#include <QSet>
#include <algorithm>

namespace {

struct InjectedFault
{
    QString name;
    int remaining = 1;
    int result = 0;
};

struct TestControls
{
    QRecursiveMutex mutex;
    QList<MacFileCall> calls;
    QList<InjectedFault> faults;
    QSet<QString> unresolvable;
    std::optional<MacFileServices::VolumeCapabilities> capabilities;
    QStringList simulatedVolumes;
};

TestControls& Controls()
{
    static TestControls controls;
    return controls;
}

} // namespace

void MacFileServices::Record(const MacFileCall& call)
{
    TestControls& c = Controls();
    QMutexLocker lock(&c.mutex);
    // A long-running program would otherwise keep every call; the log is for checking a few steps.
    constexpr qsizetype kMaxCalls = 10000;
    if (c.calls.size() >= kMaxCalls)
        c.calls.removeFirst();
    c.calls.append(call);
}

std::optional<int> MacFileServices::TakeInjectedResult(const QString& name)
{
    TestControls& c = Controls();
    QMutexLocker lock(&c.mutex);
    std::optional<int> result;
    for (qsizetype i = 0; i < c.faults.size();) {
        InjectedFault& fault = c.faults[i];
        if (fault.name == name && --fault.remaining == 0) {
            if (!result)
                result = fault.result;
            c.faults.removeAt(i);
            continue;
        }
        ++i;
    }
    return result;
}

bool MacFileServices::IsUnresolvable(const QString& name)
{
    TestControls& c = Controls();
    QMutexLocker lock(&c.mutex);
    return c.unresolvable.contains(name);
}

std::optional<MacFileServices::VolumeCapabilities> MacFileServices::CapabilitiesOverride()
{
    TestControls& c = Controls();
    QMutexLocker lock(&c.mutex);
    return c.capabilities;
}

QStringList MacFileServices::SimulatedVolumes()
{
    TestControls& c = Controls();
    QMutexLocker lock(&c.mutex);
    return c.simulatedVolumes;
}

void MacFileServices::ResetForTesting()
{
    {
        TestControls& c = Controls();
        QMutexLocker lock(&c.mutex);
        c.calls.clear();
        c.faults.clear();
        c.unresolvable.clear();
        c.capabilities.reset();
        c.simulatedVolumes.clear();
    }
    SetMessageBoxHandler(nullptr);
    // Simulated volumes may have been numbered; forget the numbering so a real folder that was
    // once inside one is numbered by its device again.
    forgetVolumeNumbering();
}

QList<MacFileCall> MacFileServices::Calls()
{
    TestControls& c = Controls();
    QMutexLocker lock(&c.mutex);
    return c.calls;
}

QStringList MacFileServices::CallNames(const QStringList& only)
{
    QStringList names;
    for (const MacFileCall& call : Calls()) {
        if (only.isEmpty() || only.contains(call.name))
            names.append(call.name);
    }
    return names;
}

void MacFileServices::ClearCalls()
{
    TestControls& c = Controls();
    QMutexLocker lock(&c.mutex);
    c.calls.clear();
}

void MacFileServices::InjectFailure(const QString& name, int result, int occurrence)
{
    TestControls& c = Controls();
    QMutexLocker lock(&c.mutex);
    c.faults.append({ name, std::max(1, occurrence), result });
}

void MacFileServices::SetUnresolvable(const QString& name, bool unresolvable)
{
    TestControls& c = Controls();
    QMutexLocker lock(&c.mutex);
    if (unresolvable)
        c.unresolvable.insert(name);
    else
        c.unresolvable.remove(name);
}

void MacFileServices::OverrideVolumeCapabilities(std::optional<VolumeCapabilities> capabilities)
{
    TestControls& c = Controls();
    QMutexLocker lock(&c.mutex);
    c.capabilities = capabilities;
}

void MacFileServices::SimulateSeparateVolume(const QString& folderPath)
{
    TestControls& c = Controls();
    QMutexLocker lock(&c.mutex);
    c.simulatedVolumes.append(QDir::cleanPath(QDir(folderPath).absolutePath()));
}

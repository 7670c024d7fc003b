#pragma once

// Short runs of a fuzz target's check in a test: inputs of pseudo-random bytes from a fixed seed
// (the same on every run), and a fault of src/platform/PlantedFaults.h planted for the length of a
// scope, to show that the check catches it.
#include "platform/PlantedFaults.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <random>

namespace FuzzTargetRuns {

// Plants a fault for the scope's length.
class PlantedFault
{
public:
    explicit PlantedFault(PlantedFaults::Fault fault) { PlantedFaults::Plant(fault); }
    ~PlantedFault() { PlantedFaults::Plant(PlantedFaults::Fault::None); }
    PlantedFault(const PlantedFault&) = delete;
    PlantedFault& operator=(const PlantedFault&) = delete;
};

// A check on one input: what it found wrong, empty when nothing.
using Check = std::function<QString(const QByteArray& input)>;

struct Run
{
    // The number of the first input the check found a fault in (from 0), -1 when none.
    int caughtAt = -1;
    QString fault;
};

// Runs the check on up to `inputs` inputs of `size` random bytes each, until it finds a fault.
inline Run UntilCaught(const Check& check, int inputs, uint32_t seed = 1, int size = 4096)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int i = 0; i < inputs; ++i) {
        QByteArray input(size, Qt::Uninitialized);
        for (char& c : input)
            c = static_cast<char>(byte(random));
        if (QString fault = check(input); !fault.isEmpty())
            return { i, fault };
    }
    return {};
}

} // namespace FuzzTargetRuns

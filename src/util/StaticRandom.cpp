#include "util/StaticRandom.h"

#include <QRandomGenerator>
#include <memory>
#include <utility>

namespace StaticRandom {

namespace {
std::unique_ptr<QRandomGenerator>& myRand()
{
    static std::unique_ptr<QRandomGenerator> generator;
    return generator;
}

QRandomGenerator& sharedGenerator()
{
    if (!myRand())
        myRand() = std::make_unique<QRandomGenerator>(QRandomGenerator::securelySeeded());
    return *myRand();
}
} // namespace

int32_t InRange(int32_t low, int32_t high)
{
    if (low > high)
        std::swap(low, high);
    // 64-bit bounds: high + 1 never overflows, also for the largest Int32.
    return static_cast<int32_t>(
        sharedGenerator().bounded(static_cast<qint64>(low), static_cast<qint64>(high) + 1));
}

void Shuffle(QList<int32_t>& list)
{
    // Fisher and Yates: each element in turn swaps with one drawn from those not yet placed.
    for (qsizetype last = list.size() - 1; last > 0; --last) {
        const qsizetype drawn
            = static_cast<qsizetype>(sharedGenerator().bounded(static_cast<qint64>(last) + 1));
        list.swapItemsAt(last, drawn);
    }
}

const QRandomGenerator* Generator()
{
    return myRand().get();
}

void SeedForTesting(uint32_t seed)
{
    sharedGenerator().seed(seed);
}

} // namespace StaticRandom

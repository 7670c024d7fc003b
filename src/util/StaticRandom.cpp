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
} // namespace

int32_t InRange(int32_t low, int32_t high)
{
    if (!myRand())
        myRand() = std::make_unique<QRandomGenerator>(QRandomGenerator::securelySeeded());
    if (low > high)
        std::swap(low, high);
    // 64-bit bounds: high + 1 never overflows, also for the largest Int32.
    return static_cast<int32_t>(myRand()->bounded(static_cast<qint64>(low), static_cast<qint64>(high) + 1));
}

const QRandomGenerator* Generator()
{
    return myRand().get();
}

} // namespace StaticRandom

#pragma once

#include "platform/SteppedWork.h"
#include "util/CooperativeSteps.h"

#include <QList>
#include <algorithm>
#include <utility>

// Sorts a list as std::stable_sort would (items that compare equal keep their order), in steps
// of a bounded amount of work: short runs sorted in place, then merged pairwise, about a thousand
// items a turn. A list of a million texts takes seconds to sort, which the event loop must not
// wait for in one piece. The list must outlive the work, and nothing else may touch it meanwhile.
// Each turn's items are counted as a step of the work of the kind given (platform/SteppedWork.h).
template <typename T, typename Less>
CooperativeSteps SteppedStableSort(QList<T>& items, Less less, SteppedWork::Kind countedAs)
{
    constexpr qsizetype kRun = 32;
    constexpr qsizetype kItemsPerTurn = 1024;
    const qsizetype count = items.size();
    if (count < 2)
        co_return;

    qsizetype sinceTurn = 0;
    for (qsizetype low = 0; low < count; low += kRun) {
        T* data = items.data();
        std::stable_sort(data + low, data + std::min(low + kRun, count), less);
        sinceTurn += std::min(kRun, count - low);
        if (sinceTurn >= kItemsPerTurn) {
            SteppedWork::Count(countedAs, std::exchange(sinceTurn, 0));
            co_yield CooperativeSteps::Turn {};
        }
    }

    QList<T> merged(count);
    for (qsizetype width = kRun; width < count; width *= 2) {
        for (qsizetype low = 0; low < count; low += 2 * width) {
            const qsizetype middle = std::min(low + width, count);
            const qsizetype high = std::min(low + 2 * width, count);
            qsizetype left = low;
            qsizetype right = middle;
            qsizetype out = low;
            while (out < high) {
                T* from = items.data();
                T* to = merged.data();
                const qsizetype end = std::min(high, out + (kItemsPerTurn - sinceTurn));
                sinceTurn += end - out;
                while (out < end) {
                    // The left run's item goes first unless the right one is strictly less: equal
                    // items keep their order.
                    if (right < high && (left >= middle || less(from[right], from[left])))
                        to[out++] = std::move(from[right++]);
                    else
                        to[out++] = std::move(from[left++]);
                }
                if (sinceTurn >= kItemsPerTurn) {
                    SteppedWork::Count(countedAs, std::exchange(sinceTurn, 0));
                    co_yield CooperativeSteps::Turn {};
                }
            }
        }
        items.swap(merged);
    }
    SteppedWork::Count(countedAs, sinceTurn);
}

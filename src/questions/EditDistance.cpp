#include "questions/EditDistance.h"

#include "util/Characters.h"

#include <algorithm>
#include <array>
#include <vector>

namespace StringFunctions {

using Characters::CodePoints;

int32_t EditDistance(const QString& first, const QString& second)
{
    const std::vector<char32_t> a = CodePoints(first);
    const std::vector<char32_t> b = CodePoints(second);
    const size_t n = a.size();
    const size_t m = b.size();
    if (n == 0)
        return static_cast<int32_t>(std::min<size_t>(m, INT32_MAX));
    if (m == 0)
        return static_cast<int32_t>(std::min<size_t>(n, INT32_MAX));

    // One row of counters: row[j] is the distance of the first i characters of `a` and the first
    // j of `b` once row i is done.
    std::vector<int32_t> row(m + 1);
    for (size_t j = 0; j <= m; ++j)
        row[j] = static_cast<int32_t>(j);
    for (size_t i = 1; i <= n; ++i) {
        int32_t diagonal = row[0];
        row[0] = static_cast<int32_t>(i);
        for (size_t j = 1; j <= m; ++j) {
            const int32_t above = row[j];
            const int32_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            row[j] = std::min({ above + 1, row[j - 1] + 1, diagonal + cost });
            diagonal = above;
        }
    }
    return row[m];
}

bool IsWithinEditDistance(const QString& first, const QString& second, int32_t limit)
{
    if (limit < 0)
        return false;
    return IsWithinEditDistance(
        std::span<const char32_t>(CodePoints(first)), std::span<const char32_t>(CodePoints(second)), limit);
}

bool IsWithinEditDistance(std::span<const char32_t> a, std::span<const char32_t> b, int32_t limit)
{
    if (limit < 0)
        return false;
    const int64_t n = static_cast<int64_t>(a.size());
    const int64_t m = static_cast<int64_t>(b.size());
    const int64_t k = limit;
    // Every edit changes the length by at most one.
    if (n - m > k || m - n > k)
        return false;
    if (n == 0 || m == 0)
        return true; // the distance is the other length, already known to be within the limit

    // Two rows of counters; those of a typed answer fit on the stack, so judging one allocates
    // nothing.
    constexpr size_t kRowOnStack = 128;
    const size_t columns = static_cast<size_t>(m + 1);
    std::array<int32_t, 2 * kRowOnStack> onStack;
    std::vector<int32_t> onHeap;
    int32_t* previous = onStack.data();
    if (columns > kRowOnStack) {
        onHeap.resize(2 * columns);
        previous = onHeap.data();
    }
    int32_t* current = previous + columns;

    // A cell more than k off the diagonal holds at least its distance from it, so it can never
    // lie on a path that stays within the limit; such cells, and any value above k, are held as
    // k + 1. Capping keeps every comparison with k the same as in the full computation.
    const int32_t over = static_cast<int32_t>(k + 1);
    std::fill(previous, previous + columns, over);
    std::fill(current, current + columns, over);
    for (int64_t j = 0; j <= std::min(m, k); ++j)
        previous[static_cast<size_t>(j)] = static_cast<int32_t>(j);

    for (int64_t i = 1; i <= n; ++i) {
        const int64_t low = std::max<int64_t>(1, i - k);
        const int64_t high = std::min<int64_t>(m, i + k);
        current[static_cast<size_t>(low - 1)]
            = low - 1 == 0 ? static_cast<int32_t>(std::min<int64_t>(i, k + 1)) : over;
        int32_t rowMinimum = current[static_cast<size_t>(low - 1)];
        const char32_t ai = a[static_cast<size_t>(i - 1)];
        for (int64_t j = low; j <= high; ++j) {
            const size_t uj = static_cast<size_t>(j);
            const int32_t cost = ai == b[uj - 1] ? 0 : 1;
            int32_t value = std::min({ previous[uj] + 1, current[uj - 1] + 1, previous[uj - 1] + cost });
            if (value > over)
                value = over;
            current[uj] = value;
            rowMinimum = std::min(rowMinimum, value);
        }
        // The next row reads one column further right; outside this row's band it is over.
        if (high < m)
            current[static_cast<size_t>(high + 1)] = over;
        // Distances never fall from one row to the next along any path, so the whole texts
        // cannot end within the limit once every cell of a row is beyond it.
        if (rowMinimum > k)
            return false;
        std::swap(previous, current);
    }
    return previous[static_cast<size_t>(m)] <= k;
}

} // namespace StringFunctions

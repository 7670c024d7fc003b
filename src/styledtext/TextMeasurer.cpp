/*
 * Adds up a text's width from one TextWidth call per blank and per word, stopping early where only
 * a limit matters. WidthBelow passes each word to WordWidthBelow with what is left of the limit.
 * Width and WidthBelow must split and add in the same order, as floating-point sums depend on it.
 */
#include "styledtext/TextMeasurer.h"

#include <QHashFunctions>
#include <algorithm>

size_t qHash(const TextStyle& style, size_t hashStart) noexcept
{
    return qHashMulti(hashStart, style.Font, style.Size, style.Bold, style.Italic, style.Underline);
}

TextMeasurer::~TextMeasurer() = default;

double TextMeasurer::Width(const TextStyle& style, QStringView text)
{
    double sum = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text.at(i) == u' ') {
            sum += TextWidth(style, u" ");
            ++i;
            continue;
        }
        qsizetype end = text.indexOf(u' ', i);
        if (end < 0)
            end = text.size();
        sum += TextWidth(style, text.sliced(i, end - i));
        i = end;
    }
    return sum;
}

double TextMeasurer::WordWidthBelow(
    const TextStyle& style, QStringView text, double limit, qsizetype& wordLength)
{
    // A word of 100 units has its first 64 measured; if those stay below limit, the window of 128
    // reaches its end and all 100 are measured afresh.
    for (qsizetype window = TextMeasurer::kFirstWindow;; window *= 2) {
        const qsizetype end = std::min(text.size(), window);
        const qsizetype blank = text.first(end).indexOf(u' ');
        if (blank >= 0 || end == text.size()) {
            wordLength = blank >= 0 ? blank : end;
            return wordLength == 0 ? 0.0 : TextWidth(style, text.first(wordLength));
        }
        qsizetype cut = end;
        // Keeps a surrogate pair whole; cut stays above zero, as the window is at least 64.
        if (text.at(cut - 1).isHighSurrogate())
            --cut;
        const double beginning = TextWidth(style, text.first(cut));
        if (beginning >= limit) {
            wordLength = -1;
            return beginning;
        }
    }
}

double TextMeasurer::WidthBelow(const TextStyle& style, QStringView text, double limit)
{
    double sum = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        // Widths are never negative, so a partial sum that reaches the limit settles it.
        if (sum >= limit)
            return sum;
        if (text.at(i) == u' ') {
            sum += TextWidth(style, u" ");
            ++i;
            continue;
        }
        qsizetype wordLength = 0;
        const double word = WordWidthBelow(style, text.sliced(i), limit - sum, wordLength);
        // Rounding can bring sum + word just under limit although word reached limit - sum; the
        // result would then pass for an exact width.
        if (wordLength < 0)
            return std::max(sum + word, limit);
        sum += word;
        i += wordLength;
    }
    return sum;
}

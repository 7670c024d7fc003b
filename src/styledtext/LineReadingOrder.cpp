#include "styledtext/LineReadingOrder.h"

#include "styledtext/DrawnLine.h"

#include <QString>
#include <algorithm>
#include <memory>
#include <unicode/ubidi.h>
#include <unicode/uchar.h>

namespace {

// Below the Hebrew block no character reads right to left or embeds: such a line is left to
// right without asking the algorithm.
constexpr char16_t kFirstRightToLeftBlock = 0x0590;

bool mayReadRightToLeft(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() >= kFirstRightToLeftBlock)
            return true;
    }
    return false;
}

struct BidiCloser
{
    void operator()(UBiDi* bidi) const { ubidi_close(bidi); }
};

} // namespace

namespace LineReadingOrder {

QList<ReadingOrderPiece> VisualPieces(const DrawnLine& line)
{
    QString text;
    QList<qsizetype> sectionStarts;
    for (const DrawnSection& section : line.Sections) {
        sectionStarts.append(text.size());
        text += section.SectionText();
    }
    if (text.isEmpty() || !mayReadRightToLeft(text))
        return {};
    // A line is one paragraph: a paragraph separator inside it (none comes from the line breaker)
    // is read as a blank rather than starting another paragraph.
    for (QChar& c : text) {
        if (u_charDirection(c.unicode()) == U_BLOCK_SEPARATOR)
            c = QLatin1Char(' ');
    }

    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UBiDi, BidiCloser> bidi(ubidi_openSized(int32_t(text.size()), 0, &status));
    if (U_FAILURE(status) || !bidi)
        return {};
    ubidi_setPara(bidi.get(), reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()), UBIDI_LTR,
        nullptr, &status);
    if (U_FAILURE(status) || ubidi_getDirection(bidi.get()) == UBIDI_LTR)
        return {};
    const int32_t runs = ubidi_countRuns(bidi.get(), &status);
    if (U_FAILURE(status))
        return {};

    QList<ReadingOrderPiece> pieces;
    for (int32_t run = 0; run < runs; ++run) {
        int32_t runStart = 0;
        int32_t runLength = 0;
        const bool rightToLeft = ubidi_getVisualRun(bidi.get(), run, &runStart, &runLength) == UBIDI_RTL;
        const qsizetype runEnd = qsizetype(runStart) + runLength;
        // The sections the run crosses, in the run's own direction.
        QList<ReadingOrderPiece> inRun;
        // The last section that starts at or before the run, then on while they start inside it.
        qsizetype i = std::upper_bound(sectionStarts.cbegin(), sectionStarts.cend(), qsizetype(runStart))
            - sectionStarts.cbegin() - 1;
        for (; i < sectionStarts.size() && sectionStarts.at(i) < runEnd; ++i) {
            const qsizetype sectionStart = sectionStarts.at(i);
            const qsizetype sectionEnd = sectionStart + line.Sections.at(i).SectionText().size();
            const qsizetype from = std::max<qsizetype>(sectionStart, runStart);
            const qsizetype to = std::min(sectionEnd, runEnd);
            if (from < to)
                inRun.append({ i, from - sectionStart, to - from, rightToLeft });
        }
        if (rightToLeft)
            std::reverse(inRun.begin(), inRun.end());
        pieces.append(inRun);
    }
    return pieces;
}

} // namespace LineReadingOrder

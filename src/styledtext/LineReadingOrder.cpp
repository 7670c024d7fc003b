#include "styledtext/LineReadingOrder.h"

#include "styledtext/DrawnLine.h"
#include "util/Characters.h"

#include <QChar>
#include <QString>
#include <algorithm>
#include <memory>
#include <unicode/ubidi.h>
#include <unicode/uchar.h>

namespace {

// Below the Hebrew block no character reads right to left or embeds: such a line of a
// left-to-right paragraph is left to right without asking the algorithm.
constexpr char16_t kFirstRightToLeftBlock = 0x0590;

constexpr QChar kLeftToRightOverride(0x202D);
constexpr QChar kRightToLeftOverride(0x202E);
constexpr QChar kPopDirectionalFormatting(0x202C);

bool mayReadRightToLeft(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() >= kFirstRightToLeftBlock)
            return true;
    }
    return false;
}

bool holdsAnOverride(const QString& text)
{
    return text.contains(kLeftToRightOverride) || text.contains(kRightToLeftOverride);
}

// The embeddings, overrides, isolates and their ends: they place text and show nothing.
bool isDirectionalControl(QChar c)
{
    const char16_t unit = c.unicode();
    return (unit >= 0x202A && unit <= 0x202E) || (unit >= 0x2066 && unit <= 0x2069);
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
    if (text.isEmpty() || (!line.RightToLeft && !mayReadRightToLeft(text)))
        return {};
    // A line is part of one paragraph: a paragraph separator inside it (none comes from the line
    // breaker) is read as a blank rather than starting another paragraph.
    for (QChar& c : text) {
        if (u_charDirection(c.unicode()) == U_BLOCK_SEPARATOR)
            c = QLatin1Char(' ');
    }

    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UBiDi, BidiCloser> bidi(ubidi_openSized(int32_t(text.size()), 0, &status));
    if (U_FAILURE(status) || !bidi)
        return {};
    ubidi_setPara(bidi.get(), reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()),
        line.RightToLeft ? UBIDI_RTL : UBIDI_LTR, nullptr, &status);
    if (U_FAILURE(status))
        return {};
    // Each stretch is drawn by Qt, which reads the stretch's characters on their own again. That
    // agrees with the whole line's reading but where an override opened in one section reaches
    // another: then every stretch is held in the direction the whole line gives it.
    const bool forced = holdsAnOverride(text);
    if (ubidi_getDirection(bidi.get()) == UBIDI_LTR && !forced)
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
                inRun.append({ i, from - sectionStart, to - from, rightToLeft, forced });
        }
        if (rightToLeft)
            std::reverse(inRun.begin(), inRun.end());
        pieces.append(inRun);
    }
    return pieces;
}

QString ForcedText(QStringView text, bool rightToLeft)
{
    QString forced;
    forced.reserve(text.size() + 2);
    forced += rightToLeft ? kRightToLeftOverride : kLeftToRightOverride;
    for (const QChar c : text) {
        if (!isDirectionalControl(c))
            forced += c;
    }
    forced += kPopDirectionalFormatting;
    return forced;
}

bool ParagraphDirection::Read(QStringView text)
{
    for (qsizetype i = 0; !myKnown && i < text.size();) {
        qsizetype length = 1;
        const char32_t c = Characters::CodePointAt(text, i, length);
        i += length;
        if (c == U'\n' || c == U'\r') {
            myKnown = true;
            break;
        }
        switch (QChar::direction(c)) {
        case QChar::DirLRI:
        case QChar::DirRLI:
        case QChar::DirFSI:
            ++myIsolates;
            break;
        case QChar::DirPDI:
            if (myIsolates > 0)
                --myIsolates;
            break;
        case QChar::DirL:
            myKnown = myIsolates == 0;
            break;
        case QChar::DirR:
        case QChar::DirAL:
            myKnown = myIsolates == 0;
            myRightToLeft = myKnown;
            break;
        default:
            break;
        }
    }
    return myKnown;
}

} // namespace LineReadingOrder

#include "ui/TextDirection.h"

#include <QList>
#include <QStringView>
#include <algorithm>
#include <limits>

namespace {

// Right-to-left embedding and its end. The isolate that Unicode would give the same text
// (U+2067 ... U+2069) is missing from many fonts that have these two (DejaVu Sans, Liberation
// Sans): Qt would draw it in a fallback font, whose taller line grew the label's height.
constexpr QChar kRightToLeftEmbedding(0x202B);
constexpr QChar kLeftToRightIsolate(0x2066);
constexpr QChar kPopDirectionalFormatting(0x202C);
constexpr QChar kPopDirectionalIsolate(0x2069);

// Deeper than this, the bidirectional algorithm stops counting embeddings (it allows 125 levels,
// and each may take two): the openers past it are left out, so that those the text keeps are the
// ones its closers and the added ones close.
constexpr qsizetype kDeepestKept = 60;

bool opensEmbedding(char16_t unit)
{
    return unit >= 0x202A && unit <= 0x202E && unit != 0x202C; // LRE, RLE, LRO, RLO
}

bool opensIsolate(char16_t unit)
{
    return unit >= 0x2066 && unit <= 0x2068; // LRI, RLI, FSI
}

struct BalancedText
{
    QString kept; // the text without the closers that close nothing of its own
    QString closers; // the closers of what it leaves open, innermost first
};

// The text read as the bidirectional algorithm reads its directional controls, the openers past
// deepest left out.
BalancedText balance(const QString& text, qsizetype deepest)
{
    // The openers still open, innermost last: true for an isolate.
    QList<bool> open;
    BalancedText balanced;
    balanced.kept.reserve(text.size());
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (opensEmbedding(unit) || opensIsolate(unit)) {
            if (open.size() >= deepest)
                continue;
            open.append(opensIsolate(unit));
        } else if (unit == kPopDirectionalFormatting) {
            // Closes the innermost embedding, never across an isolate.
            if (open.isEmpty() || open.last())
                continue;
            open.removeLast();
        } else if (unit == kPopDirectionalIsolate) {
            // Closes the innermost isolate and every embedding opened inside it.
            const qsizetype isolate = open.lastIndexOf(true);
            if (isolate < 0)
                continue;
            open.resize(isolate);
        }
        balanced.kept += c;
    }
    while (!open.isEmpty())
        balanced.closers += open.takeLast() ? kPopDirectionalIsolate : kPopDirectionalFormatting;
    return balanced;
}

} // namespace

namespace TextDirection {

Qt::LayoutDirection Of(const QString& text)
{
    return text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
}

int DrawingFlags(const QString& text)
{
    return Of(text) == Qt::RightToLeft ? Qt::TextForceRightToLeft | Qt::AlignAbsolute : 0;
}

QString Embedded(const QString& text)
{
    if (Of(text) != Qt::RightToLeft)
        return Balanced(text);
    return kRightToLeftEmbedding + Balanced(text) + kPopDirectionalFormatting;
}

QString Balanced(const QString& text)
{
    const BalancedText balanced = balance(text, kDeepestKept);
    return balanced.kept + balanced.closers;
}

QString Closers(const QString& text)
{
    return balance(text, std::numeric_limits<qsizetype>::max()).closers;
}

QString ProgramWordsAfter(const QString& text, const QString& words)
{
    const qsizetype lastBreak
        = std::max(text.lastIndexOf(QLatin1Char('\n')), text.lastIndexOf(QLatin1Char('\r')));
    if (words.isEmpty() || !QStringView(text).sliced(lastBreak + 1).isRightToLeft())
        return words;
    qsizetype blanks = 0;
    while (blanks < words.size() && words.at(blanks).isSpace())
        ++blanks;
    if (blanks == words.size())
        return words;
    return words.first(blanks) + kLeftToRightIsolate + words.sliced(blanks) + kPopDirectionalIsolate;
}

} // namespace TextDirection

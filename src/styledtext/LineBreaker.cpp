#include "styledtext/LineBreaker.h"

#include "platform/RuntimeException.h"
#include "styledtext/FormattedText.h"
#include "styledtext/FormattedTextRun.h"
#include "styledtext/LineEnds.h"
#include "styledtext/LineReadingOrder.h"
#include "styledtext/TextMeasurer.h"
#include "util/Val.h"

#include <QTextBoundaryFinder>
#include <algorithm>

namespace {

// Where the first characters (grapheme clusters: a letter with its accents, an emoji sequence) of
// the word at the start of text end, as offsets into text.
struct CharacterEnds
{
    QList<qsizetype> ends;
    bool complete = false; // ends reaches the end of the word
    qsizetype wordEnd = 0; // the word's length, when complete
};

CharacterEnds characterEnds(QStringView text, qsizetype wanted)
{
    CharacterEnds result;
    for (qsizetype window = TextMeasurer::kFirstWindow;; window *= 2) {
        const qsizetype end = std::min(text.size(), window);
        const qsizetype blank = text.first(end).indexOf(u' ');
        const qsizetype scanEnd = blank >= 0 ? blank : end;
        result.complete = blank >= 0 || end == text.size();
        result.ends.clear();
        if (scanEnd > 0) {
            QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), scanEnd);
            for (qsizetype p = finder.toNextBoundary(); p > 0; p = finder.toNextBoundary()) {
                // The end of a window that cuts the word is no character boundary of its own.
                if (p < scanEnd || result.complete)
                    result.ends.append(p);
            }
        }
        if (result.complete) {
            result.wordEnd = scanEnd;
            return result;
        }
        if (result.ends.size() >= wanted)
            return result;
    }
}

} // namespace

LineBreaker::LineBreaker(const FormattedText& text, TextMeasurer& measurer)
    : myMeasurer(&measurer)
    , myRuns(text.StyleRuns())
{
    for (qsizetype i = 0; i < myRuns.size(); ++i) {
        if (!myRuns.at(i))
            throw NilObjectException(QStringLiteral("StyledTextDrawing: run %1 of the text is nil.").arg(i));
    }
}

void LineBreaker::LoadRun()
{
    if (myLoaded)
        return;
    myText = LineEnds::ToLf(myRuns.at(myIndex)->Text);
    myPosition = 0;
    myLineEnd = myText.indexOf(u'\n');
    myLoaded = true;
}

void LineBreaker::RemoveRun()
{
    ++myIndex;
    myLoaded = false;
    myText.clear();
    myPosition = 0;
    myLineEnd = -1;
}

void LineBreaker::MoveTo(qsizetype position)
{
    myPosition = position;
    if (myLineEnd >= 0 && myLineEnd < position)
        myLineEnd = myText.indexOf(u'\n', position);
}

void LineBreaker::StoreRemainderIn(FormattedText& text) const
{
    text.StyleRuns() = myRuns.mid(myIndex);
    if (myLoaded && !text.StyleRuns().isEmpty())
        text.StyleRuns().first()->Text = myText.mid(myPosition);
}

bool LineBreaker::ParagraphRightToLeft()
{
    // Read once for each paragraph, from its start up to its first strong character or its end:
    // the lines of a text cost no more than its length.
    LineReadingOrder::ParagraphDirection direction;
    qsizetype run = myIndex;
    if (myLoaded) {
        direction.Read(QStringView(myText).sliced(myPosition));
        ++run;
    }
    for (; !direction.Known() && run < myRuns.size(); ++run)
        direction.Read(myRuns.at(run)->Text);
    return direction.RightToLeft();
}

DrawnLine LineBreaker::NextLine(int32_t width)
{
    DrawnLine line;
    if (myParagraphStarts && !AtEnd()) {
        myRightToLeft = ParagraphRightToLeft();
        myParagraphStarts = false;
    }
    line.RightToLeft = myRightToLeft;
    int64_t used = 0; // the width already taken on the line
    while (!AtEnd()) {
        LoadRun();
        DrawnSection section(*myMeasurer);
        section.SetFrom(*myRuns.at(myIndex));
        const bool hasLineEnd = myLineEnd >= 0;
        const qsizetype pieceEnd = hasLineEnd ? myLineEnd : myText.size();
        const QStringView piece = QStringView(myText).sliced(myPosition, pieceEnd - myPosition);
        const double pieceWidth
            = myMeasurer->WidthBelow(section.Style(), piece, static_cast<double>(int64_t(width) - used));

        // The run's first line fits only when strictly narrower than the room left.
        if (used + ToInt32(pieceWidth) >= width) {
            Wrap(line, section, used, width);
            return line;
        }
        section.SetMeasuredText(piece.toString(), pieceWidth);
        line.Sections.append(section);
        if (!hasLineEnd || myLineEnd == myText.size() - 1)
            RemoveRun();
        else
            MoveTo(myLineEnd + 1);
        if (hasLineEnd) {
            myParagraphStarts = true;
            return line;
        }
        used += section.SectionWidth();
    }
    return line;
}

void LineBreaker::Wrap(DrawnLine& line, DrawnSection section, int64_t used, int32_t width)
{
    const TextStyle style = section.Style();
    const QStringView text(myText);
    const bool hasLineEnd = myLineEnd >= 0;
    const qsizetype pieceEnd = hasLineEnd ? myLineEnd : myText.size();
    const double blankWidth = myMeasurer->TextWidth(style, u" ");

    // The first line's words are taken from the front; each placed word is followed by one blank.
    QString sectionText;
    double sectionWidth = 0; // added word by word in the order a fresh measurement adds them
    int placed = 0;
    qsizetype next = myPosition; // where the first remaining word starts
    bool wordsRemain = true;
    bool firstWordOverflows = false; // the first word was measured only far enough to see it does not fit
    for (;;) {
        const int64_t room = int64_t(width) - used - ToInt32(sectionWidth);
        if (placed > 0 && room <= 0)
            break;
        qsizetype wordLength = 0;
        const double wordWidth = myMeasurer->WordWidthBelow(
            style, text.sliced(next, pieceEnd - next), static_cast<double>(room), wordLength);
        if (placed > 0 && used + ToInt32(sectionWidth) + ToInt32(wordWidth) >= width)
            break;
        if (wordLength < 0) {
            firstWordOverflows = true;
            placed = 1;
            break;
        }
        sectionText += text.sliced(next, wordLength);
        sectionText += u' ';
        if (wordLength > 0)
            sectionWidth += wordWidth;
        sectionWidth += blankWidth;
        ++placed;
        if (next + wordLength >= pieceEnd) {
            wordsRemain = false;
            break;
        }
        next += wordLength + 1;
    }

    if (placed == 1 && (firstWordOverflows || used + ToInt32(sectionWidth) >= width)) {
        if (used >= 1) {
            // The word waits for the next line, where it starts a line of its own. This line
            // still gets an empty section in the word's attributes, which counts in its height.
            section.SetMeasuredText(QString(), 0);
            line.Sections.append(section);
            return;
        }
        double takenWidth = 0;
        bool wholeWord = false;
        qsizetype wordEnd = 0;
        const qsizetype taken = SplitWord(style, myPosition, width, takenWidth, wholeWord, wordEnd);
        section.SetMeasuredText(myText.sliced(myPosition, taken), takenWidth);
        if (!wholeWord) {
            next = myPosition + taken;
            wordsRemain = true;
        } else {
            // Nothing of the word is left, not even the blank after it.
            wordsRemain = wordEnd < pieceEnd;
            next = wordEnd + 1;
        }
    } else {
        section.SetMeasuredText(sectionText, sectionWidth);
    }
    line.Sections.append(section);

    if (wordsRemain) {
        MoveTo(next);
        return;
    }
    // No word is left of the first line: its line end, if any, goes with it.
    myParagraphStarts = hasLineEnd;
    const qsizetype rest = hasLineEnd ? pieceEnd + 1 : myText.size();
    if (rest >= myText.size())
        RemoveRun();
    else
        MoveTo(rest);
}

qsizetype LineBreaker::SplitWord(const TextStyle& style, qsizetype position, int32_t width,
    double& takenWidth, bool& wholeWord, qsizetype& wordEnd)
{
    const qsizetype pieceEnd = myLineEnd >= 0 ? myLineEnd : myText.size();
    const QStringView word = QStringView(myText).sliced(position, pieceEnd - position);
    CharacterEnds characters = characterEnds(word, 2);
    if (characters.ends.isEmpty()) {
        // An empty word (two blanks in a row): nothing to take but the word itself.
        takenWidth = 0;
        wholeWord = true;
        wordEnd = position;
        return 0;
    }
    const auto available = [&](qsizetype count) {
        if (characters.ends.size() < count && !characters.complete)
            characters = characterEnds(word, count);
        return characters.ends.size() >= count;
    };
    const auto widthOf = [&](qsizetype count) {
        return myMeasurer->TextWidth(style, word.first(characters.ends.at(count - 1)));
    };
    const auto fits = [&](double w) { return ToInt32(w) < width; };

    // The first character always goes onto the line; more follow while the word's beginning stays
    // narrower than the line. A beginning never narrows as it grows, so the longest one that fits
    // is found by doubling steps and then halving them, in a number of measurements that grows
    // with the logarithm of the line's length.
    qsizetype taken = 1;
    takenWidth = widthOf(1);
    qsizetype tooMany = -1;
    for (qsizetype step = 1;; step *= 2) {
        qsizetype candidate = taken + step;
        if (!available(candidate)) {
            candidate = characters.ends.size();
            if (candidate <= taken)
                break;
        }
        const double candidateWidth = widthOf(candidate);
        if (!fits(candidateWidth)) {
            tooMany = candidate;
            break;
        }
        taken = candidate;
        takenWidth = candidateWidth;
    }
    if (tooMany > 0) {
        qsizetype fitting = taken;
        while (tooMany - fitting > 1) {
            const qsizetype middle = fitting + (tooMany - fitting) / 2;
            const double middleWidth = widthOf(middle);
            if (fits(middleWidth)) {
                fitting = middle;
                takenWidth = middleWidth;
            } else {
                tooMany = middle;
            }
        }
        taken = fitting;
    }
    wholeWord = characters.complete && taken == characters.ends.size();
    wordEnd = position + characters.wordEnd;
    return characters.ends.at(taken - 1);
}

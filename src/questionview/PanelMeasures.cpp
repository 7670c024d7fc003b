#include "questionview/PanelMeasures.h"

#include "fonts/TextFonts.h"
#include "questionview/AdvanceSumMeasurer.h"
#include "styledtext/FontTextMeasurer.h"

#include <QPaintDevice>
#include <algorithm>
#include <limits>

namespace {

// Words this long are measured each time rather than remembered.
constexpr qsizetype kLongestRememberedWord = 32;
// The widths of the words of the controls' fonts, in all: past it they are measured again.
constexpr qsizetype kMostRememberedWords = 65536;
// The room a text measured word by word must leave on its line: kerning between a word and a
// blank, which the word-by-word sum leaves out, is a fraction of a pixel where a font has any.
constexpr double kLeastMargin = 3;
constexpr double kMarginPerPixel = 0.01;

} // namespace

PanelMeasures::PanelMeasures(Kind kind)
    : myKind(kind)
    // As General's label measures measure: on a scratch picture.
    , myScratch(1, 1, QImage::Format_ARGB32)
{
    if (kind == kEstimates)
        myText = std::make_unique<AdvanceSumMeasurer>();
    else {
        auto text = std::make_unique<FontTextMeasurer>(kStyles, kWordsPerStyle, kWords);
        myFontText = text.get();
        myText = std::move(text);
    }
}

bool PanelMeasures::ForgetSome()
{
    // About a millisecond's work each.
    constexpr qsizetype kWordsAtOnce = 4096;
    constexpr qsizetype kFontsAtOnce = 8;
    if (myFontText != nullptr && !myFontText->ForgetSome(kWordsAtOnce, kFontsAtOnce))
        return false;
    qsizetype words = kWordsAtOnce;
    for (FontWords& each : myFonts) {
        const qsizetype gone = ForgetWords(each.widths, words);
        myWordCount -= gone;
        words -= gone;
        if (words == 0)
            return false;
    }
    for (qsizetype fonts = 0; fonts < kFontsAtOnce && !myFonts.empty(); ++fonts)
        myFonts.pop_front();
    return myFonts.empty();
}

PanelMeasures::~PanelMeasures() = default;

PanelMeasures::FontWords& PanelMeasures::WordsOf(const QFont& font, const QPaintDevice* device)
{
    for (FontWords& each : myFonts) {
        if (each.device == device && each.font == font)
            return each;
    }
    // A few fonts at most (a page's kinds of control); a font the page no longer uses is let go.
    if (myFonts.size() >= 8)
        myFonts.pop_front();
    const QFontMetricsF metrics
        = device != nullptr ? QFontMetricsF(font, device) : QFontMetricsF(font, &myScratch);
    myFonts.push_back(
        FontWords { font, device, metrics, metrics.horizontalAdvance(QLatin1Char(' ')), {}, {}, {}, {} });
    myFonts.back().advances.fill(-1);
    return myFonts.back();
}

bool PanelMeasures::SurelyOneLine(
    const QFont& font, const QPaintDevice* device, const QString& text, double width)
{
    if (text.isEmpty() || width <= 0)
        return false;
    FontWords& words = WordsOf(font, device);
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        // Latin-1 characters only, without control characters (line ends, tabs), the soft hyphen
        // or the no-break space, which Qt lays out in ways of their own.
        if (unit >= 256 || unit < 0x20 || (unit >= 0x7F && unit < 0xA1) || unit == 0xAD)
            return false;
        uint8_t& drawn = words.drawn.at(unit);
        if (drawn == 0)
            drawn = words.metrics.inFont(c) ? 1 : 2;
        if (drawn != 1)
            return false;
    }
    double total = 0;
    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype end = text.indexOf(QLatin1Char(' '), start);
        if (end < 0)
            end = text.size();
        if (end > start) {
            const QStringView word = QStringView(text).sliced(start, end - start);
            double advance = 0;
            if (word.size() > kLongestRememberedWord) {
                advance = words.metrics.horizontalAdvance(word.toString());
            } else if (const auto found = words.widths.find(word); found != words.widths.end()) {
                advance = found->second;
            } else {
                if (myWordCount >= kMostRememberedWords) {
                    for (FontWords& each : myFonts)
                        each.widths.clear();
                    myWordCount = 0;
                }
                QString remembered = word.toString();
                advance = words.metrics.horizontalAdvance(remembered);
                words.widths.emplace(std::move(remembered), advance);
                ++myWordCount;
            }
            total += advance;
        }
        if (end < text.size())
            total += words.blank;
        start = end + 1;
        // Already too wide: no need to measure the rest.
        if (total > width)
            return false;
    }
    return total + kLeastMargin + total * kMarginPerPixel <= width;
}

int32_t PanelMeasures::OneLineHeight(const void* control, const std::function<int32_t()>& measure)
{
    const auto found = myOneLineHeights.constFind(control);
    if (found != myOneLineHeights.constEnd())
        return *found;
    const int32_t height = measure();
    myOneLineHeights.insert(control, height);
    return height;
}

int32_t PanelMeasures::EstimatedLines(
    const QFont& font, const QPaintDevice* device, const QString& text, double width)
{
    // In the font the control shows the text in.
    FontWords& words = WordsOf(TextFonts::For(font, text), device);
    int32_t lines = 1;
    double line = 0;
    bool lineHasText = false;
    qsizetype start = 0;
    const qsizetype size = text.size();
    while (start <= size) {
        qsizetype end = start;
        while (end < size && text.at(end) != QLatin1Char(' ') && text.at(end) != QLatin1Char('\n'))
            ++end;
        if (end > start) {
            const double word = AdvanceSumMeasurer::AdvanceSum(words.metrics, words.advances,
                words.otherAdvances, QStringView(text).sliced(start, end - start));
            if (lineHasText && line + word > width) {
                ++lines;
                line = word;
            } else {
                line += word;
            }
            lineHasText = true;
        }
        if (end >= size)
            break;
        if (text.at(end) == QLatin1Char('\n')) {
            ++lines;
            line = 0;
            lineHasText = false;
        } else if (lineHasText) {
            line += words.blank;
        }
        start = end + 1;
    }
    return lines;
}

int32_t PanelMeasures::EstimatedWrappedHeight(const void* control, const QFont& font,
    const QPaintDevice* device, const QString& text, double width,
    const std::function<int32_t(const QString&)>& measure)
{
    const int32_t one = OneLineHeight(control, [&] { return measure(QStringLiteral("x")); });
    const int32_t lines = EstimatedLines(font, device, text, width);
    if (lines <= 1)
        return one;
    auto two = myTwoLineHeights.constFind(control);
    if (two == myTwoLineHeights.constEnd())
        two = myTwoLineHeights.insert(control, measure(QStringLiteral("x\nx")));
    const int64_t height = one + static_cast<int64_t>(lines - 1) * std::max(0, *two - one);
    return static_cast<int32_t>(std::min<int64_t>(height, std::numeric_limits<int32_t>::max() / 2));
}

int32_t PanelMeasures::Remembered(const void* control, const std::function<int32_t()>& measure)
{
    auto found = myRemembered.constFind(control);
    if (found == myRemembered.constEnd())
        found = myRemembered.insert(control, measure());
    return *found;
}

// The RTF form of a styled text: reading RTF (the RTF kind) and writing it.
#include "rtfhtml/FormattedTextForms.h"
#include "rtfhtml/RTFDoc.h"
#include "rtfhtml/RtfColor.h"
#include "rtfhtml/RtfFont.h"
#include "styledtext/FormattedText.h"
#include "styledtext/FormattedTextRun.h"
#include "styledtext/LineEnds.h"
#include "util/General.h"

void FormattedTextForms::LoadFromRTF(FormattedText& text, const QString& rtf)
{
    text.StyleRuns().clear();
    const RTFDoc doc(rtf);
    doc.ToFormattedText(text);
    for (const auto& run : text.StyleRuns())
        run->TextSize = General::ConvertTextSize(run->TextSize, 0);
}

namespace {

// The body of an RTF document as the runs are written into it, with the tables it numbers fonts
// and colours in.
class RtfBodyWriter
{
public:
    explicit RtfBodyWriter(const QList<int32_t>& tabStops)
    {
        for (const int32_t stop : tabStops)
            myTabStopWords += QStringLiteral("\\tx") + QString::number(stop);
        // RTF readers ignore the line ends between control words; they keep the head readable.
        for (const int32_t stop : tabStops)
            myBody += QStringLiteral("\\tx") + QString::number(stop) + u'\n';
        myBody += QStringLiteral("\\uc0");
    }

    // The control words of what differs from the previous run (of everything but the flags that
    // are off, for the first run), then the text.
    void WriteRun(const FormattedTextRun& run, const FormattedTextRun* previous)
    {
        if (!previous || run.TextFont.compare(previous->TextFont, Qt::CaseInsensitive) != 0) {
            if (!holdsFont(run.TextFont))
                myFonts.addfont(run.TextFont, 0);
            controlWord(u"f", myFonts.getid(run.TextFont));
        }
        if (!previous || run.TextSize != previous->TextSize)
            controlWord(u"fs", 2 * static_cast<int64_t>(General::ConvertTextSize(run.TextSize, 1)));
        if (!previous || !General::colorsEqual(run.TextColor, previous->TextColor)) {
            if (myColors.getid(run.TextColor) == 0)
                myColors.addcolor(run.TextColor);
            controlWord(u"cf", myColors.getid(run.TextColor));
        }
        writeFlag(run, previous, &FormattedTextRun::Bold, u"b");
        writeFlag(run, previous, &FormattedTextRun::Italic, u"i");
        writeFlag(run, previous, &FormattedTextRun::Underline, u"ul");
        writePosition(run, previous);
        writeText(run.Text);
    }

    QString Document() const
    {
        return QStringLiteral("{\\rtf1\\mac") + myFonts.getstring() + myColors.getstring() + myBody + u'}';
    }

private:
    enum class Position
    {
        Normal,
        Lowered,
        Raised,
    };

    // Both flags set are written as subscript.
    static Position positionOf(const FormattedTextRun& run)
    {
        return run.Subscript ? Position::Lowered : run.Superscript ? Position::Raised : Position::Normal;
    }

    bool holdsFont(const QString& fontName) const
    {
        for (qsizetype i = 1; i < myFonts.name.size(); ++i) {
            if (myFonts.name.at(i).compare(fontName, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    }

    void controlWord(QStringView word)
    {
        myBody += u'\\';
        myBody += word;
        myDelimit = true;
    }

    void controlWord(QStringView word, int64_t parameter)
    {
        controlWord(word);
        myBody += QString::number(parameter);
    }

    // On when set; off only after a run that had it on.
    void writeFlag(const FormattedTextRun& run, const FormattedTextRun* previous,
        bool FormattedTextRun::*flag, QStringView word)
    {
        if (previous && previous->*flag == run.*flag)
            return;
        if (run.*flag)
            controlWord(word);
        else if (previous)
            controlWord(word.toString() + u'0');
    }

    void writePosition(const FormattedTextRun& run, const FormattedTextRun* previous)
    {
        if (previous && run.Subscript == previous->Subscript && run.Superscript == previous->Superscript)
            return;
        // "\sub" and "\super" each switch one flag on and leave the other as it was: going
        // straight from one to the other would read back as both.
        const Position from = previous ? positionOf(*previous) : Position::Normal;
        const Position to = positionOf(run);
        if (from != Position::Normal && to != Position::Normal && from != to)
            controlWord(u"nosupersub");
        if (to == Position::Lowered)
            controlWord(u"sub");
        else if (to == Position::Raised)
            controlWord(u"super");
        else if (previous)
            controlWord(u"nosupersub");
    }

    // A character written as itself after a control word needs the blank that ends the word.
    void plainCharacter(QChar character)
    {
        if (myDelimit)
            myBody += u' ';
        myBody += character;
        myDelimit = false;
    }

    void writeText(const QString& text)
    {
        const qsizetype size = text.size();
        for (qsizetype i = 0; i < size; ++i) {
            char32_t code = text.at(i).unicode();
            if (QChar::isHighSurrogate(code) && i + 1 < size && text.at(i + 1).isLowSurrogate()) {
                code = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
                ++i;
            }
            // Characters go by their code point from U+0081 on, written as it is even above 32767
            // (the reader of this form takes it so); U+0080 has always stood as itself.
            if (code > 128) {
                controlWord(u"u", code);
            } else if (code == u'\r') {
                controlWord(u"par");
                myBody += myTabStopWords;
            } else if (code == u'\n') {
                // Line ends are CR LF by now: the CR wrote the paragraph mark.
            } else if (code == u'\\' || code == u'{' || code == u'}') {
                plainCharacter(u'\\');
                myBody += QChar(static_cast<char16_t>(code));
            } else {
                plainCharacter(QChar(static_cast<char16_t>(code)));
            }
        }
    }

    RtfFont myFonts;
    RtfColor myColors;
    QString myBody;
    QString myTabStopWords;
    // Set by every control word: the next character written as itself needs a blank before it.
    bool myDelimit = false;
};

} // namespace

QString FormattedTextForms::ToRTF(FormattedText& text, const QList<int32_t>& tabStops)
{
    RtfBodyWriter writer(tabStops);
    const FormattedTextRun* previous = nullptr;
    for (qsizetype i = 0; i < text.StyleRuns().size(); ++i) {
        text.RunAt(i, "ToRTF");
        FormattedTextRun& run = *text.StyleRuns()[i];
        run.Text = LineEnds::ToCrLf(run.Text);
        writer.WriteRun(run, previous);
        previous = &run;
    }
    return writer.Document();
}

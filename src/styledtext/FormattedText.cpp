#include "styledtext/FormattedText.h"

#include "platform/RuntimeException.h"
#include "styledtext/FormattedTextRun.h"
#include "styledtext/LineEnds.h"
#include "styledtext/PackedRuns.h"
#include "styledtext/StyledText.h"
#include "util/Val.h"

FormattedText::FormattedText() = default;

FormattedText::FormattedText(const StyledText& styled)
{
    const QString crLf = QStringLiteral("\r\n");
    for (int32_t i = 0; i < styled.StyleRunCount(); ++i) {
        const StyleRun frameworkRun = styled.StyleRun(i);
        const QString text = LineEnds::ToCrLf(frameworkRun.Text);
        if (!text.contains(crLf)) {
            auto run = std::make_shared<FormattedTextRun>(frameworkRun);
            run->Text = text;
            StyleRuns().append(run);
            continue;
        }
        // One run per line, each ending with its line end; a trailing line end leaves a last,
        // empty run with the same attributes, which layout draws as one more line.
        const QStringList pieces = text.split(crLf);
        for (qsizetype p = 0; p < pieces.size(); ++p) {
            auto run = std::make_shared<FormattedTextRun>(frameworkRun);
            run->Text = pieces.at(p);
            if (p + 1 < pieces.size())
                run->Text += crLf;
            StyleRuns().append(run);
        }
    }
}

FormattedText::FormattedText(const QString& text, int32_t kind)
{
    switch (kind) {
    case kPlainText:
        StyleRuns().append(std::make_shared<FormattedTextRun>(text));
        break;
    case kXML:
        LoadFromXML(text);
        break;
    default:
        break;
    }
}

const FormattedTextRun& FormattedText::RunAt(qsizetype index, const char* operation) const
{
    const auto& run = StyleRuns().at(index);
    if (!run)
        throw NilObjectException(QStringLiteral("FormattedText.%1: run %2 is nil.")
                                     .arg(QString::fromLatin1(operation))
                                     .arg(index));
    return *run;
}

std::shared_ptr<FormattedText> FormattedText::MakeCopy() const
{
    auto copy = std::make_shared<FormattedText>();
    ReadAhead();
    if (myPendingIsPacked) {
        // Both read their runs from the same bytes when asked: the runs are new either way.
        copy->myPending = myPending;
        copy->myPackedText = myPackedText;
        copy->myPendingIsPacked = true;
        return copy;
    }
    copy->StyleRuns().reserve(StyleRuns().size());
    for (qsizetype i = 0; i < StyleRuns().size(); ++i)
        copy->StyleRuns().append(RunAt(i, "MakeCopy").MakeCopy());
    return copy;
}

StyledText FormattedText::ToStyledText() const
{
    StyledText styled;
    for (qsizetype i = 0; i < StyleRuns().size(); ++i)
        styled.AppendStyleRun(RunAt(i, "ToStyledText").ToStyleRun());
    return styled;
}

QString FormattedText::Text() const
{
    // A text waiting to be read gives its plain text without its runs being made.
    ReadAhead();
    if (myPendingIsPacked) {
        // Runs cut from a shared text spell it whole.
        if (!myPackedText.isNull())
            return myPackedText;
        return PackedRuns::Text(myPending);
    }
    QString text;
    for (qsizetype i = 0; i < StyleRuns().size(); ++i)
        text += RunAt(i, "Text").Text;
    return text;
}

void FormattedText::MultiplySize(double factor)
{
    for (qsizetype i = 0; i < StyleRuns().size(); ++i) {
        RunAt(i, "MultiplySize");
        StyleRuns()[i]->TextSize = ToInt32(static_cast<double>(StyleRuns()[i]->TextSize) * factor);
    }
}

void FormattedText::ReplaceAllFonts(const QString& oldFont, const QString& newFont)
{
    for (qsizetype i = 0; i < StyleRuns().size(); ++i) {
        if (RunAt(i, "ReplaceAllFonts").TextFont.compare(oldFont, Qt::CaseInsensitive) == 0)
            StyleRuns()[i]->TextFont = newFont;
    }
}

void FormattedText::ReplaceAllSizes(int32_t oldSize, int32_t newSize)
{
    for (qsizetype i = 0; i < StyleRuns().size(); ++i) {
        if (RunAt(i, "ReplaceAllSizes").TextSize == oldSize)
            StyleRuns()[i]->TextSize = newSize;
    }
}

void FormattedText::Append(const std::shared_ptr<FormattedText>& other)
{
    if (!other)
        throw NilObjectException(QStringLiteral("FormattedText.Append: other is nil."));
    // A copy of the list first, so that appending a text to itself doubles it once.
    const QList<std::shared_ptr<FormattedTextRun>> runs = other->StyleRuns();
    StyleRuns().append(runs);
}

bool FormattedText::IsEqual(const std::shared_ptr<FormattedText>& other) const
{
    if (!other || other->StyleRuns().size() != StyleRuns().size())
        return false;
    for (qsizetype i = 0; i < StyleRuns().size(); ++i) {
        if (!RunAt(i, "IsEqual").IsEqual(other->StyleRuns().at(i)))
            return false;
    }
    return true;
}

// Styled texts written as HTML and read back, compared with reviewed golden files (see
// data/html/README.md).
#include "rtfhtml/FormattedTextForms.h"
#include "rtfhtml/StyledTextHTMLTestHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

QString htmlGoldenPath(const QString& name)
{
    return QFileInfo(QStringLiteral(__FILE__)).absoluteDir().filePath(QStringLiteral("data/html/") + name);
}

// The file's text as UTF-8 without its one closing line end; a null text when it is missing.
QString readHtmlGoldenFile(const QString& name)
{
    QFile file(htmlGoldenPath(name));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QString text = QString::fromUtf8(file.readAll());
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

// PELLIDOR_WRITE_HTML_GOLDEN=1 rewrites the golden files from what is written and read now;
// review every change before committing it.
void writeHtmlGoldenFile(const QString& name, const QString& text)
{
    QFile file(htmlGoldenPath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write((text + u'\n').toUtf8());
}

class StyledTextHTMLGolden : public testing::TestWithParam<const char*>
{
};

TEST_P(StyledTextHTMLGolden, WrittenAndReadBackAsTheGoldenFilesSay)
{
    const QString name = QString::fromLatin1(GetParam());
    const QString xml = readHtmlGoldenFile(name + QStringLiteral(".xml"));
    ASSERT_FALSE(xml.isNull()) << "missing " << GetParam() << ".xml";
    const FormattedText text(xml, FormattedText::kXML);
    ASSERT_FALSE(text.StyleRuns().isEmpty()) << GetParam() << ".xml holds no runs";

    const QString html = FormattedTextForms::ToHTML(text);
    QStringList lines;
    for (const QString& run : describeHtmlRuns(readHtml(html)))
        lines << run;
    const QString runs = lines.join(u'\n');
    if (qEnvironmentVariableIsSet("PELLIDOR_WRITE_HTML_GOLDEN")) {
        writeHtmlGoldenFile(name + QStringLiteral(".html"), html);
        writeHtmlGoldenFile(name + QStringLiteral(".read.txt"), runs);
    }
    EXPECT_EQ(html, readHtmlGoldenFile(name + QStringLiteral(".html")));
    EXPECT_EQ(runs, readHtmlGoldenFile(name + QStringLiteral(".read.txt")));
}

INSTANTIATE_TEST_SUITE_P(StyledTexts, StyledTextHTMLGolden, testing::Values("question", "notes", "fonts"));

} // namespace

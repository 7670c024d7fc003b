// Choosing a styled text's reader by its kind.
#include "rtfhtml/FormattedTextForms.h"

#include "styledtext/FormattedText.h"
#include "styledtext/FormattedTextRun.h"

#include <gtest/gtest.h>

namespace {

TEST(FormattedTextForms, ReadChoosesTheReaderByKind)
{
    // HTML is read by the HTML reader.
    const FormattedText html = FormattedTextForms::Read(QStringLiteral("<b>a</b>"), FormattedText::kHTML);
    ASSERT_EQ(html.StyleRuns().size(), 1);
    EXPECT_EQ(html.StyleRuns().at(0)->Text, QStringLiteral("a"));
    EXPECT_TRUE(html.StyleRuns().at(0)->Bold);
    // RTF is read by the RTF reader.
    EXPECT_EQ(FormattedTextForms::Read(QStringLiteral("{\\rtf1 a}"), FormattedText::kRTF).Text(),
        QStringLiteral("a"));
    // Plain text and XML as the styled text's own constructor reads them.
    const FormattedText plain
        = FormattedTextForms::Read(QStringLiteral("<b>a</b>"), FormattedText::kPlainText);
    ASSERT_EQ(plain.StyleRuns().size(), 1);
    EXPECT_EQ(plain.Text(), QStringLiteral("<b>a</b>"));
    EXPECT_FALSE(plain.StyleRuns().at(0)->Bold);
    const QString xml = FormattedTextForms::Read(QStringLiteral("x"), FormattedText::kPlainText).ToXML();
    EXPECT_EQ(FormattedTextForms::Read(xml, FormattedText::kXML).Text(), QStringLiteral("x"));
    EXPECT_TRUE(FormattedTextForms::Read(QStringLiteral("text"), 7).StyleRuns().isEmpty());
    EXPECT_TRUE(FormattedTextForms::Read(QStringLiteral("text"), -1).StyleRuns().isEmpty());
}

} // namespace

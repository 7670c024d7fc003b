#include "styledtext/PackedRuns.h"

#include "styledtext/FormattedText.h"
#include "styledtext/FormattedTextRun.h"

#include <QColor>
#include <gtest/gtest.h>
#include <vector>

namespace {

using Runs = QList<std::shared_ptr<FormattedTextRun>>;

// Every property exactly, null and empty texts told apart: FormattedTextRun::IsEqual forgives
// case, a size's step and the colour's alpha, which a packed form must not lose.
void expectSameRuns(const Runs& actual, const Runs& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const FormattedTextRun& a = *actual.at(i);
        const FormattedTextRun& e = *expected.at(i);
        EXPECT_EQ(a.Text, e.Text);
        EXPECT_EQ(a.Text.isNull(), e.Text.isNull());
        EXPECT_EQ(a.TextFont, e.TextFont);
        EXPECT_EQ(a.TextFont.isNull(), e.TextFont.isNull());
        EXPECT_EQ(a.TextSize, e.TextSize);
        EXPECT_EQ(a.TextColor.isValid(), e.TextColor.isValid());
        if (e.TextColor.isValid()) {
            EXPECT_EQ(a.TextColor.spec(), e.TextColor.spec());
            EXPECT_EQ(a.TextColor.rgba64(), e.TextColor.rgba64());
        }
        EXPECT_EQ(a.Bold, e.Bold);
        EXPECT_EQ(a.Italic, e.Italic);
        EXPECT_EQ(a.Underline, e.Underline);
        EXPECT_EQ(a.Superscript, e.Superscript);
        EXPECT_EQ(a.Subscript, e.Subscript);
        EXPECT_EQ(a.StrikeThrough, e.StrikeThrough);
    }
}

std::shared_ptr<FormattedTextRun> run(const QString& text, const QString& font)
{
    auto made = std::make_shared<FormattedTextRun>();
    made->Text = text;
    made->TextFont = font;
    return made;
}

// The cases a quiz's styled texts come in, and the edges of the form: texts that need two bytes a
// character (in the text, in the font name, behind a one-byte run), null and empty texts, every
// flag, sizes at the ends of their range, colours with alpha and sixteen-bit components.
std::vector<Runs> roundTripCases()
{
    std::vector<Runs> cases;
    cases.push_back({});
    cases.push_back({ std::make_shared<FormattedTextRun>() });
    cases.push_back({ run(QString(), QString()), run(QStringLiteral(""), QStringLiteral("")) });

    auto styled = run(QStringLiteral("Caf\u00e9 <b>&amp;\r\n"), QStringLiteral("Times New Roman"));
    styled->Bold = styled->Underline = styled->Subscript = true;
    styled->TextSize = 14;
    styled->TextColor = QColor(255, 0, 0);
    auto wide
        = run(QString::fromUtf8("\xe4\xb8\xad\xe6\x96\x87 \xf0\x9f\x98\x80 x"), QStringLiteral("Arial"));
    wide->Italic = wide->Superscript = wide->StrikeThrough = true;
    wide->TextColor = QColor();
    auto wideFont = run(QStringLiteral("plain"), QString::fromUtf8("\xe6\xa5\xb7\xe4\xbd\x93"));
    wideFont->TextSize = -2147483647 - 1;
    wideFont->TextColor = QColor::fromRgba64(1, 2, 65535, 3);
    auto large = run(QString(70000, QLatin1Char('a')), QStringLiteral("Times New Roman"));
    large->TextSize = 2147483647;
    large->TextColor = QColor(0, 0, 0, 128);
    cases.push_back({ styled, wide, wideFont, large });
    cases.push_back({ wide, styled });
    return cases;
}

TEST(PackedRuns, UnpackedRunsEqualThePackedRunsInEveryProperty)
{
    const std::vector<Runs> cases = roundTripCases();
    for (size_t c = 0; c < cases.size(); ++c) {
        SCOPED_TRACE(c);
        const Runs& runs = cases.at(c);
        Runs given;
        for (const auto& each : runs)
            given.append(each->MakeCopy());
        QByteArray packed;
        ASSERT_TRUE(PackedRuns::Pack(runs, packed));
        // Packing leaves the runs as they were (a null text stays null).
        expectSameRuns(runs, given);
        expectSameRuns(PackedRuns::Unpack(packed), runs);
        // Unpacking again gives new runs from the same bytes.
        const Runs again = PackedRuns::Unpack(packed);
        expectSameRuns(again, runs);
        for (qsizetype i = 0; i < runs.size(); ++i)
            EXPECT_NE(again.at(i), runs.at(i));

        QString text;
        for (const auto& each : runs)
            text += each->Text;
        EXPECT_EQ(PackedRuns::Text(packed), text);
        EXPECT_EQ(PackedRuns::Text(packed).isNull(), text.isNull());
    }
}

// Runs that spell a text the caller keeps (a question's plain text) are packed without their
// characters and come back from that text equal in every property; any other text, however close,
// is not shared, and the runs are packed with their own characters as without one.
TEST(PackedRuns, RunsSpellingASharedTextComeBackFromIt)
{
    const std::vector<Runs> cases = roundTripCases();
    for (size_t c = 0; c < cases.size(); ++c) {
        SCOPED_TRACE(c);
        const Runs& runs = cases.at(c);
        QString spelt;
        for (const auto& each : runs)
            spelt += each->Text;
        QByteArray alone;
        ASSERT_TRUE(PackedRuns::Pack(runs, alone));

        QByteArray packed;
        bool shares = true;
        if (spelt.isEmpty()) {
            // Nothing to share: the form is the one without a text.
            ASSERT_TRUE(PackedRuns::Pack(runs, spelt, packed, shares));
            EXPECT_FALSE(shares);
            EXPECT_EQ(packed, alone);
            continue;
        }
        // A copy of the text, made apart from the runs' own, as a question's plain text is.
        const QString shared(spelt.constData(), spelt.size());
        ASSERT_TRUE(PackedRuns::Pack(runs, shared, packed, shares));
        EXPECT_TRUE(shares);
        // Each run keeps the count of its characters, and none of them.
        qsizetype characterBytes = 0;
        for (const auto& each : runs) {
            bool wide = false;
            for (const QChar ch : each->Text)
                wide = wide || ch.unicode() > 0xFF;
            characterBytes += each->Text.size() * (wide ? 2 : 1);
        }
        EXPECT_EQ(packed.size(), alone.size() - characterBytes);
        expectSameRuns(PackedRuns::Unpack(packed, shared), runs);
        EXPECT_EQ(PackedRuns::Text(packed, shared), spelt);

        QString changed = spelt;
        changed[changed.size() - 1] = changed.at(changed.size() - 1) == u'x' ? u'y' : u'x';
        const QString others[] = { spelt + QLatin1Char('x'), spelt.chopped(1), changed, QString() };
        for (const QString& other : others) {
            SCOPED_TRACE(other.left(20).toStdString());
            ASSERT_TRUE(PackedRuns::Pack(runs, other, packed, shares));
            EXPECT_FALSE(shares);
            EXPECT_EQ(packed, alone);
            expectSameRuns(PackedRuns::Unpack(packed), runs);
        }
    }
}

// What the form cannot hold exactly is refused, whole, and the caller keeps the runs.
TEST(PackedRuns, RefusesRunsItCannotHoldExactly)
{
    auto hsv = run(QStringLiteral("a"), QStringLiteral("Times"));
    hsv->TextColor = QColor::fromHsv(120, 200, 100);
    auto cmyk = run(QStringLiteral("b"), QStringLiteral("Times"));
    cmyk->TextColor = QColor::fromCmyk(10, 20, 30, 40);
    const auto fine = run(QStringLiteral("c"), QStringLiteral("Times"));
    const Runs cases[] = {
        { hsv },
        { fine, cmyk },
        { fine, nullptr },
    };
    for (const Runs& runs : cases) {
        QByteArray packed("left over");
        EXPECT_FALSE(PackedRuns::Pack(runs, packed));
        EXPECT_TRUE(packed.isEmpty());
        // Beside the text they spell as well.
        QString spelt;
        for (const auto& each : runs)
            spelt += each ? each->Text : QString();
        packed = "left over";
        bool shares = true;
        EXPECT_FALSE(PackedRuns::Pack(runs, spelt, packed, shares));
        EXPECT_FALSE(shares);
        EXPECT_TRUE(packed.isEmpty());
    }
}

// A downloaded text read ahead into the packed form gives, however it is reached afterwards, the
// very runs the XML gives when read at once; a copy made in that form is independent of it.
TEST(PackedRuns, TextsReadAheadGiveTheRunsOfTheirXml)
{
    const QByteArray cases[] = {
        QByteArray(),
        "not xml",
        R"(<StyledQuestion><SectionText Font="Times" Size="14" Color="FF0000" Bold="true" Italic="false" Underline="true" Superscript="false" Subscript="true"><![CDATA[Caf\xc3\xa9 <b>]]></SectionText><SectionText Font="Arial" Size="9"><![CDATA[second]]></SectionText><SectionText Font="Times"><![CDATA[]]></SectionText></StyledQuestion>)",
        R"(<R><SectionText Font="Times"><![CDATA[\xe4\xb8\xad\xe6\x96\x87]]></SectionText><SectionText><![CDATA[plain]]></SectionText></R>)",
    };
    for (const QByteArray& xml : cases) {
        SCOPED_TRACE(xml.toStdString());
        const FormattedText atOnce(QString::fromUtf8(xml), FormattedText::kXML);
        const QString spelt = atOnce.Text();

        // Read ahead alone, and beside a plain text: the one the runs spell (whose characters
        // the packed form then shares), another one, none. The plain text is edited afterwards,
        // as a question's may be: the styled text stays what its XML says.
        enum class Beside
        {
            kNothing,
            kItsText,
            kAnotherText,
            kNullText
        };
        for (const Beside beside :
            { Beside::kNothing, Beside::kItsText, Beside::kAnotherText, Beside::kNullText }) {
            SCOPED_TRACE(static_cast<int>(beside));
            QString plain = beside == Beside::kItsText ? QString(spelt.constData(), spelt.size())
                : beside == Beside::kAnotherText       ? spelt + QStringLiteral(" and more")
                                                       : QString();
            const auto readAhead = FormattedText::FromXMLBytes(xml);
            for (int again = 0; again < 2; ++again) {
                if (beside == Beside::kNothing)
                    readAhead->ReadAhead();
                else
                    readAhead->ReadAhead(plain);
            }
            if (!plain.isEmpty())
                plain[0] = QLatin1Char('#');
            plain.append(QStringLiteral(" edited"));
            EXPECT_EQ(readAhead->Text(), spelt);
            EXPECT_EQ(readAhead->Text().isNull(), spelt.isNull());
            const auto copy = readAhead->MakeCopy();
            EXPECT_EQ(copy->Text(), spelt);
            expectSameRuns(std::as_const(*readAhead).StyleRuns(), atOnce.StyleRuns());
            // Reached again, the runs are the same objects (runs are shared by identity).
            EXPECT_EQ(readAhead->StyleRuns(), std::as_const(*readAhead).StyleRuns());

            // The copy is read on its own and changes apart from its original.
            copy->MultiplySize(2);
            FormattedText doubled(QString::fromUtf8(xml), FormattedText::kXML);
            doubled.MultiplySize(2);
            expectSameRuns(copy->StyleRuns(), doubled.StyleRuns());
            expectSameRuns(readAhead->StyleRuns(), atOnce.StyleRuns());
            EXPECT_EQ(copy->ToXML(), doubled.ToXML());
        }
    }
}

} // namespace

/*
 * Checks formatted text as a list of shared run objects: how it is built from framework runs or
 * from a string and a kind, and how copying, comparing, resizing and font replacement act on the
 * runs. StyleRuns() hands out the live list, so the tests set up a text by changing or appending
 * runs and then call the method under test. The default size depends on a global flag, which a
 * test must put back after changing it.
 */
#include "styledtext/FormattedText.h"

#include "FormattedTextTestHelpers.h"
#include "platform/RuntimeException.h"
#include "styledtext/FormattedTextRun.h"
#include "styledtext/StyledText.h"
#include "util/General.h"

#include <climits>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Sets several styles at once so that one lost in the conversion shows. The size 13.7 must become
// 13, while rounding would give 14.
StyleRun frameworkRun(const char* text)
{
    StyleRun run(QString::fromUtf8(text));
    run.Font = QStringLiteral("Helvetica");
    run.Size = 13.7f;
    run.Bold = true;
    run.Italic = true;
    run.Underline = true;
    run.TextColor = QColor(10, 20, 30);
    return run;
}

// Restores the application-wide Mac OS X flag that a test changes.
class MacFlag
{
public:
    explicit MacFlag(bool value)
        : mySaved(General::IsMacOSX)
    {
        General::IsMacOSX = value;
    }
    // Runs at the end of the scope even when an ASSERT leaves the test early, so later tests see
    // the old flag.
    ~MacFlag() { General::IsMacOSX = mySaved; }

private:
    bool mySaved;
};

// Each line end, whether CR LF, CR or LF, becomes CR LF and closes a run. A text that ends in a
// line end is followed by an empty run, so x and y with a line end each give three runs. Empty
// framework runs stay too, and neighbouring ones are not merged.
TEST(FormattedText, BuildsFromFrameworkRunsWithOneLineEndPerRun)
{
    const struct
    {
        std::vector<const char*> frameworkTexts;
        std::vector<QString> expected;
    } cases[] = {
        { {}, {} },
        { { "plain" }, strings({ "plain" }) },
        { { "x\r\ny\r\n" }, strings({ "x\r\n", "y\r\n", "" }) },
        { { "a\rb\nc" }, strings({ "a\r\n", "b\r\n", "c" }) },
        { { "a\n\nb" }, strings({ "a\r\n", "\r\n", "b" }) },
        { { "a\n", "b" }, strings({ "a\r\n", "", "b" }) },
        { { "", "b" }, strings({ "", "b" }) },
    };
    for (const auto& c : cases) {
        StyledText styled;
        for (const char* t : c.frameworkTexts)
            styled.AppendStyleRun(frameworkRun(t));
        const FormattedText text(styled);
        EXPECT_EQ(runTexts(text), c.expected) << c.frameworkTexts.size();
        for (const auto& run : text.StyleRuns()) {
            EXPECT_EQ(run->TextFont, QStringLiteral("Helvetica"));
            EXPECT_EQ(run->TextSize, 13); // no default size first: the fraction is dropped
            EXPECT_TRUE(run->Bold && run->Italic && run->Underline);
            EXPECT_EQ(run->TextColor, QColor(10, 20, 30));
            EXPECT_FALSE(run->Superscript || run->Subscript || run->StrikeThrough);
        }
    }
    EXPECT_TRUE(FormattedText(StyledText()).Text().isEmpty());
}

// Line ends are neither split nor rewritten here, and an empty text still makes one run. The run
// starts with size 12, black and no font name.
TEST(FormattedText, PlainTextKindKeepsTheTextAsOneRun)
{
    const char* texts[] = { "a\nb", "", "x\r\ny\rz" };
    for (const char* t : texts) {
        const FormattedText text(QString::fromUtf8(t), FormattedText::kPlainText);
        ASSERT_EQ(text.StyleRuns().size(), 1) << t;
        EXPECT_EQ(text.StyleRuns().at(0)->Text, QString::fromUtf8(t));
        EXPECT_EQ(text.StyleRuns().at(0)->TextSize, 12);
        EXPECT_EQ(text.StyleRuns().at(0)->TextColor, QColor(0, 0, 0));
        EXPECT_TRUE(text.StyleRuns().at(0)->TextFont.isEmpty());
    }
    {
        // The flag counts at the moment a run is made. The inner block ends before the check for
        // 12 below, so the old value is already back there.
        MacFlag mac(true);
        EXPECT_EQ(
            FormattedText(QStringLiteral("a"), FormattedText::kPlainText).StyleRuns().at(0)->TextSize, 13);
        EXPECT_EQ(FormattedTextRun().TextSize, 13);
    }
    EXPECT_EQ(FormattedTextRun().TextSize, 12);
}

// An unknown kind such as 7 or -1 gives a text without runs and no exception, so a caller has to
// check the kind itself.
TEST(FormattedText, OtherKinds)
{
    EXPECT_TRUE(FormattedText(QStringLiteral("text"), 7).StyleRuns().isEmpty());
    EXPECT_TRUE(FormattedText(QStringLiteral("text"), -1).StyleRuns().isEmpty());
    // The RTF and HTML forms are read above the styled text (FormattedTextForms::Read).
    EXPECT_TRUE(FormattedText(QStringLiteral("<b>a</b>"), FormattedText::kHTML).StyleRuns().isEmpty());
    EXPECT_TRUE(FormattedText(QStringLiteral("{\\rtf1 a}"), FormattedText::kRTF).StyleRuns().isEmpty());
}

// MakeCopy creates new run objects, so a change to the copy leaves the original alone. Append adds
// the other text's run pointers, so a later change to such a run shows in both texts.
TEST(FormattedText, CopiesAreIndependentAndAppendShares)
{
    auto original = std::make_shared<FormattedText>(QStringLiteral("one"), FormattedText::kPlainText);
    original->StyleRuns().at(0)->Superscript = true;
    original->StyleRuns().at(0)->StrikeThrough = true;
    original->StyleRuns().at(0)->TextColor = QColor(1, 2, 3);
    original->StyleRuns().append(std::make_shared<FormattedTextRun>(QStringLiteral("two")));

    const auto copy = original->MakeCopy();
    ASSERT_EQ(copy->StyleRuns().size(), 2);
    EXPECT_TRUE(copy->IsEqual(original));
    EXPECT_NE(copy->StyleRuns().at(0).get(), original->StyleRuns().at(0).get());
    EXPECT_TRUE(copy->StyleRuns().at(0)->Superscript && copy->StyleRuns().at(0)->StrikeThrough);
    copy->StyleRuns().at(0)->Text = QStringLiteral("changed");
    EXPECT_EQ(original->Text(), QStringLiteral("onetwo"));

    auto target = std::make_shared<FormattedText>();
    target->Append(original);
    ASSERT_EQ(target->StyleRuns().size(), 2);
    EXPECT_EQ(target->StyleRuns().at(1).get(), original->StyleRuns().at(1).get());
    // Appending a text to itself must add only the runs present at the start: two become four. A
    // loop that kept following the growing list would not end.
    target->Append(target);
    EXPECT_EQ(target->Text(), QStringLiteral("onetwoonetwo"));
    EXPECT_THROW(target->Append(nullptr), NilObjectException);
}

// Equality ignores the case of the text and font name and the alpha of the colour, and lets sizes
// differ by one: 12 equals 13 but not 14. Each case changes a fresh run, so one change cannot hide
// another.
TEST(FormattedText, RunEquality)
{
    const auto base = [] {
        auto run = std::make_shared<FormattedTextRun>(QStringLiteral("Word"));
        run->TextFont = QStringLiteral("Times");
        run->TextSize = 12;
        return run;
    };
    const struct
    {
        const char* what;
        void (*change)(FormattedTextRun&);
        bool equal;
    } cases[] = {
        { "same", [](FormattedTextRun&) {}, true },
        { "text case", [](FormattedTextRun& r) { r.Text = QStringLiteral("WORD"); }, true },
        { "text", [](FormattedTextRun& r) { r.Text = QStringLiteral("Ward"); }, false },
        { "font case", [](FormattedTextRun& r) { r.TextFont = QStringLiteral("tIMES"); }, true },
        { "font", [](FormattedTextRun& r) { r.TextFont = QStringLiteral("Arial"); }, false },
        { "size 13", [](FormattedTextRun& r) { r.TextSize = 13; }, true },
        { "size 11", [](FormattedTextRun& r) { r.TextSize = 11; }, true },
        { "size 14", [](FormattedTextRun& r) { r.TextSize = 14; }, false },
        { "size far away", [](FormattedTextRun& r) { r.TextSize = INT32_MIN; }, false },
        { "colour", [](FormattedTextRun& r) { r.TextColor = QColor(0, 0, 1); }, false },
        { "colour alpha", [](FormattedTextRun& r) { r.TextColor = QColor(0, 0, 0, 10); }, true },
        { "bold", [](FormattedTextRun& r) { r.Bold = true; }, false },
        { "italic", [](FormattedTextRun& r) { r.Italic = true; }, false },
        { "underline", [](FormattedTextRun& r) { r.Underline = true; }, false },
        { "superscript", [](FormattedTextRun& r) { r.Superscript = true; }, false },
        { "subscript", [](FormattedTextRun& r) { r.Subscript = true; }, false },
        { "strike-through", [](FormattedTextRun& r) { r.StrikeThrough = true; }, false },
    };
    for (const auto& c : cases) {
        auto other = base();
        c.change(*other);
        EXPECT_EQ(base()->IsEqual(other), c.equal) << c.what;
        EXPECT_EQ(other->IsEqual(base()), c.equal) << c.what;
    }
    // The distance between these sizes is 4294967295, which wraps to -1 in 32 bits and would then
    // pass as a difference of one. The comparison must not subtract them as 32-bit numbers.
    auto huge = base();
    huge->TextSize = INT32_MAX;
    auto tiny = base();
    tiny->TextSize = INT32_MIN;
    EXPECT_FALSE(huge->IsEqual(tiny));
    EXPECT_THROW(base()->IsEqual(nullptr), NilObjectException);
}

// Texts are compared run by run, so ab in one run differs from a and b in two although Text() is
// the same. A null text gives false here, whereas a null run passed to a run's IsEqual throws.
TEST(FormattedText, TextEquality)
{
    auto oneRun = std::make_shared<FormattedText>(QStringLiteral("ab"), FormattedText::kPlainText);
    auto twoRuns = std::make_shared<FormattedText>(QStringLiteral("a"), FormattedText::kPlainText);
    twoRuns->StyleRuns().append(std::make_shared<FormattedTextRun>(QStringLiteral("b")));
    EXPECT_EQ(oneRun->Text(), twoRuns->Text());
    EXPECT_FALSE(oneRun->IsEqual(twoRuns));
    EXPECT_FALSE(oneRun->IsEqual(nullptr));
    EXPECT_TRUE(
        oneRun->IsEqual(std::make_shared<FormattedText>(QStringLiteral("AB"), FormattedText::kPlainText)));
    EXPECT_TRUE(std::make_shared<FormattedText>()->IsEqual(std::make_shared<FormattedText>()));
}

// The product is cut towards zero: 19.5 becomes 19 and -6.5 becomes -6. A product outside the
// 32-bit range is held at the nearest end, as a plain conversion of such a double would be
// undefined.
TEST(FormattedText, SizeAndFontEdits)
{
    const struct
    {
        int32_t size;
        double factor;
        int32_t expected;
    } cases[] = { { 13, 1.5, 19 }, { 13, 0.5, 6 }, { -13, 0.5, -6 }, { 12, 1e12, INT32_MAX },
        { 12, -1e12, INT32_MIN }, { 12, 0, 0 } };
    for (const auto& c : cases) {
        FormattedText text(QStringLiteral("x"), FormattedText::kPlainText);
        text.StyleRuns().at(0)->TextSize = c.size;
        text.MultiplySize(c.factor);
        EXPECT_EQ(text.StyleRuns().at(0)->TextSize, c.expected) << c.size << " x " << c.factor;
    }

    FormattedText text;
    for (const char* font : { "Times", "TIMES", "Times New Roman", "" }) {
        auto run = std::make_shared<FormattedTextRun>(QStringLiteral("x"));
        run->TextFont = QString::fromUtf8(font);
        text.StyleRuns().append(run);
    }
    // Run 1 now differs in size and run 2 in font name, so each replacement has to skip a run that
    // the other one changes. The font match ignores case but needs the whole name.
    text.StyleRuns().at(1)->TextSize = 14;
    text.ReplaceAllFonts(QStringLiteral("times"), QStringLiteral("Georgia"));
    text.ReplaceAllSizes(12, 18);
    const char* fonts[] = { "Georgia", "Georgia", "Times New Roman", "" };
    const int32_t sizes[] = { 18, 14, 18, 18 };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(text.StyleRuns().at(i)->TextFont, QString::fromUtf8(fonts[i])) << i;
        EXPECT_EQ(text.StyleRuns().at(i)->TextSize, sizes[i]) << i;
    }
}

// A trip through StyledText and back loses superscript and strike-through, while bold and the size
// 20 survive.
TEST(FormattedText, FrameworkFormDropsTheMarksItCannotHold)
{
    FormattedText text;
    auto run = std::make_shared<FormattedTextRun>(QStringLiteral("x2"));
    run->Superscript = true;
    run->StrikeThrough = true;
    run->Bold = true;
    run->TextSize = 20;
    text.StyleRuns().append(run);

    const StyledText styled = text.ToStyledText();
    ASSERT_EQ(styled.StyleRunCount(), 1);
    EXPECT_TRUE(styled.StyleRun(0).Bold);
    EXPECT_FLOAT_EQ(styled.StyleRun(0).Size, 20.0f);
    EXPECT_THROW(styled.StyleRun(1), OutOfBoundsException);

    const FormattedText back(styled);
    ASSERT_EQ(back.StyleRuns().size(), 1);
    EXPECT_FALSE(back.StyleRuns().at(0)->Superscript);
    EXPECT_FALSE(back.StyleRuns().at(0)->StrikeThrough);
    EXPECT_TRUE(back.StyleRuns().at(0)->Bold);
    EXPECT_EQ(back.StyleRuns().at(0)->TextSize, 20);
}

// The list accepts a null pointer; the error appears only when a method reaches that run. Even
// comparing the text with itself throws, so IsEqual takes no shortcut for the same object.
TEST(FormattedText, NullRunIsAnError)
{
    auto text = std::make_shared<FormattedText>(QStringLiteral("a"), FormattedText::kPlainText);
    text->StyleRuns().append(nullptr);
    EXPECT_THROW(text->MakeCopy(), NilObjectException);
    EXPECT_THROW(text->Text(), NilObjectException);
    EXPECT_THROW(text->ToXML(), NilObjectException);
    EXPECT_THROW(text->MultiplySize(2), NilObjectException);
    EXPECT_THROW(text->ReplaceAllSizes(12, 13), NilObjectException);
    EXPECT_THROW(text->IsEqual(text), NilObjectException);
}

} // namespace

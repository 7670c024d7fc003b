/*
 * Checks what a student sees when a question answered by typing, or by choosing a matching letter,
 * is shown again for review. A test builds a panel, puts an answer in its fields, lets SaveAnswer
 * write it to the shared student and InitializeAnswer turn the panel into its review, then reads
 * the canvas backdrops pixel by pixel along with the widgets' geometry and visibility. Expected
 * positions are computed from the same font metrics as the drawing, so they follow whatever font
 * is installed. The last test makes chosen pictures fail and checks how much of the review
 * remains.
 */
#include "ReviewTestSupport.h"
#include "questionview/QuestionContainerElements.h"
#include "support/FontSearches.h"
#include "support/Named.h"
#include "ui/CPEditFieldBig.h"
#include "ui/Canvas.h"
#include "ui/PagePanel.h"
#include "ui/StaticText.h"
#include "ui/TextArea.h"
#include "util/Val.h"

#include <QFontMetricsF>

namespace {

// Holds the steps and measures the tests share. A one-line review is 560 by 22 pixels: a box
// around the typed text, then the accepted or correct form to its right.
class TypedReviewTest : public ReviewTest
{
protected:
    // A question of the type answered with `typed` in its one-line field and reviewed.
    std::unique_ptr<QuestionContainer> Reviewed(
        const std::shared_ptr<questionRecord>& question, const QString& typed)
    {
        // The order matters: the text must be in the field before SaveAnswer reads it, and the
        // student must hold the answer before InitializeAnswer draws the review. The caller owns
        // the returned panel.
        auto panel = Build(question);
        panel->fldAnswer()->setText(typed);
        panel->SaveAnswer(*student);
        panel->InitializeAnswer(*student);
        return panel;
    }
    // Two forms are accepted, but TACorrectAnswer is the one the review shows. Each call adds a
    // new question, so a second review in one test starts from an unused one.
    std::shared_ptr<questionRecord> Gold()
    {
        auto question = AddQuestion(questionRecord::kFillInTheBlank);
        question->TACorrectAnswer = QStringLiteral("Au");
        question->moreCorrectAnswers = QStringList { QStringLiteral("gold") };
        question->wrongAnswerExplanation = QStringLiteral("Gold is Au, from the Latin aurum.");
        return question;
    }

    // The review's measures in its font.
    static QFontMetricsF Metrics()
    {
        // The family is the application's default and only the size is fixed, in pixels, so the
        // screen's resolution does not change the widths.
        QFont font;
        font.setPixelSize(13);
        return QFontMetricsF(font);
    }
    // The text's advance in whole pixels. The box adds 4 on each side of it, and what follows the
    // box starts 12 beyond that, hence the + 8 and + 20 in the tests.
    static int Width(const QString& text) { return ToInt32(Metrics().horizontalAdvance(text)); }
    static QImage Picture(const QuestionContainer& panel)
    {
        // Converted so that the pixel checks read one 32-bit format, whatever format the backdrop
        // was drawn in.
        return Named<Canvas>(&panel, "canAnswer")->Backdrop().convertToFormat(QImage::Format_RGB32);
    }
};

TEST_F(TypedReviewTest, ARightFillInAnswerIsBoxedAndFollowedByTheAcceptedFormWhenTypedDifferently)
{
    const struct
    {
        const char* typed;
        bool followed;
    } cases[] = {
        { "au", false }, // the first accepted answer, but for letter case
        { "gold", true }, // a second accepted answer
        { "Au.", true }, // accepted once trimmed: the raw text differs
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString typed = QString::fromLatin1(c.typed);
        auto panel = Reviewed(Gold(), typed);
        // The value belongs to the kind of question and not to the result: a wrong numeric answer
        // gives 5 as well.
        EXPECT_EQ(panel->PagePanel1()->Value(), 5);
        const QImage picture = Picture(*panel);
        ASSERT_EQ(picture.size(), QSize(560, 22));
        // With a text 14 pixels wide the box is 22 wide: its border's last column is 21, and
        // column 23 is already white paper.
        const int boxWidth = Width(typed) + 8;
        EXPECT_TRUE(Near(picture.pixel(0, 0), QColor(0xBF, 0xBF, 0xBF)));
        EXPECT_TRUE(Near(picture.pixel(boxWidth - 1, 21), QColor(0xBF, 0xBF, 0xBF)));
        EXPECT_TRUE(Near(picture.pixel(2, 2), QColor(0xE5, 0xE5, 0xE5)));
        EXPECT_TRUE(Near(picture.pixel(boxWidth + 1, 2), Qt::white));
        // Only the strip between the two 4-pixel margins is searched, so the ink found is the
        // typed text's and not the border's.
        EXPECT_GT(DarkPixels(picture, QRect(4, 0, boxWidth - 8, 22)), 0);
        EXPECT_EQ(RedPixels(picture, picture.rect()), 0);
        EXPECT_EQ(DarkPixels(picture, QRect(boxWidth, 0, 560, 22)) > 0, c.followed);
        EXPECT_TRUE(Named<StaticText>(panel.get(), "lblWrongAnswerExplanation")->isHidden());
        // 30 is the height of the page panel with one line of review. The question ends 10 below
        // it, as the hidden explanation takes no room.
        EXPECT_EQ(panel->height(), panel->PagePanel1()->y() + 30 + 10);
    }
}

TEST_F(TypedReviewTest, AWrongFillInAnswerIsStruckThroughWithTheCorrectAnswerInRed)
{
    auto question = Gold();
    auto panel = Reviewed(question, QStringLiteral("Ag"));
    const QImage picture = Picture(*panel);
    const QFontMetricsF metrics = Metrics();
    const int answerWidth = Width(QStringLiteral("Ag"));
    // The strike lies half an ascent below the top of the text, which is itself centred in the
    // 22-pixel line. With an ascent of 12 and a height of 16 that is 6 + 3 = 9.
    const int strikeY = ToInt32(metrics.ascent() / 2 + (22 - metrics.height()) / 2);
    // Each column is checked, both ends included, since a few dark pixels could come from the
    // letters alone; only an unbroken line passes.
    for (int x = 4; x <= 4 + answerWidth; ++x)
        EXPECT_LT(qGray(picture.pixel(x, strikeY)), 60) << x;
    // For an answer 15 pixels wide the box ends at 23 and the red text may start at 35. No red is
    // allowed left of that, so the struck answer itself must not be red.
    const int redFrom = ToInt32(4 + metrics.horizontalAdvance(QStringLiteral("Ag")) + 16);
    EXPECT_EQ(RedPixels(picture, QRect(0, 0, redFrom, 22)), 0);
    EXPECT_GT(RedPixels(picture, QRect(redFrom, 0, 60, 22)), 0);
    // The explanation 6 below the answers.
    EXPECT_FALSE(Named<StaticText>(panel.get(), "lblWrongAnswerExplanation")->isHidden());
    EXPECT_EQ(
        Named<StaticText>(panel.get(), "lblWrongAnswerExplanation")->y(), panel->PagePanel1()->y() + 30 + 6);

    // An empty answer: an 8-pixel box, the correct answer at 20.
    panel = Reviewed(Gold(), QString());
    const QImage empty = Picture(*panel);
    // With no text the box is its two margins alone, so column 7 is its right border. The red
    // answer's start follows the same sum: 4 + 0 + 16 = 20.
    EXPECT_TRUE(Near(empty.pixel(7, 5), QColor(0xBF, 0xBF, 0xBF)));
    EXPECT_TRUE(Near(empty.pixel(9, 5), Qt::white));
    EXPECT_EQ(RedPixels(empty, QRect(0, 0, 20, 22)), 0);
    EXPECT_GT(RedPixels(empty, QRect(20, 0, 40, 22)), 0);

    // No accepted answer at all: struck through, nothing in red.
    auto none = AddQuestion(questionRecord::kFillInTheBlank);
    panel = Reviewed(none, QStringLiteral("anything"));
    EXPECT_EQ(RedPixels(Picture(*panel), QRect(0, 0, 560, 22)), 0);
    // One row of pixels at the strike's height is counted. At least all but one of the text's
    // columns must be dark, which letters without a strike would not give.
    EXPECT_GT(DarkPixels(Picture(*panel), QRect(4, strikeY, Width(QStringLiteral("anything")), 1)),
        Width(QStringLiteral("anything")) - 2);
}

TEST_F(TypedReviewTest, AnAnswerForcedCorrectIsShownRight)
{
    auto question = Gold();
    // Set before the review is made, because InitializeAnswer decides between right and wrong as
    // it draws. The flag is kept under the question's index.
    student->SetForceCorrect(question->index, 1);
    auto panel = Reviewed(question, QStringLiteral("Ag"));
    const QImage picture = Picture(*panel);
    EXPECT_EQ(RedPixels(picture, picture.rect()), 0);
    EXPECT_GT(DarkPixels(picture, QRect(Width(QStringLiteral("Ag")) + 8, 0, 100, 22)), 0); // (Au) in italics
    EXPECT_TRUE(Named<StaticText>(panel.get(), "lblWrongAnswerExplanation")->isHidden());
}

TEST_F(TypedReviewTest, ALongFillInReviewTakesASecondLine)
{
    auto question = Gold();
    // Typed and correct text together are too wide for 560 pixels, so the canvas grows from 22 to
    // 44 and everything below it moves down by 22.
    question->TACorrectAnswer = QStringLiteral("the chemical element with the atomic number seventy-nine");
    const QString typed
        = QStringLiteral("a soft yellow metal that people have made coins and jewellery from");
    // A second panel of the same question, never reviewed, gives the page panel's height before
    // any growth.
    auto bare = Build(question);
    const int32_t before = bare->PagePanel1()->height();
    auto panel = Reviewed(question, typed);
    EXPECT_EQ(Named<Canvas>(panel.get(), "canAnswer")->height(), 44);
    EXPECT_EQ(panel->PagePanel1()->height(), before + 22);
    const QImage picture = Picture(*panel);
    ASSERT_EQ(picture.size(), QSize(560, 44));
    // The box covers the first line only; the red answer starts the second line at x 4.
    EXPECT_TRUE(Near(picture.pixel(2, 30), Qt::white));
    EXPECT_EQ(RedPixels(picture, QRect(0, 0, 560, 22)), 0);
    EXPECT_GT(RedPixels(picture, QRect(0, 22, 30, 22)), 0);
    // The explanation keeps its distance of 6, measured from the bottom of the grown page panel.
    EXPECT_EQ(Named<StaticText>(panel.get(), "lblWrongAnswerExplanation")->y(),
        panel->PagePanel1()->y() + before + 22 + 6);

    // The test measures the parenthesised form, also when the red text has no parentheses.
    const int32_t width = 560;
    auto edge = Gold();
    // Grows the answer to the longest that still fits. With an x 7 pixels wide and (Au) 25 wide,
    // 73 letters need 511 + 45 = 556 and stay; a 74th would need 563, so the loop stops.
    QString fits = QStringLiteral("x");
    while (Metrics().horizontalAdvance(fits + QStringLiteral("x")) + 20
            + Metrics().horizontalAdvance(QStringLiteral("(Au)"))
        <= width)
        fits += QStringLiteral("x");
    EXPECT_EQ(Named<Canvas>(Reviewed(edge, fits).get(), "canAnswer")->height(), 22);
    // One letter more than fits must wrap, which pins the limit from both sides to within a single
    // letter.
    EXPECT_EQ(Named<Canvas>(Reviewed(Gold(), fits + QStringLiteral("x")).get(), "canAnswer")->height(), 44);
}

// A typed answer, its correct answer and the explanation in a script Qt finds no font for
// (Thaana, which Debian's Noto fonts do not name for shaping) are measured and drawn in the
// review's fonts with the program's font for such text: Qt searches the installed fonts for none
// of them, trying only the family the review's font stands for.
TEST_F(TypedReviewTest, AnswersQtFindsNoFontForAreReviewedWithoutASearch)
{
    const QString thaana = QString::fromUtf8("\xde\x8b\xde\xa8\xde\x88\xde\xac\xde\x80\xde\xa8");
    auto question = AddQuestion(questionRecord::kFillInTheBlank);
    question->TACorrectAnswer = thaana;
    question->wrongAnswerExplanation = QStringLiteral("Written ") + thaana;
    // The answer as a resumed student's upload brings it back.
    student->SetTAAnswerGiven(question->index, thaana + QStringLiteral("x"));
    // Capturing starts before the panel is built, so font searches made while measuring are
    // recorded as well as those made while painting.
    LogCapture log;
    auto panel = Build(question);
    // Grabbing forces a paint of the panel as a test page; the second grab, after
    // InitializeAnswer, does the same for the review. Without them only the measuring would be
    // covered.
    panel->grab();
    panel->InitializeAnswer(*student);
    panel->grab();
    // The loop also passes when the log names no family at all, which is the case of no search.
    for (const QString& family : FamiliesTriedForAScript(log))
        EXPECT_EQ(family, QStringLiteral("DejaVu Sans"));
    const auto* explanation = Named<StaticText>(panel.get(), "lblWrongAnswerExplanation");
    ASSERT_NE(explanation, nullptr);
    // Asks whether the explanation would show along with its panel, so the panel itself need not
    // be on the screen. Were it hidden, its text would not have been painted and the log would
    // prove less.
    EXPECT_TRUE(explanation->isVisibleTo(panel.get()));
}

TEST_F(TypedReviewTest, NumericAnswersShowTheCorrectValueAndNeverWrap)
{
    // Accepts 3 with an allowance of 0.05, so 2.99, which is 0.01 away, counts as right.
    auto numeric = [this] {
        auto question = AddQuestion(questionRecord::kNumeric);
        question->NumericCorrectAnswer = 3;
        question->NumericFullAllow = 0.05;
        return question;
    };
    auto exact = Reviewed(numeric(), QStringLiteral("3.0"));
    QImage picture = Picture(*exact);
    // Numbers are compared by value here: 3.0 is written differently from 3, yet nothing follows
    // the box, whereas a fill-in answer with an extra full stop is followed by the accepted form.
    EXPECT_EQ(DarkPixels(picture, QRect(Width(QStringLiteral("3.0")) + 8, 0, 200, 22)), 0);
    EXPECT_EQ(RedPixels(picture, picture.rect()), 0);

    auto close = Reviewed(numeric(), QStringLiteral("2.99"));
    picture = Picture(*close);
    EXPECT_GT(DarkPixels(picture, QRect(Width(QStringLiteral("2.99")) + 20, 0, 40, 22)), 0); // (3)
    EXPECT_EQ(RedPixels(picture, picture.rect()), 0);

    // Far wider than the canvas: at 7 pixels a digit it would take 840 of the 560. A fill-in
    // answer of that width would get a second line; the numeric canvas stays 22 high.
    const QString longWrong(120, QLatin1Char('9'));
    auto wrong = Reviewed(numeric(), longWrong);
    EXPECT_EQ(Named<Canvas>(wrong.get(), "canAnswer")->height(), 22);
    EXPECT_EQ(wrong->PagePanel1()->Value(), 5);
    auto wrongShort = Reviewed(numeric(), QStringLiteral("4"));
    picture = Picture(*wrongShort);
    // The correct value starts 20 beyond the answer's width, as in a fill-in review. The checks
    // allow red to begin one column earlier.
    const int redFrom = Width(QStringLiteral("4")) + 20;
    EXPECT_EQ(RedPixels(picture, QRect(0, 0, redFrom - 1, 22)), 0);
    EXPECT_GT(RedPixels(picture, QRect(redFrom - 1, 0, 20, 22)), 0);
}

TEST_F(TypedReviewTest, MatchingRowsShowTheirLetterBoxedAndTheRightLetterInRed)
{
    auto question
        = AddMatching({ QStringLiteral("France"), QStringLiteral("Italy"), QStringLiteral("Spain") },
            { QStringLiteral("Paris"), QStringLiteral("Rome"), QStringLiteral("Madrid") });
    question->wrongAnswerExplanation = QStringLiteral("Capitals again.");
    auto panel = Build(question);
    // The order lists, for each place in the right column, which entry stands there. With an order
    // of 2, 0, 1 entry 0 is at place 1, so its menu index is 2; the + 1 passes over the menu's
    // first item, which stands before the letters.
    const QList<int32_t> order = panel->mMatchRandomOrder;
    Named<QuestionContainerElements::popMatch>(panel.get(), "popMatch", 0)
        ->setCurrentIndex(order.indexOf(0) + 1); // right
    Named<QuestionContainerElements::popMatch>(panel.get(), "popMatch", 1)
        ->setCurrentIndex(order.indexOf(2) + 1); // wrong
    // row 2 left without a letter; its entry is marked used by row 1
    const int32_t pageHeight = panel->PagePanel1()->height();
    panel->SaveAnswer(*student);
    panel->InitializeAnswer(*student);
    EXPECT_EQ(panel->PagePanel1()->Value(), 4);
    EXPECT_EQ(panel->PagePanel1()->height(), pageHeight);
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        EXPECT_TRUE(Named<QuestionContainerElements::popMatch>(panel.get(), "popMatch", r)->isHidden());
        EXPECT_FALSE(
            Named<QuestionContainerElements::canMatchCorrect>(panel.get(), "canMatchCorrect", r)->isHidden());
        // The canvas stands one pixel left of the menu it replaces.
        EXPECT_EQ(Named<QuestionContainerElements::canMatchCorrect>(panel.get(), "canMatchCorrect", r)->x(),
            Named<QuestionContainerElements::popMatch>(panel.get(), "popMatch", r)->x() - 1);
        // Every entry is enabled and upright again, including the one row 1 had used up.
        EXPECT_TRUE(
            Named<QuestionContainerElements::lblMatchList>(panel.get(), "lblMatchList", r)->isEnabled());
        EXPECT_FALSE(
            Named<QuestionContainerElements::lblMatchList>(panel.get(), "lblMatchList", r)->font().italic());
    }
    const QImage right = Named<QuestionContainerElements::canMatchCorrect>(panel.get(), "canMatchCorrect", 0)
                             ->Backdrop()
                             .convertToFormat(QImage::Format_RGB32);
    const QImage wrong = Named<QuestionContainerElements::canMatchCorrect>(panel.get(), "canMatchCorrect", 1)
                             ->Backdrop()
                             .convertToFormat(QImage::Format_RGB32);
    const QImage none = Named<QuestionContainerElements::canMatchCorrect>(panel.get(), "canMatchCorrect", 2)
                            ->Backdrop()
                            .convertToFormat(QImage::Format_RGB32);
    // The letter's box takes columns 0 to 19 of the 48, and a correct letter in red is looked for
    // from column 26 on.
    ASSERT_EQ(right.size(), QSize(48, 18));
    EXPECT_TRUE(Near(right.pixel(0, 0), QColor(0xBF, 0xBF, 0xBF)));
    EXPECT_TRUE(Near(right.pixel(19, 17), QColor(0xBF, 0xBF, 0xBF)));
    EXPECT_TRUE(Near(right.pixel(21, 5), Qt::white));
    EXPECT_EQ(RedPixels(right, right.rect()), 0);
    // This pixel is at half the height, left of the letter. The same pixel of the right row must
    // not be dark, which shows that the darkness is the strike and not part of the box.
    EXPECT_LT(qGray(wrong.pixel(3, 9)), 60); // struck through
    EXPECT_FALSE(qGray(right.pixel(3, 9)) < 60);
    EXPECT_GT(RedPixels(wrong, QRect(26, 0, 16, 18)), 0);
    EXPECT_TRUE(Near(none.pixel(1, 1), Qt::white)); // no box
    EXPECT_GT(RedPixels(none, QRect(26, 0, 16, 18)), 0);
    EXPECT_FALSE(Named<StaticText>(panel.get(), "lblWrongAnswerExplanation")->isHidden());
}

TEST_F(TypedReviewTest, AReviewedMatchingRowsBoxStandsInItsMenusPlaceInALargerFont)
{
    QFont interface(QStringLiteral("DejaVu Sans"));
    interface.setPointSizeF(16);
    // Set before the panel is built, so that the menu is laid out in the larger font.
    QApplication::setFont(interface);
    auto panel = Build(AddMatching({ QStringLiteral("France") }, { QStringLiteral("Paris") }));
    auto* popup = Named<QuestionContainerElements::popMatch>(panel.get(), "popMatch", 0);
    popup->setCurrentIndex(1);
    const QRect menu = popup->geometry();
    // The box is 18 high in the ordinary font. Unless the menu is higher, the checks below could
    // not tell a box that follows the menu from one of fixed height.
    ASSERT_GT(menu.height(), 18);
    panel->SaveAnswer(*student);
    panel->InitializeAnswer(*student);
    const auto* box = Named<QuestionContainerElements::canMatchCorrect>(panel.get(), "canMatchCorrect", 0);
    EXPECT_EQ(box->geometry(), menu.translated(-1, 0));
    // The letter's box is drawn the menu's height down.
    const QImage drawn = box->Backdrop().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(drawn.size(), menu.size());
    // Column 19 is still the box's right edge: the larger font changes the box's height here, not
    // its width.
    EXPECT_TRUE(Near(drawn.pixel(19, menu.height() - 1), QColor(0xBF, 0xBF, 0xBF)));
}

TEST_F(TypedReviewTest, AnEssayBecomesReadOnlyOnGrey)
{
    auto essay = AddQuestion(questionRecord::kEssay);
    auto panel = Build(essay);
    Named<TextArea>(panel.get(), "fldEssay")->SetText(QStringLiteral("My essay."));
    const int32_t pageHeight = panel->PagePanel1()->height();
    panel->SaveAnswer(*student);
    panel->InitializeAnswer(*student);
    EXPECT_TRUE(Named<TextArea>(panel.get(), "fldEssay")->isReadOnly());
    // The grey is the one that fills the box of a reviewed fill-in answer.
    EXPECT_EQ(
        Named<TextArea>(panel.get(), "fldEssay")->palette().color(QPalette::Base), QColor(0xE5, 0xE5, 0xE5));
    EXPECT_EQ(Named<TextArea>(panel.get(), "fldEssay")->Text(), QStringLiteral("My essay."));
    EXPECT_EQ(panel->PagePanel1()->Value(), 3);
    EXPECT_EQ(panel->PagePanel1()->height(), pageHeight);

    // A single-line essay is typed in fldAnswer, and its panel has no fldEssay at all, so the
    // lookup by name gives null.
    auto oneLine = AddQuestion(questionRecord::kEssay);
    oneLine->essayIsSingleLine = true;
    panel = Reviewed(oneLine, QStringLiteral("Short."));
    EXPECT_TRUE(panel->fldAnswer()->isReadOnly());
    EXPECT_EQ(panel->fldAnswer()->palette().color(QPalette::Base), QColor(0xE5, 0xE5, 0xE5));
    EXPECT_EQ(Named<TextArea>(panel.get(), "fldEssay"), nullptr);
    EXPECT_EQ(panel->PagePanel1()->Value(), 2);
}

TEST_F(TypedReviewTest, WithoutAPictureTheReviewEndsWhereItIsAndExplainsNothing)
{
    // The function is asked about each picture and returns true to make it fail. Here only
    // pictures of depth 16 fail.
    PanelPictures::SetFailureForTesting([](int32_t, int32_t, int32_t depth) { return depth == 16; });
    auto fillIn = Gold();
    auto panel = Build(fillIn);
    const int32_t height = panel->height();
    panel->fldAnswer()->setText(QStringLiteral("Ag"));
    panel->InitializeAnswer(*student);
    // The value stays at 2 instead of the 5 of a finished fill-in review, and with the height
    // unchanged the panel has made no room for an explanation.
    EXPECT_EQ(panel->PagePanel1()->Value(), 2);
    EXPECT_EQ(panel->height(), height);
    EXPECT_TRUE(Named<StaticText>(panel.get(), "lblWrongAnswerExplanation")->isHidden());
    EXPECT_TRUE(Named<Canvas>(panel.get(), "canAnswer")->Backdrop().isNull());

    // The second picture of a two-line review: the grown canvas and page panel stay.
    int pictures = 0;
    // Failures are switched off while the panel is built, so that its own pictures neither fail
    // nor count. The counting function set afterwards sees only the review's pictures and fails
    // the second alone.
    PanelPictures::SetFailureForTesting(nullptr);
    auto longer = Gold();
    panel = Build(longer);
    PanelPictures::SetFailureForTesting([&pictures](int32_t, int32_t, int32_t) { return ++pictures == 2; });
    const int32_t pageHeight = panel->PagePanel1()->height();
    panel->fldAnswer()->setText(QString(80, QLatin1Char('w')));
    panel->InitializeAnswer(*student);
    // The canvas grows before the failing picture is asked for, and the growth is not undone.
    EXPECT_EQ(Named<Canvas>(panel.get(), "canAnswer")->height(), 44);
    EXPECT_EQ(panel->PagePanel1()->height(), pageHeight + 22);
    EXPECT_EQ(panel->PagePanel1()->Value(), 2);
    EXPECT_TRUE(Named<StaticText>(panel.get(), "lblWrongAnswerExplanation")->isHidden());

    // Matching: the rows before the failing one are reviewed; the failing one shows an empty box.
    PanelPictures::SetFailureForTesting(nullptr);
    auto matching = AddMatching({ QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") },
        { QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z") });
    matching->wrongAnswerExplanation = QStringLiteral("No.");
    panel = Build(matching);
    // The count starts again, so the second picture is now that of row 1: row 0 is drawn, and row
    // 1 has already swapped its menu for the canvas when its picture fails.
    pictures = 0;
    PanelPictures::SetFailureForTesting([&pictures](int32_t, int32_t, int32_t) { return ++pictures == 2; });
    const int32_t matchingHeight = panel->height();
    panel->InitializeAnswer(*student);
    EXPECT_FALSE(Named<QuestionContainerElements::canMatchCorrect>(panel.get(), "canMatchCorrect", 0)
                     ->Backdrop()
                     .isNull());
    EXPECT_TRUE(Named<QuestionContainerElements::popMatch>(panel.get(), "popMatch", 1)->isHidden());
    EXPECT_FALSE(
        Named<QuestionContainerElements::canMatchCorrect>(panel.get(), "canMatchCorrect", 1)->isHidden());
    EXPECT_TRUE(Named<QuestionContainerElements::canMatchCorrect>(panel.get(), "canMatchCorrect", 1)
                    ->Backdrop()
                    .isNull());
    // The review stops at the failure: row 2 is never reached and keeps its menu.
    EXPECT_FALSE(Named<QuestionContainerElements::popMatch>(panel.get(), "popMatch", 2)->isHidden());
    EXPECT_EQ(panel->height(), matchingHeight);
    EXPECT_TRUE(Named<StaticText>(panel.get(), "lblWrongAnswerExplanation")->isHidden());
}

} // namespace

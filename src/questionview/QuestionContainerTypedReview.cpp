// The graded review of typed, essay, numeric and matching answers: the answer stays where it was
// entered, frozen and marked.
#include "fonts/TextFonts.h"
#include "questions/questionRecord.h"
#include "questionview/PanelPictures.h"
#include "questionview/QuestionAccessibility.h"
#include "questionview/QuestionContainer.h"
#include "questionview/QuestionContainerElements.h"
#include "students/studentRecord.h"
#include "ui/CPEditFieldBig.h"
#include "ui/Canvas.h"
#include "ui/ControlText.h"
#include "ui/EdgeLocks.h"
#include "ui/PagePanel.h"
#include "ui/TextArea.h"
#include "util/General.h"
#include "util/Val.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

const QColor kBoxFill(0xE5, 0xE5, 0xE5);
const QColor kBoxOutline(0xBF, 0xBF, 0xBF);
const QColor kAnswerInk(0x00, 0x00, 0x00);
const QColor kCorrectionInk(0xFF, 0x00, 0x00);
const QColor kReadOnlyBackground(0xE5, 0xE5, 0xE5);
// A box reaches 4 pixels beyond each side of the answer; what follows stands 16 beyond its text.
constexpr double kAnswerLeft = 4;
constexpr double kBoxPadding = 8;
constexpr double kFollowingGap = 16;
// A matching row's box is 20 wide with its letter centred on 10; the right letter is centred on
// 34; the strike-through runs from 2 to 18.
constexpr double kLetterBoxWidth = 20;
constexpr double kLetterCentre = 10;
constexpr double kRightLetterCentre = 34;
constexpr double kLetterStrikeStart = 2;
constexpr double kLetterStrikeEnd = 18;

// The font of the review's answer pictures: the default font at the program's own drawing size.
QFont answerFont()
{
    // The size is fixed in pixels, 13 on a Mac and 12 elsewhere, so these pictures keep it
    // whatever size the default font has.
    QFont font;
    font.setPixelSize(General::IsMacOSX ? 13 : 12);
    return font;
}

// The grey box behind an answer, outlined inside its edges.
void drawAnswerBox(QPainter& g, double width, double height)
{
    const QRect box(0, 0, ToInt32(width), ToInt32(height));
    g.fillRect(box, kBoxFill);
    g.setPen(kBoxOutline);
    g.setBrush(Qt::NoBrush);
    // A one-pixel outline falls one pixel beyond the rectangle's width and height, hence the -1. A
    // box 20 wide fills columns 0 to 19, and its right edge is drawn on column 19 instead of 20.
    g.drawRect(box.adjusted(0, 0, -1, -1));
}

// A typed answer or a quiz's text is measured and drawn in the font with the program's font for what
// no installed font has (TextFonts).
double textWidth(const QFont& font, const QString& text)
{
    return QFontMetricsF(TextFonts::For(font, text)).horizontalAdvance(text);
}

// The y given is the text's baseline, not its top. The font is resolved through TextFonts::For
// just as in textWidth, so measured and drawn widths agree; changing one alone would put boxes and
// strike-throughs out of step with the text.
void drawText(QPainter& g, const QFont& font, const QColor& color, double x, double y, const QString& text)
{
    g.setFont(TextFonts::For(font, text));
    g.setPen(color);
    g.drawText(QPoint(ToInt32(x), ToInt32(y)), text);
}

void drawStrike(QPainter& g, double fromX, double toX, double y)
{
    g.setPen(kAnswerInk);
    g.drawLine(QPoint(ToInt32(fromX), ToInt32(y)), QPoint(ToInt32(toX), ToInt32(y)));
}

// Only recolours the background; ReviewEssay sets the read-only state itself before calling this.
// All three colour groups are set, or the old background would come back when the field is
// disabled or its window loses focus.
void makeReadOnly(QWidget* field)
{
    QPalette colors = field->palette();
    for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
        colors.setColor(group, QPalette::Base, kReadOnlyBackground);
    field->setPalette(colors);
}

} // namespace

// Draws the typed answer in its box on the canvas, followed by the accepted form or the correction
// where one is needed. Returns false when a picture cannot be made, and ShowPage is then not
// reached.
bool QuestionContainer::ReviewFillIn(studentRecord& student)
{
    MakePage(kTypedReviewPage);
    const questionRecord& question = *mQuestion;
    const int32_t width = myCanAnswer->width();
    QImage picture;
    try {
        picture
            = PanelPictures::NewPicture(width, myCanAnswer->height(), 16, myCanAnswer->devicePixelRatioF());
    } catch (const std::exception&) {
        return false;
    }
    const QFont font = answerFont();
    const QFontMetricsF metrics(font);
    // Without an entry field the answer counts as empty: the box is then just its padding, 8
    // pixels wide.
    const QString answer = myFldAnswer != nullptr ? myFldAnswer->text() : QString();
    const QString inParentheses = QStringLiteral("(") + question.TACorrectAnswer + QStringLiteral(")");
    const double answerWidth = textWidth(font, answer);
    int32_t lines = 1;
    // The answer and the parenthesised correct answer do not fit beside each other: the second
    // goes to a line of its own.
    if (width < answerWidth + 20 + textWidth(font, inParentheses)) {
        // The panel grows by the canvas's height before that is doubled, so this call must come
        // first. With the canvas 24 high, the panel gains 24 and the canvas becomes 48; in the
        // other order the panel would be given the doubled height.
        EdgeLocks::SetHeight(myPagePanel1, myPagePanel1->height() + myCanAnswer->height());
        EdgeLocks::SetHeight(myCanAnswer, myCanAnswer->height() * 2);
        try {
            picture = PanelPictures::NewPicture(
                width, myCanAnswer->height(), 16, myCanAnswer->devicePixelRatioF());
        } catch (const std::exception&) {
            return false;
        }
        // The 20 in the width test is kAnswerLeft plus kFollowingGap, 4 and 16, the space taken up
        // around the answer. The test measures the parenthesised form even for a wrong answer,
        // whose correction is drawn without parentheses and so needs less room.
        lines = 2;
    }
    const double ascent = metrics.ascent();
    const double textHeight = metrics.height();
    const double lineHeight = static_cast<double>(myCanAnswer->height()) / lines;
    double y = ascent + (lineHeight - textHeight) / 2;

    QPainter g(&picture);
    drawAnswerBox(g, answerWidth + kBoxPadding, lineHeight);
    drawText(g, font, kAnswerInk, kAnswerLeft, y, answer);
    // An answer 60 wide puts the following text at 4 + 60 + 16 = 80. On two lines it starts at 4
    // instead, one line height lower.
    double following = kAnswerLeft + answerWidth + kFollowingGap;
    if (lines == 2) {
        y += lineHeight;
        following = kAnswerLeft;
    }
    // The verdict comes from the student's record. The text comparison further down only decides
    // whether the accepted form is added to a right answer; it never changes the mark.
    const bool right = student.QuestionIsCorrect(question.index, false);
    myCanAnswer->setAccessibleName(
        QuestionAccessibility::PartName(QuestionAccessibility::AnswerFieldName(mQuestionNumber),
            QuestionAccessibility::ReviewedAnswerName(answer, question.TACorrectAnswer, right)));
    QuestionAccessibility::ReachableByTab(myCanAnswer);
    if (right) {
        // Right but typed differently: the accepted form follows in italics.
        if (question.TACorrectAnswer.compare(answer, Qt::CaseInsensitive) != 0) {
            // Case alone does not count as a difference: "paris" for "Paris" gets no addition.
            QFont italic = font;
            italic.setItalic(true);
            drawText(g, italic, kAnswerInk, following, y, inParentheses);
        }
    } else {
        // Worked out afresh instead of from y, which may already have moved to the second line,
        // while the answer to be struck out stays on the first. It lies half the ascent below the
        // text's top: with the numbers above, 6 + 4 = 10.
        const double strikeY = ascent / 2 + (lineHeight - textHeight) / 2;
        drawStrike(g, kAnswerLeft, kAnswerLeft + answerWidth, strikeY);
        drawText(g, font, kCorrectionInk, following, y, question.TACorrectAnswer);
    }
    // Painting must end before the picture is handed to the canvas, since an image should not be
    // passed on while a painter is still active on it.
    g.end();
    myCanAnswer->SetBackdrop(picture);
    ShowPage(kTypedReviewPage);
    return true;
}

// Works like ReviewFillIn but keeps to one line, so neither the canvas nor the panel changes
// height. Answers are compared as numbers through Val, not as text.
bool QuestionContainer::ReviewNumeric(studentRecord& student)
{
    MakePage(kTypedReviewPage);
    const questionRecord& question = *mQuestion;
    QImage picture;
    try {
        picture = PanelPictures::NewPicture(
            myCanAnswer->width(), myCanAnswer->height(), 16, myCanAnswer->devicePixelRatioF());
    } catch (const std::exception&) {
        return false;
    }
    const QFont font = answerFont();
    const QFontMetricsF metrics(font);
    const QString answer = myFldAnswer != nullptr ? myFldAnswer->text() : QString();
    const double answerWidth = textWidth(font, answer);
    const double height = myCanAnswer->height();
    const double ascent = metrics.ascent();
    const double textHeight = metrics.height();
    const double y = ascent + (height - textHeight) / 2;
    const QString correct = General::MyCStr(question.NumericCorrectAnswer);
    // The same place as in ReviewFillIn: the 20 is kAnswerLeft plus kFollowingGap, and must change
    // with them.
    const double following = answerWidth + 20;

    QPainter g(&picture);
    drawAnswerBox(g, answerWidth + kBoxPadding, height);
    drawText(g, font, kAnswerInk, kAnswerLeft, y, answer);
    const bool right = student.QuestionIsCorrect(question.index, false);
    // When Val reads the answer as exactly the correct value, the student's own text is passed as
    // the correct answer too. A different way of writing the same number, such as 2.50 for 2.5, is
    // then not presented as a different answer.
    myCanAnswer->setAccessibleName(
        QuestionAccessibility::PartName(QuestionAccessibility::AnswerFieldName(mQuestionNumber),
            QuestionAccessibility::ReviewedAnswerName(
                answer, Val(answer) == question.NumericCorrectAnswer ? answer : correct, right)));
    QuestionAccessibility::ReachableByTab(myCanAnswer);
    if (right) {
        // Right within the tolerance but not the value itself: the value follows in italics.
        if (Val(answer) != question.NumericCorrectAnswer) {
            // With a correct value of 10 and an accepted answer of 10.1, the value 10 follows in
            // parentheses; an answer that Val reads as 10 gets nothing.
            QFont italic = font;
            italic.setItalic(true);
            drawText(
                g, italic, kAnswerInk, following, y, QStringLiteral("(") + correct + QStringLiteral(")"));
        }
    } else {
        drawStrike(g, kAnswerLeft, kAnswerLeft + answerWidth, ascent / 2 + (height - textHeight) / 2);
        drawText(g, font, kCorrectionInk, following, y, correct);
    }
    g.end();
    myCanAnswer->SetBackdrop(picture);
    ShowPage(kTypedReviewPage);
    return true;
}

// Freezes the essay in its own field, the one-line or the large one as the question asks. No
// picture is made and no mark or correct answer is drawn, so there is no failure to report; a
// missing field is passed over.
void QuestionContainer::ReviewEssay()
{
    if (mQuestion->essayIsSingleLine) {
        if (myFldAnswer == nullptr)
            return;
        myFldAnswer->setReadOnly(true);
        makeReadOnly(myFldAnswer);
    } else if (myFldEssay != nullptr) {
        myFldEssay->SetReadOnly(true);
        myFldEssay->SetBackColor(kReadOnlyBackground);
        makeReadOnly(myFldEssay);
    }
}

// Replaces each row's menu with a picture of the chosen letter, adding the right letter in red
// where the choice was wrong or missing. Rows lacking a menu or a box are skipped. It returns
// false at the first picture that cannot be made, and rows handled before that stay converted.
bool QuestionContainer::ReviewMatching()
{
    const int32_t pairs = mQuestion->NumMatches();
    for (int32_t i = 0; i < pairs; ++i) {
        QuestionContainerElements::popMatch* popup = popMatch(i);
        QuestionContainerElements::canMatchCorrect* box = canMatchCorrect(i);
        if (popup == nullptr || box == nullptr)
            continue;
        popup->hide();
        // The box stands in the menu's place, as high as the menu grew in a larger font.
        box->resize(box->width(), popup->height());
        box->show();
        QImage picture;
        try {
            picture = PanelPictures::NewPicture(box->width(), box->height(), 16, box->devicePixelRatioF());
        } catch (const std::exception&) {
            return false;
        }
        QFont font;
        // The letter keeps the menu's text size instead of using answerFont. The lower limit of 1
        // is needed because QFont does not accept a pixel size of zero or less.
        font.setPixelSize(std::max(1, ToInt32(ControlText::TextSize(popup))));
        const QFontMetricsF metrics(font);
        const double height = box->height();
        const double y = metrics.ascent() + (height - metrics.height()) / 2;
        const int32_t chosen = popup->currentIndex();
        const QString letter = popup->currentText();

        QPainter g(&picture);
        if (!letter.isEmpty()) {
            drawAnswerBox(g, kLetterBoxWidth, height);
            // Half the letter's width is taken off the centre: a letter 8 wide starts at 10 - 4 =
            // 6.
            drawText(g, font, kAnswerInk, kLetterCentre - metrics.horizontalAdvance(letter) / 2, y, letter);
            // Element k of mMatchRandomOrder is the row whose partner is listed under letter k +
            // 1, and menu index n stands for letter n, hence chosen - 1. An index outside the list
            // yields -1, which equals no row, so the letter is struck out.
            if (mMatchRandomOrder.value(chosen - 1, -1) != i)
                drawStrike(g, kLetterStrikeStart, kLetterStrikeEnd, height / 2);
        }
        // The letter under which this row's own partner is listed.
        const int32_t position = static_cast<int32_t>(mMatchRandomOrder.indexOf(i));
        // With the order 2, 0, 1, row 0 is found at position 1, so its right choice is menu index
        // 2. A student who chose index 1 picked row 2's partner: that letter is struck out and the
        // second letter appears in red. With no letter chosen, only the red one is drawn.
        if (chosen != position + 1) {
            const QString right = General::NumberToLetter(position + 1);
            drawText(
                g, font, kCorrectionInk, kRightLetterCentre - metrics.horizontalAdvance(right) / 2, y, right);
        }
        g.end();
        box->SetBackdrop(picture);
        box->setAccessibleName(QuestionAccessibility::PartName(mQuestion->MatchLeft(i),
            QuestionAccessibility::ReviewedAnswerName(
                letter, General::NumberToLetter(position + 1), chosen == position + 1)));
        QuestionAccessibility::ReachableByTab(box);

        QuestionContainerElements::lblMatchList* entry = lblMatchList(i);
        if (entry != nullptr) {
            entry->setEnabled(true);
            // Starting from the entry's own font keeps its family, size and weight; only the
            // italics are removed.
            QFont upright = entry->font();
            upright.setItalic(false);
            entry->setFont(upright);
        }
    }
    return true;
}

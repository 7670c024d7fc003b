// A page whose quiz texts hold characters Qt finds no font for (Thaana, which Debian's Noto fonts
// do not name for shaping; an unassigned character), in every kind of control that shows a quiz's
// text in its own font (the quiz's name and author, a link, choices, matching rows, restored
// answers, the word bank), makes Qt search the installed fonts for none of them: each control
// shows such a text with the program's font for it after its own, so Qt tries no family for Thaana
// but the one the page's font stands for. A text of a script the fonts have (Devanagari) is shown
// with Qt's font merging.
#include "TestWindowSupport.h"
#include "questions/resource.h"
#include "questionview/QuestionContainer.h"
#include "questionview/QuestionContainerElements.h"
#include "support/FontSearches.h"
#include "support/Named.h"
#include "ui/CPListboxSmall.h"
#include "ui/CPStaticText.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

namespace {

namespace Elements = QuestionContainerElements;

const QString kThaana = QString::fromUtf8("\xde\x8b\xde\xa8\xde\x88\xde\xac\xde\x80\xde\xa8");
const QString kDevanagari = QString::fromUtf8("\xe0\xa4\xb9\xe0\xa4\xbf\xe0\xa4\x82\xe0\xa4\xa6\xe0\xa5\x80");
const char32_t kUnassignedCharacter = 0x7E70E;
const QString kUnassigned = QString::fromUcs4(&kUnassignedCharacter, 1);
const char32_t kDevanagariLetter = 0x0939;

using UnfoundTextPageTest = TestWindowTest;

TEST_F(UnfoundTextPageTest, NoControlMakesQtSearchTheFontsAndFoundScriptsStillMerge)
{
    quiz->name = QStringLiteral("Dhivehi ") + kThaana;
    quiz->author = kThaana + kUnassigned;
    quiz->useWordBank = true;
    auto link = std::make_shared<resource>();
    link->type = resource::kWebLink;
    link->name = QStringLiteral("Reading ") + kThaana;
    link->myWebLink = QStringLiteral("https://example.test/reading");
    quiz->Resources.append(link);
    auto choice = AddQuestion(questionRecord::kMultipleChoice, QStringLiteral("Which word?"));
    choice->SetChoice(1, kThaana);
    choice->SetChoice(2, QStringLiteral("Hindi ") + kDevanagari);
    choice->SetChoice(3, QStringLiteral("a") + kUnassigned);
    auto matching = AddQuestion(questionRecord::kMatching, QStringLiteral("Match them."));
    matching->matches = { kThaana, QStringLiteral("Two") };
    matching->matches2 = { QStringLiteral("One") + kUnassigned, kThaana + QStringLiteral(" two") };
    auto blank = AddQuestion(questionRecord::kFillInTheBlank, QStringLiteral("Fill in."));
    blank->TACorrectAnswer = kThaana;
    student->SetTAAnswerGiven(blank->index, kThaana + QStringLiteral("x"));
    auto essay = AddQuestion(questionRecord::kEssay, QStringLiteral("Write."));
    student->SetTGAnswerGiven(essay->index, QStringLiteral("Essay ") + kThaana);
    auto select = AddQuestion(questionRecord::kMultipleSelect, QStringLiteral("Which ones?"));
    select->SetChoice(1, kThaana);
    select->SetChoice(2, QStringLiteral("Plain"));
    auto survey = AddQuestion(questionRecord::kSurvey, QStringLiteral("How was it?"));
    survey->SurveyChoices = { kThaana, QStringLiteral("Easy") };

    LogCapture log;
    winTest* window = OpenActive();
    // Every control painted, the word bank's rows included.
    window->grab();
    auto* words = Named<CPListboxSmall>(window, "lstWordBank");
    ASSERT_NE(words, nullptr);
    QImage cell(150, 18, QImage::Format_ARGB32);
    for (int32_t row = 0; row < words->ListCount(); ++row) {
        QPainter g(&cell);
        g.setFont(words->font());
        window->lstWordBank_CellTextPaint(&g, row, 0, 2, 14);
    }
    // Qt tries for Thaana, and for Devanagari before its fonts are found, no installed font but
    // the one the page's font stands for.
    for (const QString& family : FamiliesTriedForAScript(log))
        EXPECT_EQ(family, QStringLiteral("DejaVu Sans")) << log.All().toStdString();

    // The Devanagari choice is shown with merging, in the fonts that have its letters.
    const QuestionContainer* panel = window->QuestionPanel(0);
    ASSERT_NE(panel, nullptr);
    const Elements::radChoice* hindi = nullptr;
    for (qsizetype i = 0; i < NamedCount<Elements::radChoice>(panel, "radChoice"); ++i) {
        const auto* row = Named<Elements::radChoice>(panel, "radChoice", i);
        if (row->Caption().contains(kDevanagari))
            hindi = row;
    }
    ASSERT_NE(hindi, nullptr);
    EXPECT_TRUE(QFontMetrics(hindi->font()).inFontUcs4(kDevanagariLetter));
    EXPECT_FALSE(hindi->font().styleStrategy() & QFont::NoFontMerging);
}

} // namespace

// What a test window needs, prepared while its quiz downloads: a step at a time, from the quiz as
// far as it has arrived, without changing it.
#include "testwindow/TestWindowPreparation.h"

#include "TestWindowSupport.h"
#include "styledtext/FormattedTextRun.h"
#include "testwindow/TestMenuBar.h"

#include <QStringList>

namespace {

class TestWindowPreparationTest : public TestWindowTest
{
protected:
    // A styled text as a download holds it: its XML bytes, read when first asked for.
    static std::shared_ptr<FormattedText> Styled(
        const QString& text, const QString& font, int32_t size, bool bold)
    {
        FormattedText made;
        auto run = std::make_shared<FormattedTextRun>(text);
        run->TextFont = font;
        run->TextSize = size;
        run->Bold = bold;
        made.StyleRuns().append(run);
        return FormattedText::FromXMLBytes(made.ToXML().toUtf8());
    }

    // Every text of the quiz as it stands: the plain ones, and the styled ones in their XML form.
    QStringList Texts() const
    {
        QStringList texts;
        for (qsizetype i = 1; i < quiz->Questions.size(); ++i) {
            const questionRecord& q = *quiz->Questions.at(i);
            texts << q.question << (q.StyledQuestion ? q.StyledQuestion->ToXML() : QStringLiteral("-"));
            for (const std::shared_ptr<FormattedText>& choice : q.StyledMCChoices)
                texts << (choice ? choice->ToXML() : QStringLiteral("-"));
        }
        return texts;
    }

    // Steps until the preparation is done or `steps` have run.
    static int StepUntilDone(TestWindowPreparation& preparation, const Quiz& arriving, int steps = 500)
    {
        int taken = 0;
        while (!preparation.Done() && taken < steps) {
            preparation.Step(arriving);
            ++taken;
        }
        return taken;
    }
};

TEST_F(TestWindowPreparationTest, PreparesTheQuizAsItArrivesAndLeavesItAsItCame)
{
    TestWindowPreparation preparation;
    // Nothing whole yet: the first question may still get records.
    AddQuestion(questionRecord::kMultipleChoice, QStringLiteral("Which is a prime?"));
    preparation.Step(*quiz);
    EXPECT_FALSE(preparation.Done());

    const QStringList fonts { QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Serif") };
    for (int32_t i = 0; i < TestWindowPreparation::kQuestionsPrepared + 3; ++i) {
        auto question = AddQuestion(questionRecord::kMultipleChoice, QStringLiteral("Question %1").arg(i));
        if (i % 2 == 0)
            question->StyledQuestion
                = Styled(QStringLiteral("Styled question %1").arg(i), fonts.at(i % 4 / 2), 14, i % 3 == 0);
        question->MCChoices = { QString(), QStringLiteral("one"), QStringLiteral("two") };
        question->SetStyledChoice(2, Styled(QStringLiteral("two"), fonts.at(0), 12, false));
    }
    // Texts that cannot be read or drawn are the panels' to report, not the preparation's.
    quiz->Questions.at(3)->StyledQuestion = FormattedText::FromXMLBytes("<not a styled text");
    quiz->Questions.at(4)->SetStyledChoice(1, FormattedText::FromXMLBytes(QByteArray(5000, '<')));
    const QStringList before = Texts();
    // The menu bar the test windows share is kept for the run; nothing else made stays.
    TestMenuBar::Get();
    const qsizetype widgetsBefore = QApplication::allWidgets().size();

    EXPECT_LT(StepUntilDone(preparation, *quiz), 500);
    EXPECT_TRUE(preparation.Done());
    EXPECT_EQ(Texts(), before) << "the quiz's texts are measured and drawn through copies";
    // The shared menu bar of the test windows is made, and no window.
    EXPECT_NE(TestMenuBar::Get(), nullptr);
    EXPECT_EQ(FrameworkWindow::WindowCount(), 0);
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_FALSE(widget->isVisible()) << widget->metaObject()->className();
    EXPECT_EQ(QApplication::allWidgets().size(), widgetsBefore);

    // Done is done: more questions make no more work.
    AddQuestion(questionRecord::kEssay, QStringLiteral("Explain."));
    preparation.Step(*quiz);
    EXPECT_TRUE(preparation.Done());
}

} // namespace

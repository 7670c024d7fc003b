#pragma once

#include "questions/questionRecord.h"
#include "questionview/QuestionContainer.h"
#include "questionview/QuestionPanelHost.h"
#include "quiz/Quiz.h"
#include "students/studentRecord.h"
#include "styledtext/FormattedText.h"
#include "styledtext/FormattedTextRun.h"
#include "styledtext/StyledTextDrawing.h"
#include "support/DesignFontAndSystem.h"
#include "ui/KeyText.h"
#include "util/General.h"
#include "util/StaticRandom.h"

#include <QApplication>
#include <QFont>
#include <QMouseEvent>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <utility>

// The test window's part as the panels see it, recording every call. It scrolls (answers true)
// for Home, End, Page Up and Page Down, and for the Up and Down arrows outside a text area, as
// the test window does.
class RecordingHost : public QWidget, public QuestionPanelHost
{
public:
    struct KeyCall
    {
        QString key;
        bool inTextArea = false;
        bool scrolled = false;
    };

    bool HandleKey(const QString& key, bool inTextArea) override
    {
        const int code = KeyCode(key);
        bool scrolled = code == 1 || code == 4 || code == 11 || code == 12;
        if ((code == 30 || code == 31) && !inTextArea)
            scrolled = true;
        keys.append({ key, inTextArea, scrolled });
        return scrolled;
    }
    void SetLastSelectedField(CPEditFieldBig* field) override { lastSelected.append(field); }
    void UpdateWordBank(const QString& previousText, const QString& newText) override
    {
        wordBank.append({ previousText, newText });
    }
    void KeepInView(QWidget* control) override { keptInView.append(control); }
    void PanelHeightChanged(QuestionContainer* panel) override { grown.append(panel); }

    QList<KeyCall> keys;
    QList<CPEditFieldBig*> lastSelected;
    QList<std::pair<QString, QString>> wordBank;
    QList<QWidget*> keptInView;
    QList<QuestionContainer*> grown;
};

// A click of the left button at that point of the control, delivered to it directly.
inline void ClickAt(QWidget* control, QPoint at)
{
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(at), control->mapToGlobal(QPointF(at)), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(control, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(at), control->mapToGlobal(QPointF(at)), Qt::LeftButton,
        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(control, &up);
}

// A quiz with one student and the panels of its questions. Texts are measured in one fixed font;
// the shuffles draw from a fixed seed; the program runs as its Mac OS X self.
class PanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        myDesign.emplace();
        StaticRandom::SeedForTesting(20240611);
        quiz = std::make_shared<Quiz>();
        quiz->MCRandom = false;
        student = quiz->AddStudent();
    }
    void TearDown() override { myDesign.reset(); }

    std::shared_ptr<questionRecord> AddQuestion(
        int32_t type, const QString& text = QStringLiteral("Question?"))
    {
        auto question = quiz->AddQuestion();
        question->questionType = type;
        question->question = text;
        return question;
    }
    std::shared_ptr<questionRecord> AddChoiceQuestion(int32_t type, const QStringList& choices)
    {
        auto question = AddQuestion(type);
        for (int i = 0; i < choices.size(); ++i)
            question->SetChoice(i + 1, choices.at(i));
        return question;
    }
    std::shared_ptr<questionRecord> AddMatching(const QStringList& left, const QStringList& right)
    {
        auto question = AddQuestion(questionRecord::kMatching);
        question->matches = left;
        question->matches2 = right;
        return question;
    }

    // A panel of the question, at the given width, initialised as question `number`.
    std::unique_ptr<QuestionContainer> Build(
        const std::shared_ptr<questionRecord>& question, int32_t width = 640, int32_t number = 1)
    {
        auto panel = std::make_unique<QuestionContainer>();
        panel->SetWidth(width);
        panel->Initialize(number, question, student);
        return panel;
    }

    // The height the panels measure a one-run caption at.
    static int32_t TextHeight(const QString& text, int32_t width)
    {
        return StyledTextDrawing::FormattedTextHeight(FormattedText(text, FormattedText::kPlainText), width);
    }

    // A styled text of one bold run.
    static std::shared_ptr<FormattedText> Styled(const QString& text)
    {
        auto styled = std::make_shared<FormattedText>(text, FormattedText::kPlainText);
        styled->StyleRuns().first()->Bold = true;
        return styled;
    }

    // A control's place in the panel's coordinates.
    static QRect InPanel(const QWidget* control, const QWidget* panel)
    {
        return QRect(control->mapTo(panel, QPoint(0, 0)), control->size());
    }

    std::shared_ptr<Quiz> quiz;
    std::shared_ptr<studentRecord> student;

private:
    std::optional<DesignFontAndSystem> myDesign;
};

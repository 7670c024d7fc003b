#pragma once

// The test page of a quiz, built offscreen as the loader builds it, for the test_page fuzz target
// and the test that plants a fault in the page. Nothing may crash, and the page must be whole and
// show what it holds: the loader ends with one panel per quiz attachment and one per question, in
// that order, or fails with a reason, having built panels in that order up to where it failed.
// Once loaded, the page is asked for each question's panel in turn, which brings it into view
// (the page keeps only the panels in and near the view), and each must show its own question:
// the number of its place on the page, its question's text with the point value (as a screen
// reader is told it), and the answer controls of its question's type, and no others: the choices
// in the panel's order (a shuffle of the choices, kept in order when the quiz does not shuffle),
// true and false, the survey's entries, a row per matching pair with its left side, the one-line
// field, the essay area, or the note that the question cannot be shown. The pages follow the
// questions' order without gap or overlap.
//
// A quiz of any bytes can only be compared with what the program's own reader made of them, which
// shows the page faithful to the reader but not the reader faithful to the bytes. So the check
// also builds its quiz itself, from a model (QuizModel.h), sends it as a
// teacher's program does, and compares every panel with the model's own question as the line form
// carries it: its text, points, choices, rows and controls (CheckModel).
#include "QuizModel.h"
#include "StyledTextModel.h"
#include "platform/RuntimeException.h"
#include "questions/questionRecord.h"
#include "questionview/MoviePlayback.h"
#include "questionview/QuestionContainer.h"
#include "questionview/QuestionContainerElements.h"
#include "quiz/Quiz.h"
#include "streams/SmartReadBuffer.h"
#include "streams/SmartWriteBuffer.h"
#include "students/studentRecord.h"
#include "styledtext/FormattedText.h"
#include "testwindow/TestPageLoader.h"
#include "testwindow/winTest.h"
#include "testwindow/winTestProgress.h"
#include "util/LangConstants.h"
#include "util/PlaceholderText.h"
#include "util/Reporter.h"

#include <QAbstractButton>
#include <QByteArray>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <ctime>
#include <map>
#include <memory>

namespace TestPageChecks {

struct Outcome
{
    bool compared = false;
    QString fault;
};

// Messages are answered at once: a modal box would wait for a user who is not there.
class AnsweringReporter : public Reporter
{
public:
    void MessageBox(const QString&, const QString&, QObject*) override { }
    bool AskQuestion(const QString&, const QString&, const QString&, const QString&, QObject*) override
    {
        return false;
    }
    bool AskDestructiveQuestion(
        const QString&, const QString&, const QString&, const QString&, QObject*) override
    {
        return false;
    }
};

// Movies and sounds are not played: the media framework's decoders are not this program's code.
class SilentPlayback : public MoviePlayback
{
public:
    void Open(const QString&) override { emit Opened(true); }
    QSize NaturalSize() const override { return QSize(320, 240); }
    QWidget* VideoView() override { return nullptr; }
    void Play() override { }
    void Pause() override { }
    void Stop() override { }
    bool IsPlaying() const override { return false; }
    void SetPosition(int64_t) override { }
    int64_t Position() const override { return 0; }
    int64_t Duration() const override { return 0; }
    void SetVolume(double) override { }
    double Volume() const override { return 1; }
    void Step(int32_t) override { }
};

// A quiz beyond these is left out: its page is built the same way, only longer. They are about
// what the loader builds in a second in the fuzzing build, with the sanitizers, once the window
// is open (on 8 cores shared with other work: 150 questions of every type in 1.6 s after the
// first 8, 180 quiz attachments in 0.5 s after the first 20).
constexpr int32_t kMostQuestions = 150;
constexpr qsizetype kMostAttachments = 300;

// The panel's controls of one array, in display rows, that the panel shows.
template <typename Control> QList<Control*> Shown(const QuestionContainer& panel, const QString& array)
{
    std::map<int, Control*> rows;
    const QRegularExpression name(QStringLiteral("^%1_(\\d+)$").arg(array));
    for (Control* control : panel.findChildren<Control*>()) {
        const QRegularExpressionMatch match = name.match(control->objectName());
        if (match.hasMatch() && control->isVisibleTo(&panel))
            rows[match.captured(1).toInt()] = control;
    }
    QList<Control*> shown;
    for (const auto& [row, control] : rows)
        shown.append(control);
    return shown;
}

inline bool ShowsNamed(const QuestionContainer& panel, const char* name)
{
    const QWidget* control = panel.findChild<QWidget*>(QString::fromLatin1(name));
    return control != nullptr && control->isVisibleTo(&panel);
}

// The page's panels of the quiz's own attachments, named "ResourceContainer_<index>".
inline qsizetype AttachmentPanelCount(const winTest& window)
{
    return window.findChildren<QWidget*>(QRegularExpression(QStringLiteral("^ResourceContainer_\\d+$")))
        .size();
}

// What a choice row shows: its caption, or beside a bare button the styled choice, whose text
// the button is named by.
template <typename Row> QString RowText(const Row& row)
{
    return row.Caption().isEmpty() ? row.accessibleName() : row.Caption();
}

// What tells the panel from the one that shows the question at page position `index`.
// `expected` is the question as it should show: the one read, or the model's.
inline QString PanelFault(const QuestionContainer& panel, int32_t index,
    const std::shared_ptr<questionRecord>& question, const questionRecord& expected)
{
    const QString at = QStringLiteral("the panel at page position %1: ").arg(index + 1);
    if (panel.mQuestionNumber != index + 1)
        return at + QStringLiteral("numbered %1").arg(panel.mQuestionNumber);
    if (panel.mQuestion != question)
        return at + QStringLiteral("built for another question");
    const questionRecord& q = expected;
    QString text
        = q.StyledQuestion && !q.StyledQuestion->Text().isEmpty() ? q.StyledQuestion->Text() : q.question;
    text += QuestionContainer::PointValueSuffix(q);
    const QString name = PlaceholderText::Fill(QuestionContainer::kQuestionContainer_AccessibleName(),
        { { u"%x", QString::number(index + 1) }, { u"%y", text } });
    if (panel.accessibleName() != name)
        return at + QStringLiteral("shows \"%1\", not \"%2\"").arg(panel.accessibleName(), name);

    using namespace QuestionContainerElements;
    const QList<radChoice*> radios = Shown<radChoice>(panel, QStringLiteral("radChoice"));
    const QList<chkChoice*> boxes = Shown<chkChoice>(panel, QStringLiteral("chkChoice"));
    const QList<popMatch*> letters = Shown<popMatch>(panel, QStringLiteral("popMatch"));
    const QList<lblMatch*> lefts = Shown<lblMatch>(panel, QStringLiteral("lblMatch"));
    QStringList expectedRows;
    // What a row may show instead: a styled choice whose picture cannot be made shows its plain
    // text.
    QStringList plainRows;
    QStringList shownRows;
    bool choices = false;
    bool checkBoxes = false;
    bool matching = false;
    bool oneLine = false;
    bool essay = false;
    switch (q.Type()) {
    case questionRecord::kMultipleChoice:
    case questionRecord::kMultipleSelect: {
        checkBoxes = q.questionType == questionRecord::kMultipleSelect;
        choices = !checkBoxes;
        // The panel shows the choices 1 to their count, in its order: a shuffle of them, or in
        // order when the quiz does not shuffle.
        const int32_t count = q.numChoices();
        QList<int32_t> order = panel.mChoiceRandomOrder;
        QList<int32_t> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        QList<int32_t> all;
        for (int32_t n = 1; n <= count; ++n)
            all.append(n);
        if (sorted != all)
            return at + QStringLiteral("its choices are in no order of the %1 choices").arg(count);
        if (q.parent && !q.parent->MCRandom && order != all)
            return at + QStringLiteral("its choices are shuffled in a quiz that keeps their order");
        for (const int32_t choice : std::as_const(order)) {
            const auto& styled = q.StyledChoice(choice);
            expectedRows.append(styled && !styled->Text().isEmpty() ? styled->Text() : q.Choice(choice));
            plainRows.append(q.Choice(choice));
        }
        break;
    }
    case questionRecord::kTrueFalse:
        choices = true;
        expectedRows = LangConstants::kGeneral_TrueFalse().split(QLatin1Char(','));
        break;
    case questionRecord::kSurvey:
        choices = true;
        for (qsizetype i = 0; i < q.SurveyChoices.size(); ++i)
            expectedRows.append(QString::number(i + 1) + QStringLiteral(" - ") + q.SurveyChoices.at(i));
        break;
    case questionRecord::kMatching:
        matching = true;
        for (int32_t k = 0; k < q.NumMatches(); ++k)
            expectedRows.append(q.MatchLeft(k));
        break;
    case questionRecord::kFillInTheBlank:
    case questionRecord::kNumeric:
        oneLine = true;
        break;
    case questionRecord::kEssay:
        oneLine = q.essayIsSingleLine;
        essay = !q.essayIsSingleLine;
        break;
    }
    const bool unknown = !questionRecord::IsKnownType(q.questionType);
    // A list without entries keeps its first, empty row.
    const auto rowsFault = [&](const QString& kind, qsizetype shownCount) -> QString {
        bool same = shownCount == expectedRows.size() && shownRows.size() == expectedRows.size();
        for (qsizetype r = 0; same && r < shownRows.size(); ++r)
            same = shownRows.at(r) == expectedRows.at(r)
                || (r < plainRows.size() && shownRows.at(r) == plainRows.at(r));
        if (same)
            return QString();
        if (expectedRows.isEmpty() && shownCount == 1 && shownRows == QStringList { QString() })
            return QString();
        return at
            + QStringLiteral("shows %1 %2 [%3], not [%4]")
                  .arg(shownCount)
                  .arg(kind, shownRows.join(QStringLiteral(", ")), expectedRows.join(QStringLiteral(", ")));
    };
    if (choices) {
        for (const radChoice* row : radios)
            shownRows.append(RowText(*row));
        if (QString fault = rowsFault(QStringLiteral("choices"), radios.size()); !fault.isEmpty())
            return fault;
    } else if (!radios.isEmpty()) {
        return at + QStringLiteral("shows choice buttons");
    }
    if (checkBoxes) {
        for (const chkChoice* row : boxes)
            shownRows.append(RowText(*row));
        if (QString fault = rowsFault(QStringLiteral("check boxes"), boxes.size()); !fault.isEmpty())
            return fault;
    } else if (!boxes.isEmpty()) {
        return at + QStringLiteral("shows check boxes");
    }
    if (matching) {
        for (const lblMatch* left : lefts)
            shownRows.append(left->text());
        if (QString fault = rowsFault(QStringLiteral("matching rows"), lefts.size()); !fault.isEmpty())
            return fault;
        if (letters.size() != lefts.size())
            return at
                + QStringLiteral("shows %1 letter menus for %2 rows").arg(letters.size()).arg(lefts.size());
    } else if (!letters.isEmpty() || !lefts.isEmpty()) {
        return at + QStringLiteral("shows matching rows");
    }
    if (ShowsNamed(panel, "fldAnswer") != oneLine)
        return at
            + (oneLine ? QStringLiteral("shows no answer field") : QStringLiteral("shows an answer field"));
    if (ShowsNamed(panel, "fldEssay") != essay)
        return at + (essay ? QStringLiteral("shows no essay area") : QStringLiteral("shows an essay area"));
    if (ShowsNamed(panel, "lblCannotShow") != unknown)
        return at
            + (unknown ? QStringLiteral("answers a question it cannot show")
                       : QStringLiteral("says it cannot show its question"));
    return QString();
}

// Each question's panel, asked for in page order, and the column they stand in; each panel shows
// the question of its place in `expected` (the quiz as read, when there is no other truth).
inline QString PageFault(winTest& window, const Quiz& expected)
{
    const QList<std::shared_ptr<questionRecord>> questions = window.Questions();
    const std::shared_ptr<Quiz>& quiz = window.TheQuiz();
    QList<std::shared_ptr<questionRecord>> inQuizOrder;
    for (int32_t i = 1; i <= quiz->QuestionCount(); ++i)
        inQuizOrder.append(quiz->Question(i));
    QList<std::shared_ptr<questionRecord>> sorted = questions;
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a->index < b->index; });
    if (sorted != inQuizOrder)
        return QStringLiteral("the page's questions are not the quiz's, each once");
    if (!quiz->giveRandomOrder && questions != inQuizOrder)
        return QStringLiteral("the page shuffles the questions of a quiz that keeps their order");
    for (int32_t index = 0; index < window.QuestionPanelCount(); ++index) {
        if (index > 0
            && window.QuestionPanelTop(index)
                != window.QuestionPanelTop(index - 1) + window.QuestionPanelHeight(index - 1))
            return QStringLiteral("the panel at page position %1 does not follow the one above it")
                .arg(index + 1);
        const QuestionContainer* panel = window.ShowQuestion(index);
        if (panel == nullptr)
            return QStringLiteral("the page has no panel for page position %1").arg(index + 1);
        if (panel->height() != window.QuestionPanelHeight(index))
            return QStringLiteral("the panel at page position %1 is not as high as its place").arg(index + 1);
        if (QString fault
            = PanelFault(*panel, index, questions.at(index), *expected.Question(questions.at(index)->index));
            !fault.isEmpty())
            return fault;
    }
    return QString();
}

// The process's processor time so far, in seconds.
inline double ProcessorSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The processor time the page may take to be built before the check calls it a hang, counted as
// the replay counts its limit (fuzz/replay_main.cpp): a busy machine slows the building down but
// gives it no more processor time, so only a page that keeps the program working that long fails.
// The loop that waits for the loader turns the event loop without pause, so a loader that waits
// for something that never comes uses up the limit too. A fuzz run and the replay stop an input
// sooner, at the target's -timeout.
constexpr double kPageProcessorSeconds = 60;

// Opens the quiz in a test window, lets the loader build the page, checks it and closes the
// window again. The page has processorSeconds of processor time to be built.
inline Outcome BuildPage(const std::shared_ptr<Quiz>& quiz, const std::shared_ptr<studentRecord>& student,
    const Quiz* expected = nullptr, double processorSeconds = kPageProcessorSeconds)
{
    QPointer<winTest> window(new winTest);
    // The panels as they stand when the loader fails, before the window closes itself.
    qsizetype attachmentPanels = -1;
    qsizetype questionPanels = -1;
    QString failure;
    QObject::connect(window.data(), &winTest::LoadingFailed, [&](const QString& reason) {
        failure = reason;
        attachmentPanels = AttachmentPanelCount(*window);
        questionPanels = window->QuestionPanelCount();
    });
    bool finished = false;
    QObject::connect(window.data(), &winTest::LoadingFinished, [&] { finished = true; });
    window->ShowFor(quiz, student, true, nullptr);
    const double began = ProcessorSeconds();
    QString fault;
    while (window && window->TestLoadThread1()->IsRunning()) {
        if (ProcessorSeconds() - began > processorSeconds) {
            fault = QStringLiteral("the page was not built within %1 s of processor time")
                        .arg(processorSeconds);
            break;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    if (!fault.isEmpty()) {
    } else if (finished == (attachmentPanels >= 0)) {
        fault = QStringLiteral("the loader neither finished nor failed, or did both");
    } else if (finished) {
        if (window == nullptr)
            fault = QStringLiteral("the window closed after the page was built");
        else if (AttachmentPanelCount(*window) != quiz->Resources.size())
            fault = QStringLiteral("%1 attachment panels for %2 attachments")
                        .arg(AttachmentPanelCount(*window))
                        .arg(quiz->Resources.size());
        else if (window->QuestionPanelCount() != quiz->QuestionCount())
            fault = QStringLiteral("%1 questions placed of %2")
                        .arg(window->QuestionPanelCount())
                        .arg(quiz->QuestionCount());
        else if (expected && expected->QuestionCount() != quiz->QuestionCount())
            fault = QStringLiteral("%1 questions read of %2 sent")
                        .arg(quiz->QuestionCount())
                        .arg(expected->QuestionCount());
        else
            fault = PageFault(*window, expected ? *expected : *quiz);
    } else {
        // The attachments come first; the panel whose step failed is not among them.
        if (failure.isEmpty() || attachmentPanels > quiz->Resources.size()
            || questionPanels > quiz->QuestionCount()
            || (questionPanels != 0 && attachmentPanels != quiz->Resources.size())
            || attachmentPanels + questionPanels >= quiz->Resources.size() + quiz->QuestionCount())
            fault = QStringLiteral("the loader failed (%1) with %2 attachment panels and %3 questions placed")
                        .arg(failure)
                        .arg(attachmentPanels)
                        .arg(questionPanels);
    }
    if (window)
        window->CloseMyself();
    while (winTestProgress* loading = winTestProgress::Find())
        loading->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete window.data();
    return { true, fault };
}

// A downloaded quiz in the line form, opened as the page opens it; a quiz the decoder refuses, or
// one beyond the limits above, is left out.
inline Outcome Check(const QByteArray& lines)
{
    SmartReadBuffer buffer;
    buffer.SetBinaryData(lines);
    auto quiz = std::make_shared<Quiz>();
    if (!quiz->ReadFromBuffer(buffer, 1, 1, nullptr) || quiz->QuestionCount() > kMostQuestions
        || quiz->Resources.size() > kMostAttachments)
        return {};
    const auto student = quiz->StudentCount() > 0 ? quiz->Student(1) : quiz->AddStudent();
    return BuildPage(quiz, student);
}

// The model's quiz as the line form brings it back (as QuizModel.h predicts it): points in
// thousandths, choices without their NUL characters, styled texts as their XML form gives them.
inline std::unique_ptr<Quiz> AsItArrives(QuizModel::Document model)
{
    for (QuizModel::Question& q : model.questions) {
        q.points = QuizModel::InThousandths(q.points);
        for (QString& choice : q.choices)
            choice.remove(QChar(0));
        if (q.styled)
            q.styled = StyledTextModel::AfterXml(*q.styled);
        for (std::optional<QuizModel::Runs>& styled : q.styledChoices) {
            if (styled)
                styled = StyledTextModel::AfterXml(*styled);
        }
    }
    return QuizModel::Built(model);
}

// A quiz built from the input as a model, sent in the line form as the teacher's program sends
// it (with a resumed attempt's results when it has students), opened as the page opens a download
// and checked against the model itself.
inline Outcome CheckModel(FuzzedDataProvider& in)
{
    const QuizModel::Document model = QuizModel::Generator(in, QuizModel::Form::Lines).QuizDocument(true);
    QByteArray lines;
    try {
        const auto sent = QuizModel::Built(model);
        SmartWriteBuffer buffer(4096);
        sent->writeQuizToStream(buffer, true, nullptr);
        sent->writeResultsToStream(buffer, nullptr);
        lines = buffer.GetBinaryData(true);
    } catch (const RuntimeException&) {
        return {}; // the download target sees to a quiz the line form cannot carry
    }
    SmartReadBuffer buffer;
    buffer.SetBinaryData(lines);
    auto quiz = std::make_shared<Quiz>();
    if (!quiz->ReadFromBuffer(buffer, 1, 1, nullptr))
        return { true, QStringLiteral("the quiz sent was not read: ") + quiz->ReadErrorMessage() };
    const auto expected = AsItArrives(model);
    const auto student = quiz->StudentCount() > 0 ? quiz->Student(1) : quiz->AddStudent();
    return BuildPage(quiz, student, expected.get());
}

// The target's input: a first byte whose lowest bit says which check runs, a download of any bytes
// (0) or a model (1), then that check's input.
inline Outcome OnBytes(const uint8_t* data, size_t size)
{
    if (size < 1)
        return {};
    if ((data[0] & 1) == 0)
        return Check(QByteArray(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1)));
    FuzzedDataProvider in(data + 1, size - 1);
    return CheckModel(in);
}

} // namespace TestPageChecks

#pragma once

#include "ui/CPPushButton.h"
#include "ui/CPStaticText.h"
#include "ui/Canvas.h"
#include "ui/StaticText.h"
#include "util/LocalizedText.h"

#include <QFrame>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

class QPainter;
class QTimer;
class Quiz;
class studentRecord;

// A monotonic clock in microseconds, as the countdown reads it. Tests give the header their own.
using MicrosecondClock = std::function<double()>;

// The header at the top of the test page: the quiz's name, its author, its instructions and the
// time line, each dropped (and the rows below moved up) when the quiz leaves it empty; it counts
// a time limit down once a second and tells its window once when the time is up. After grading it
// becomes the score header, whose rows lie hidden below the visible ones until then.
//
// Every text that comes from the quiz is shown as plain text.
class QuizInfoBlock : public QWidget
{
    Q_OBJECT

public:
    explicit QuizInfoBlock(QWidget* parent = nullptr);
    ~QuizInfoBlock() override;

    static constexpr int32_t kDesignWidth = 640;
    static constexpr int32_t kDesignHeight = 122;

    // --- Controls: null once closed ---

    // Fills the header from the quiz: the name, the author and the instructions (drawn once into
    // the instructions' picture), each removed when empty, and the time left for this attempt
    // (the limit in seconds less what the student used in earlier, stopped attempts).
    void Initialize(const Quiz& quiz, const studentRecord* student);
    // Stacks the score lines in one column, for a header narrowed beside a word bank.
    void DisplayLinear();
    // Turns the header into the score header for the graded attempt: the countdown stops, the
    // instructions and the time line go, and the score, the questions answered correctly, the
    // essays still to grade and the evaluation message show where they apply, with the top Done
    // button. The header's height follows the lines shown.
    void InitializeScore(const studentRecord& student);
    // The score header's lines that show, top to bottom: the score, the questions answered
    // correctly, the essays still to grade and the evaluation message. Empty before
    // InitializeScore.
    QStringList ScoreLines() const;
    // The quiz's own lines the header shows, top to bottom: its name, its author and, during the
    // test, its instructions (as plain text); those the quiz leaves empty are not there. Read once
    // the header is filled (Initialize).
    QStringList HeadingLines() const;

    // --- The countdown ---
    // Starts counting down when time is left, and writes the time line at once.
    void StartTimer();
    // Switches the countdown off; the time left can still be read.
    void StopTimer();
    // The time left in whole seconds, measured from the start of the countdown (negative once the
    // limit has passed); the whole time left while no countdown was started.
    int32_t TimeLimitLeft() const;

    int32_t TimeLimitLength() const { return myTimeLimitLength; }
    // Whether the countdown's timer runs.
    bool IsCounting() const;
    // Whether a countdown was started in this test (it may have been stopped since).
    bool CountdownStarted() const { return myCountdownStarted; }

    // The clock the countdown reads; the program's monotonic clock unless a test gives its own.
    void SetClock(MicrosecondClock clock);
    // The program's monotonic clock: microseconds since an arbitrary start, never going back.
    static double Microseconds();

    // --- Texts ---
    static const LocalizedText::Text kQuizInfoBlock_TimeRemaining;
    static const LocalizedText::Text kQuizInfoBlock_Score;
    static const LocalizedText::Text kQuizInfoBlock_QuestionsCorrect;
    static const LocalizedText::Text kQuizInfoBlock_UngradedEssays;
    // The top Done button's name for a screen reader (%x its caption).
    static const LocalizedText::Text kQuizInfoBlock_TopDone;

signals:
    // The time limit has passed; raised once.
    void TimeExpired();
    // The top Done button of the score header was pushed.
    void DoneButton();

public slots:
    void timTimer_Action();
    void btnTopDone_Action();

protected:
    // One step of the countdown: the time line, or the end of the time.
    void UpdateTimeRemaining();
    // "Time Remaining: %x minutes, %y seconds" for the time left.
    static QString TimeRemainingText(int64_t minutes, int64_t seconds);
    // Moves every control lying lower than `from` up by `by` (down when negative).
    void MoveUpControls(int32_t from, int32_t by);
    // The message of the evaluation band the student reached: of the bands at or below the
    // student's value (points earned or percentage, as the quiz says), the one with the highest
    // minimum, the earlier one of equal minimums; empty when none is reached.
    QString GetEvaluation(const Quiz& quiz, const studentRecord& student) const;

    void paintEvent(QPaintEvent* event) override;

private:
    void CreateControls();
    // Removes the row of `item`: the rows from `next` on move up by the distance between them.
    void RemoveRow(QWidget* item, const QWidget* next);
    void DrawInstructions(const QString& instructions);
    // Grows the header by `by` below the top of `row`, which grew by as much: the rows below move
    // down.
    void GrowRow(QWidget* row, int32_t by);
    // Wraps the name before the top Done button when the name would run under it.
    void KeepNameBesideTopDone();
    // Stacks the score lines, and wraps them, where they cannot show their texts side by side.
    void FitScoreLines();

    QPointer<QFrame> myRectEvaluation;
    QPointer<CPStaticTextBig> myLblEvaluation;
    QPointer<StaticText> myLblQuizName;
    QPointer<CPStaticTextBig> myLblAuthor;
    QPointer<StaticText> myLblTimeRemaining;
    QPointer<Canvas> myCanInstructions;
    QTimer* myTimTimer = nullptr;
    QPointer<CPStaticTextBig> myLblScore;
    QPointer<CPStaticTextBig> myLblQuestionsCorrect;
    QPointer<CPStaticTextBig> myLblUngradedEssays;
    QPointer<CPPushButton> myBtnTopDone;

    int32_t myTimeLimitLength = 0;
    double myTimerStartMS = 0;
    bool myCountdownStarted = false;
    bool myTimeExpiredRaised = false;
    MicrosecondClock myClock;
};

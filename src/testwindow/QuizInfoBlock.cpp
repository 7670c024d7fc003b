#include "testwindow/QuizInfoBlock.h"

#include "quiz/Quiz.h"
#include "students/EvaluationEntry.h"
#include "students/studentRecord.h"
#include "styledtext/FormattedText.h"
#include "styledtext/StyledTextDrawing.h"
#include "ui/CPPushButton.h"
#include "ui/CPStaticText.h"
#include "ui/Canvas.h"
#include "ui/ControlText.h"
#include "ui/EdgeLocks.h"
#include "ui/LabelFit.h"
#include "ui/TextDirection.h"
#include "util/General.h"
#include "util/LangConstants.h"
#include "util/LocalizedText.h"
#include "util/PlaceholderText.h"
#include "util/gui/GeneralWindows.h"

#include <QElapsedTimer>
#include <QFrame>
#include <QPainter>
#include <QRegularExpression>
#include <QStyle>
#include <QTimer>
#include <cmath>

namespace {

// The name line ends this far left of the top Done button.
constexpr int32_t kTopDoneGap = 8;

template <typename Label> Label* headerLabel(QWidget* header, const char* name, int left, int top, int width)
{
    auto* label = new Label(header);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(left, top, width, 20);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(false);
    return label;
}

} // namespace

QuizInfoBlock::QuizInfoBlock(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("QuizInfoBlock1"));
    resize(kDesignWidth, kDesignHeight);
    // No background of its own and no erasing: the white page shows through.
    setAutoFillBackground(false);
    setFocusPolicy(Qt::NoFocus);
    CreateControls();
}

QuizInfoBlock::~QuizInfoBlock() = default;

void QuizInfoBlock::CreateControls()
{
    myRectEvaluation = new QFrame(this);
    myRectEvaluation->setObjectName(QStringLiteral("rectEvaluation"));
    myRectEvaluation->setGeometry(20, 182, 600, 40);
    myRectEvaluation->setStyleSheet(
        QStringLiteral("QFrame#rectEvaluation { background: #CCCCCC; border: 1px solid #7F7F7F; }"));
    myRectEvaluation->hide();

    myLblEvaluation = headerLabel<CPStaticTextBig>(this, "lblEvaluation", 28, 192, 584);
    ControlText::SetBold(myLblEvaluation, true);
    // The box is measured with room to spare (lines a little narrower than the label's): the
    // message stands in its middle.
    myLblEvaluation->setAlignment(Qt::AlignCenter);
    myLblEvaluation->hide();

    myLblQuizName = headerLabel<StaticText>(this, "lblQuizName", 20, 14, 600);
    myLblQuizName->resize(600, 30);
    ControlText::SetTextSize(myLblQuizName, 24);
    myLblQuizName->setText(QStringLiteral("Quiz Name"));
    EdgeLocks::SetLocks(myLblQuizName, EdgeLocks::StretchWidth);

    myLblAuthor = headerLabel<CPStaticTextBig>(this, "lblAuthor", 20, 50, 600);
    myLblAuthor->setText(QStringLiteral("Author"));
    EdgeLocks::SetLocks(myLblAuthor, EdgeLocks::StretchWidth);

    myLblTimeRemaining = headerLabel<StaticText>(this, "lblTimeRemaining", 20, 102, 600);
    ControlText::SetBold(myLblTimeRemaining, true);
    myLblTimeRemaining->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    myLblTimeRemaining->setText(QStringLiteral("Timed Quiz"));
    EdgeLocks::SetLocks(myLblTimeRemaining, EdgeLocks::StretchWidth);

    myCanInstructions = new Canvas(this);
    myCanInstructions->setObjectName(QStringLiteral("canInstructions"));
    myCanInstructions->setGeometry(20, 74, 600, 20);
    myCanInstructions->setFocusPolicy(Qt::NoFocus);
    EdgeLocks::SetLocks(myCanInstructions, EdgeLocks::StretchWidth);

    myTimTimer = new QTimer(this);
    myTimTimer->setObjectName(QStringLiteral("timTimer"));
    myTimTimer->setInterval(1000);
    connect(myTimTimer, &QTimer::timeout, this, &QuizInfoBlock::timTimer_Action);

    myLblScore = headerLabel<CPStaticTextBig>(this, "lblScore", 20, 130, 300);
    myLblScore->setText(kQuizInfoBlock_Score());
    myLblScore->hide();
    EdgeLocks::SetLocks(myLblScore, EdgeLocks::StretchWidth);

    myLblQuestionsCorrect = headerLabel<CPStaticTextBig>(this, "lblQuestionsCorrect", 320, 130, 300);
    myLblQuestionsCorrect->setAlignment(Qt::AlignRight | Qt::AlignTop);
    myLblQuestionsCorrect->setText(kQuizInfoBlock_QuestionsCorrect());
    myLblQuestionsCorrect->hide();
    EdgeLocks::SetLocks(myLblQuestionsCorrect, EdgeLocks::LockRight | EdgeLocks::LockTop);

    myLblUngradedEssays = headerLabel<CPStaticTextBig>(this, "lblUngradedEssays", 20, 154, 600);
    ControlText::SetBold(myLblUngradedEssays, true);
    // Red, dark enough to read on the white page.
    ControlText::SetTextColor(myLblUngradedEssays, QColor(0xCC, 0x00, 0x00));
    myLblUngradedEssays->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    myLblUngradedEssays->setText(kQuizInfoBlock_UngradedEssays());
    myLblUngradedEssays->hide();
    EdgeLocks::SetLocks(myLblUngradedEssays, EdgeLocks::StretchWidth);

    myBtnTopDone = new CPPushButton(LangConstants::kGeneral_Done(), this);
    myBtnTopDone->setObjectName(QStringLiteral("btnTopDone"));
    myBtnTopDone->setGeometry(531, 18, 90, 20);
    myBtnTopDone->setAutoDefault(false);
    // The results page has a second Done at its end: a reader tells the two apart by their names,
    // each beginning with the caption it shows.
    QString caption = myBtnTopDone->text();
    caption.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    myBtnTopDone->setAccessibleName(PlaceholderText::Fill(kQuizInfoBlock_TopDone(), { { u"%x", caption } }));
    myBtnTopDone->hide();
    EdgeLocks::SetLocks(myBtnTopDone, EdgeLocks::LockRight | EdgeLocks::LockTop);
    connect(myBtnTopDone, &CPPushButton::Action, this, &QuizInfoBlock::btnTopDone_Action);
}

// ---- Filling the header --------------------------------------------------------------------------

void QuizInfoBlock::RemoveRow(QWidget* item, const QWidget* next)
{
    const int32_t by = next->y() - item->y();
    MoveUpControls(item->y(), by);
    resize(width(), height() - by);
    delete item;
}

void QuizInfoBlock::MoveUpControls(int32_t from, int32_t by)
{
    // Hidden controls move like visible ones, so the score rows keep their distance to the rows
    // above them; the control standing at `from` itself stays.
    for (QObject* child : children()) {
        auto* control = qobject_cast<QWidget*>(child);
        if (control != nullptr && control->y() > from)
            control->move(control->x(), control->y() - by);
    }
}

void QuizInfoBlock::GrowRow(QWidget* row, int32_t by)
{
    if (by <= 0)
        return;
    MoveUpControls(row->y(), -by);
    resize(width(), height() + by);
    // The top Done button stands on the name's first line, however many lines follow.
    if (myBtnTopDone && row == myLblQuizName)
        myBtnTopDone->move(myBtnTopDone->x(), myBtnTopDone->y() - by);
}

void QuizInfoBlock::Initialize(const Quiz& quiz, const studentRecord* student)
{
    if (!quiz.name.isEmpty()) {
        myLblQuizName->setText(quiz.name);
        ControlText::FitFontToText(myLblQuizName, quiz.name);
        GrowRow(myLblQuizName, LabelFit::WrapAndGrow(myLblQuizName));
    } else {
        RemoveRow(myLblQuizName, myLblAuthor);
        // The top Done button stood on the name line.
        delete myBtnTopDone;
    }

    if (!quiz.author.isEmpty()) {
        myLblAuthor->setText(quiz.author);
        ControlText::FitFontToText(myLblAuthor, quiz.author);
        GrowRow(myLblAuthor, LabelFit::WrapAndGrow(myLblAuthor));
    } else {
        RemoveRow(myLblAuthor, myCanInstructions);
    }

    if (!quiz.moreInfo.isEmpty())
        DrawInstructions(quiz.moreInfo);
    else
        RemoveRow(myCanInstructions, myLblTimeRemaining);

    if (quiz.timeLimit < 1) {
        RemoveRow(myLblTimeRemaining, myLblScore);
        return;
    }
    // Whole seconds, saturating: a limit from the quiz never overflows.
    int64_t seconds = quiz.timeLimit;
    if (quiz.period == 1)
        seconds *= 60;
    if (student != nullptr)
        seconds -= student->TimeLimitAlreadyUsed;
    myTimeLimitLength = static_cast<int32_t>(std::clamp<int64_t>(seconds, INT32_MIN, INT32_MAX));
    // The countdown's line is as high as its widest text needs at the header's width (a large
    // desktop font, a word bank beside the page): it wraps and grows now, before the questions
    // are placed below the header.
    const QString shown = myLblTimeRemaining->text();
    myLblTimeRemaining->setText(TimeRemainingText(std::max(myTimeLimitLength, 0) / 60, 59));
    GrowRow(myLblTimeRemaining, LabelFit::WrapAndGrow(myLblTimeRemaining));
    myLblTimeRemaining->setText(shown);
}

void QuizInfoBlock::DrawInstructions(const QString& instructions)
{
    const FormattedText text(instructions, FormattedText::kPlainText);
    // The instructions are a picture: a screen reader reads them from the name.
    myCanInstructions->setAccessibleName(text.Text());
    const int32_t w = myCanInstructions->width();
    const int32_t pictureHeight = StyledTextDrawing::FormattedTextHeight(text, w) + 5;
    // The instructions stand on the white page, drawn at the device pixel ratio of its screen.
    const double ratio = myCanInstructions->devicePixelRatioF();
    QImage picture(static_cast<int>(std::ceil(std::max(w, 1) * ratio)),
        static_cast<int>(std::ceil(pictureHeight * ratio)), QImage::Format_RGB16);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::white);
    {
        QPainter g(&picture);
        StyledTextDrawing::DrawFormattedText(g, text, 0, 2, std::max(w, 1));
    }
    const int32_t by = myCanInstructions->height() - pictureHeight;
    MoveUpControls(myCanInstructions->y(), by);
    resize(width(), height() - by);
    myCanInstructions->SetBackdrop(picture);
    myCanInstructions->resize(myCanInstructions->width(), pictureHeight);
}

void QuizInfoBlock::DisplayLinear()
{
    const int32_t lineWidth = width() - 40;
    myLblScore->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    myLblScore->resize(lineWidth, myLblScore->height());
    myLblQuestionsCorrect->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    myLblQuestionsCorrect->setGeometry(
        20, myLblScore->y() + myLblScore->height() + 4, lineWidth, myLblQuestionsCorrect->height());
    // Stacked, the line follows both edges as the score line does.
    EdgeLocks::SetLocks(myLblQuestionsCorrect, EdgeLocks::StretchWidth);
    const int32_t essaysDown
        = myLblQuestionsCorrect->y() + myLblQuestionsCorrect->height() + 4 - myLblUngradedEssays->y();
    myLblUngradedEssays->move(myLblUngradedEssays->x(), myLblUngradedEssays->y() + essaysDown);
    // The evaluation box keeps its distance below the essay line, so the stacked lines never run
    // into it; narrowed, the box and its message stay inside the header.
    myRectEvaluation->move(myRectEvaluation->x(), myRectEvaluation->y() + essaysDown);
    myLblEvaluation->move(myLblEvaluation->x(), myLblEvaluation->y() + essaysDown);
}

// ---- The score header ------------------------------------------------------------------------------

void QuizInfoBlock::InitializeScore(const studentRecord& student)
{
    // No later tick of the countdown may write to the time line closed below.
    myTimTimer->stop();

    if (myCanInstructions) {
        const int32_t h = myCanInstructions->height() + 8;
        MoveUpControls(myCanInstructions->y(), h);
        resize(width(), height() - h);
        delete myCanInstructions;
    }
    if (myLblTimeRemaining) {
        const int32_t h = myLblTimeRemaining->height() + 8;
        MoveUpControls(myLblTimeRemaining->y(), h);
        resize(width(), height() - h);
        delete myLblTimeRemaining;
    }

    if (myBtnTopDone)
        KeepNameBesideTopDone();

    const Quiz* quiz = student.parent;
    const double possible = quiz != nullptr ? quiz->PointsPossible(false) : 0;
    if (possible > 0) {
        myLblScore->setText(PlaceholderText::Fill(kQuizInfoBlock_Score(),
            { { u"%x", General::MyCStr(student.Percentage()) },
                { u"%y", General::MyCStr(student.PointsEarned()) }, { u"%z", General::MyCStr(possible) } }));
        const int32_t canBeCorrect = quiz->QuestionCount() - quiz->NumberOfTG() - quiz->NumberOfSurvey();
        myLblQuestionsCorrect->setText(PlaceholderText::Fill(kQuizInfoBlock_QuestionsCorrect(),
            { { u"%x", General::MyCStr(student.QuestionsCorrect()) },
                { u"%y", General::MyCStr(canBeCorrect) } }));
        FitScoreLines();
    }
    // The score row is one line, or more when the lines are stacked (beside a word bank, or when
    // they are too long to stand side by side): the header grows by all of it, so no line stands
    // outside the header.
    const int32_t rowHeight = std::max(myLblScore->y() + myLblScore->height(),
                                  myLblQuestionsCorrect->y() + myLblQuestionsCorrect->height())
        - myLblScore->y();
    if (possible > 0) {
        myLblScore->show();
        myLblQuestionsCorrect->show();
        resize(width(), height() + rowHeight + 8);
    } else {
        MoveUpControls(myLblScore->y(), rowHeight + 4);
    }

    const int32_t ungraded = student.UngradedTG();
    if (ungraded > 0) {
        myLblUngradedEssays->setText(
            PlaceholderText::Fill(kQuizInfoBlock_UngradedEssays(), { { u"%x", General::MyCStr(ungraded) } }));
        myLblUngradedEssays->show();
        resize(width(), height() + 28);
    } else {
        MoveUpControls(myLblUngradedEssays->y(), myLblUngradedEssays->height() + 8);
    }

    const QString message = quiz != nullptr ? GetEvaluation(*quiz, student) : QString();
    if (!message.isEmpty()) {
        // The box spans the header less its margins, also when the header was narrowed.
        myRectEvaluation->resize(width() - 2 * myRectEvaluation->x(), myRectEvaluation->height());
        myLblEvaluation->resize(
            myRectEvaluation->width() - 2 * (myLblEvaluation->x() - myRectEvaluation->x()),
            myLblEvaluation->height());
        myLblEvaluation->setWordWrap(true);
        myLblEvaluation->setText(message);
        myRectEvaluation->resize(myRectEvaluation->width(), General::IdealHeight(myLblEvaluation) + 20);
        myLblEvaluation->resize(myLblEvaluation->width(), myRectEvaluation->height() - 20);
        myLblEvaluation->move(myLblEvaluation->x(),
            myRectEvaluation->y() + (myRectEvaluation->height() - myLblEvaluation->height()) / 2);
        myRectEvaluation->show();
        myLblEvaluation->show();
        myLblEvaluation->raise();
        resize(width(), height() + myRectEvaluation->height() + 8);
    }

    if (myBtnTopDone)
        myBtnTopDone->show();
}

QStringList QuizInfoBlock::ScoreLines() const
{
    QStringList lines;
    for (const CPStaticTextBig* line : { myLblScore.data(), myLblQuestionsCorrect.data(),
             myLblUngradedEssays.data(), myLblEvaluation.data() }) {
        if (line != nullptr && !line->isHidden() && !line->text().trimmed().isEmpty())
            lines.append(line->text().trimmed());
    }
    return lines;
}

QStringList QuizInfoBlock::HeadingLines() const
{
    QStringList lines;
    for (const QLabel* line : { static_cast<const QLabel*>(myLblQuizName.data()),
             static_cast<const QLabel*>(myLblAuthor.data()) }) {
        if (line != nullptr && !line->text().trimmed().isEmpty())
            lines.append(line->text().trimmed());
    }
    // The instructions are a picture, named by their text.
    if (myCanInstructions && !myCanInstructions->accessibleName().trimmed().isEmpty())
        lines.append(myCanInstructions->accessibleName().trimmed());
    return lines;
}

void QuizInfoBlock::KeepNameBesideTopDone()
{
    // The name line was laid out while the top Done button was hidden; a name that would run
    // under the button wraps before it, the rows below moving down by what it grows. A label
    // aligns a right-to-left name against its right edge, where the button stands, however short
    // the name: the line then ends before the button too.
    if (!myLblQuizName)
        return;
    const int32_t room = myBtnTopDone->x() - kTopDoneGap - myLblQuizName->x();
    if (room <= 0 || myLblQuizName->width() <= room)
        return;
    const QString name = myLblQuizName->text();
    const bool standsRight
        = QStyle::visualAlignment(TextDirection::Of(name), myLblQuizName->alignment()) & Qt::AlignRight;
    const int32_t reaches = myLblQuizName->fontMetrics().boundingRect(name).width();
    if (!myLblQuizName->wordWrap() && !standsRight && reaches <= room)
        return;
    myLblQuizName->resize(room, myLblQuizName->height());
    GrowRow(myLblQuizName, LabelFit::WrapAndGrow(myLblQuizName));
}

void QuizInfoBlock::FitScoreLines()
{
    // Side by side each line has half the row; when either cannot hold its text there they stack
    // as beside a word bank, and a stacked line that cannot hold its text wraps and grows.
    const bool stacked = myLblQuestionsCorrect->y() != myLblScore->y();
    if (!stacked && LabelFit::HoldsOnOneLine(myLblScore) && LabelFit::HoldsOnOneLine(myLblQuestionsCorrect))
        return;
    if (!stacked)
        DisplayLinear();
    const int32_t grown = LabelFit::WrapAndGrow(myLblScore) + LabelFit::WrapAndGrow(myLblQuestionsCorrect);
    if (grown > 0)
        DisplayLinear(); // the rows below follow the grown lines
}

QString QuizInfoBlock::GetEvaluation(const Quiz& quiz, const studentRecord& student) const
{
    double value = 0;
    if (quiz.EvaluateOption == 0)
        value = student.PointsEarned();
    else if (quiz.EvaluateOption == 1)
        value = student.Percentage();
    // A percentage of nothing possible is no number: no band applies to it.
    if (std::isnan(value))
        return QString();
    const EvaluationEntry* best = nullptr;
    for (const std::shared_ptr<EvaluationEntry>& band : quiz.EvaluationEntries) {
        if (band && band->MinScore <= value && (best == nullptr || best->MinScore < band->MinScore))
            best = band.get();
    }
    return best != nullptr ? best->Message : QString();
}

void QuizInfoBlock::btnTopDone_Action()
{
    emit DoneButton();
}

void QuizInfoBlock::paintEvent(QPaintEvent*)
{
    // Everything visible is drawn by the controls; the instructions are the canvas's backdrop.
}

// ---- The countdown -------------------------------------------------------------------------------

double QuizInfoBlock::Microseconds()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return static_cast<double>(clock.nsecsElapsed()) / 1000.0;
}

void QuizInfoBlock::SetClock(MicrosecondClock clock)
{
    myClock = std::move(clock);
}

bool QuizInfoBlock::IsCounting() const
{
    return myTimTimer->isActive();
}

void QuizInfoBlock::StartTimer()
{
    if (myTimeLimitLength <= 0)
        return;
    myTimerStartMS = myClock ? myClock() : Microseconds();
    myCountdownStarted = true;
    myTimTimer->start();
    UpdateTimeRemaining();
}

void QuizInfoBlock::StopTimer()
{
    myTimTimer->stop();
}

int32_t QuizInfoBlock::TimeLimitLeft() const
{
    if (!myCountdownStarted)
        return myTimeLimitLength;
    const double now = myClock ? myClock() : Microseconds();
    const double elapsed = std::trunc((now - myTimerStartMS) / 1000000.0);
    return static_cast<int32_t>(std::clamp<double>(myTimeLimitLength - elapsed, INT32_MIN, INT32_MAX));
}

void QuizInfoBlock::timTimer_Action()
{
    UpdateTimeRemaining();
}

QString QuizInfoBlock::TimeRemainingText(int64_t minutes, int64_t seconds)
{
    return PlaceholderText::Fill(kQuizInfoBlock_TimeRemaining(),
        { { u"%x", QString::number(minutes) }, { u"%y", QString::number(seconds) } });
}

void QuizInfoBlock::UpdateTimeRemaining()
{
    // A tick already queued when the time ran out, or one after the countdown was stopped,
    // changes nothing: the end of the time is told once.
    if (myTimeExpiredRaised || !myCountdownStarted)
        return;
    const double now = myClock ? myClock() : Microseconds();
    const double elapsed = std::trunc((now - myTimerStartMS) / 1000000.0);
    if (myTimeLimitLength < elapsed) {
        myTimTimer->stop();
        myTimeExpiredRaised = true;
        emit TimeExpired();
        return;
    }
    const int64_t left = myTimeLimitLength - static_cast<int64_t>(elapsed);
    if (myLblTimeRemaining)
        myLblTimeRemaining->setText(TimeRemainingText(left / 60, left % 60));
}

// ---- Texts ---------------------------------------------------------------------------------------

const LocalizedText::Text QuizInfoBlock::kQuizInfoBlock_TimeRemaining(
    u"QuizInfoBlock.kQuizInfoBlock_TimeRemaining", u"Time Remaining: %x minutes, %y seconds");
const LocalizedText::Text QuizInfoBlock::kQuizInfoBlock_Score(
    u"QuizInfoBlock.kQuizInfoBlock_Score", u"%x% (%y points earned out of %z possible)");
const LocalizedText::Text QuizInfoBlock::kQuizInfoBlock_QuestionsCorrect(
    u"QuizInfoBlock.kQuizInfoBlock_QuestionsCorrect", u"%x questions correct out of %y possible");
const LocalizedText::Text QuizInfoBlock::kQuizInfoBlock_UngradedEssays(
    u"QuizInfoBlock.kQuizInfoBlock_UngradedEssays", u"%x ungraded essays. Not final score.");
const LocalizedText::Text QuizInfoBlock::kQuizInfoBlock_TopDone(
    u"QuizInfoBlock.kQuizInfoBlock_TopDone", u"%x, at the top of the results");

/*
 * Drives a question-and-answer cycle from one timer. A tick asks when no question is pending and
 * otherwise checks how long the pending one has waited. The clock's validity marks a pending
 * question, and its number tells a current answer from a forgotten one.
 */
#include "ui/PageAnswerWatch.h"

#include "util/Settings.h"

#include <QApplication>
#include <QTimer>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineScript>

namespace {

// The page dialogs standing in the program now.
int dialogsStanding = 0;

} // namespace

std::chrono::milliseconds PageAnswerWatch::Limit()
{
    return Settings::Duration("PELLIDOR_PAGE_ANSWER_SECONDS", QStringLiteral("Browser/PageAnswerSeconds"),
        kDefaultLimit, kLeastLimit, kMostLimit);
}

PageAnswerWatch::PageAnswerWatch(QWebEnginePage* page, QObject* parent)
    : QObject(parent)
    , myPage(page)
    , myLimit(Limit())
{
    myTicks = new QTimer(this);
    myTicks->setInterval(kAskEvery);
    connect(myTicks, &QTimer::timeout, this, &PageAnswerWatch::Tick);
}

void PageAnswerWatch::SetWatching(bool watching)
{
    // The stopped state is cleared below without a signal, so listeners do not hear
    // PageAnswersAgain from this call.
    Restart();
    myStopped = false;
    if (watching)
        myTicks->start();
    else
        myTicks->stop();
}

void PageAnswerWatch::Restart()
{
    // The new number makes an answer still on its way to the old question fail the check in
    // Answered.
    ++myQuestion;
    myAskedAt.invalidate();
}

bool PageAnswerWatch::EngineWaits()
{
    return dialogsStanding > 0 || QApplication::activeModalWidget() != nullptr;
}

void PageAnswerWatch::Tick()
{
    if (!myPage)
        return;
    // The waiting time starts from nothing after a dialog, since the question is dropped at each
    // tick while one stands.
    if (EngineWaits()) {
        Restart();
        return;
    }
    if (!myAskedAt.isValid()) {
        Ask();
        return;
    }
    // Checked only at ticks, so the report may come up to about a second after the limit. The
    // question stays pending, which lets a late answer still end the stopped state.
    if (!myStopped && myAskedAt.elapsed() >= myLimit.count()) {
        myStopped = true;
        emit PageStoppedAnswering();
    }
}

void PageAnswerWatch::Ask()
{
    const uint64_t question = ++myQuestion;
    myAskedAt.start();
    // The answer may arrive after this object is deleted; the guarded pointer is null then.
    QPointer<PageAnswerWatch> self(this);
    // A page that goes with a question pending has its answer as nothing: not an answer.
    myPage->runJavaScript(
        QStringLiteral("1"), QWebEngineScript::ApplicationWorld, [self, question](const QVariant& answer) {
            if (self && answer.isValid())
                self->Answered(question);
        });
}

void PageAnswerWatch::Answered(uint64_t question)
{
    if (question != myQuestion)
        return;
    // Lets the next tick ask again.
    myAskedAt.invalidate();
    if (myStopped) {
        myStopped = false;
        emit PageAnswersAgain();
    }
}

PageAnswerWatch::DialogStanding::DialogStanding()
{
    ++dialogsStanding;
}

PageAnswerWatch::DialogStanding::~DialogStanding()
{
    --dialogsStanding;
}

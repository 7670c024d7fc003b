#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <chrono>
#include <cstdint>

class QTimer;
class QWebEnginePage;

// Whether a web page's process still answers: while it watches, it asks the page a script that
// does nothing (in a world of its own, out of the page's reach) every kAskEvery, and a question
// left without its answer for Limit() tells StoppedAnswering; the answer that comes after all tells
// AnswersAgain. A page whose script never ends holds its process, which answers nothing then; a
// page that only loads slowly answers at once.
//
// Not counted: the time while a page's dialog stands anywhere in the program (DialogStanding) or
// the program asks the student something in a modal box: the engine waits inside such a call and
// answers no page until it is back, and the pages of one site share one process, so one page's
// dialog holds the others. A question pending when a new document begins or the page's process
// changes is forgotten (Restart): the engine drops it.
class PageAnswerWatch : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kAskEvery { 1000 };
    static constexpr std::chrono::milliseconds kDefaultLimit { 15000 };
    // A shorter limit would take a page that is busy a moment for a stuck one; a longer one would
    // leave the student before a stuck page for good.
    static constexpr std::chrono::milliseconds kLeastLimit { 1000 };
    static constexpr std::chrono::milliseconds kMostLimit { 10 * 60 * 1000 };

    // How long a question may wait for its answer: the setting PELLIDOR_PAGE_ANSWER_SECONDS
    // (settings key "Browser/PageAnswerSeconds"), in seconds, fractions allowed; kDefaultLimit when
    // it is not a positive number; a number below kLeastLimit or above kMostLimit takes the nearer
    // of the two.
    static std::chrono::milliseconds Limit();

    // Asks nothing until told to watch. The limit is read now.
    PageAnswerWatch(QWebEnginePage* page, QObject* parent);

    // Asks from now on (the page has a process), or no more (its process has gone); a question
    // pending is forgotten either way, and so is a page that had stopped answering.
    void SetWatching(bool watching);
    // A question pending is forgotten and the next one is asked afresh.
    void Restart();
    // The page has stopped answering and has not answered since.
    bool StoppedAnswering() const { return myStopped; }

    // While one lives, a page's dialog stands, and no page is expected to answer.
    class DialogStanding
    {
    public:
        DialogStanding();
        ~DialogStanding();
        DialogStanding(const DialogStanding&) = delete;
        DialogStanding& operator=(const DialogStanding&) = delete;
    };

signals:
    void PageStoppedAnswering();
    void PageAnswersAgain();

private:
    void Tick();
    void Ask();
    void Answered(uint64_t question);
    static bool EngineWaits();

    QPointer<QWebEnginePage> myPage;
    QTimer* myTicks = nullptr;
    std::chrono::milliseconds myLimit;
    bool myStopped = false;
    // The question pending, numbered, and since when; no question is pending while the clock is
    // invalid.
    uint64_t myQuestion = 0;
    QElapsedTimer myAskedAt;
};

#pragma once

#include "util/LocalizedText.h"

#include <QWidget>

class QLabel;
class QPushButton;

// What the quiz window shows in place of its page when the process that rendered the page has
// ended before its time (a crash, the system out of memory: Ended), or has stopped answering (a
// script that never ends: NotAnswering): the notice says so, offers to load the page again and to
// end the quiz. It covers the page's place in the window and is no window of its own, nor modal:
// the window's menus and Ctrl+. go on answering.
//
// Its controls have names, for tests and screen readers: the notice "PageStopped",
// "lblPageStopped", "lblPageStoppedExplain", "btnLoadAgain" and "btnTerminateQuiz". They stand at
// places worked out from the notice's width and their texts' measures, with no layout manager.
class PageStoppedNotice : public QWidget
{
    Q_OBJECT

public:
    enum Reason
    {
        Ended,
        NotAnswering,
    };

    // Says the page has ended.
    explicit PageStoppedNotice(QWidget* parent);

    // What the explanation says.
    void SetReason(Reason reason);
    Reason CurrentReason() const { return myReason; }

    // The keyboard goes to Load Page Again.
    void TakeFocus();

    static const LocalizedText::Text kPageStopped_Title;
    static const LocalizedText::Text kPageStopped_Explain;
    static const LocalizedText::Text kPageStopped_NotAnsweringExplain;
    static const LocalizedText::Text kPageStopped_LoadAgain;
    static const LocalizedText::Text kPageStopped_TerminateQuiz;

signals:
    void LoadAgain();
    void TerminateQuiz();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceControls();

    Reason myReason = Ended;
    QLabel* myLblTitle = nullptr;
    QLabel* myLblExplain = nullptr;
    QPushButton* myBtnLoadAgain = nullptr;
    QPushButton* myBtnTerminate = nullptr;
};

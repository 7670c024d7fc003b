#pragma once

#include "util/LocalizedText.h"

#include <QWidget>

class QLabel;
class QPushButton;

// What a window with a web page shows in place of its page when the process that rendered the
// page has ended before its time (a crash, the system out of memory: Ended), or has stopped
// answering (a script that never ends: NotAnswering): the notice says so, offers to load the page
// again and, in the quiz window, to end the quiz, in a pop-up's browser window, to close that
// window. It covers the page's place in the window and is no window of its own, nor modal: the
// window's menus and shortcuts (Ctrl+., Ctrl+W) go on answering.
//
// Its controls have names, for tests and screen readers: the notice "PageStopped",
// "lblPageStopped", "lblPageStoppedExplain", "btnLoadAgain", and "btnTerminateQuiz" or "btnClose".
// They stand at places worked out from the notice's width and their texts' measures, with no
// layout manager.
class PageStoppedNotice : public QWidget
{
    Q_OBJECT

public:
    enum Reason
    {
        Ended,
        NotAnswering,
    };
    // The window whose page it stands for.
    enum Window
    {
        // The quiz's own page: Terminate Quiz.
        QuizWindow,
        // A page the quiz's page (or another pop-up) opened: Close.
        PopUpWindow,
    };

    // Says the page has ended.
    explicit PageStoppedNotice(QWidget* parent, Window window = QuizWindow);

    // What the explanation says.
    void SetReason(Reason reason);
    Reason CurrentReason() const { return myReason; }

    // The keyboard goes to Load Page Again.
    void TakeFocus();

    // The page that stopped answering answers again: a notice shown for that goes, and the keyboard,
    // if it was in the notice, goes back to `page`. A notice of an ended page stays.
    void PageAnswersAgain(QWidget* page);

    static const LocalizedText::Text kPageStopped_Title;
    static const LocalizedText::Text kPageStopped_Explain;
    static const LocalizedText::Text kPageStopped_NotAnsweringExplain;
    static const LocalizedText::Text kPageStopped_LoadAgain;
    static const LocalizedText::Text kPageStopped_TerminateQuiz;
    static const LocalizedText::Text kPageStopped_PopUpTitle;
    static const LocalizedText::Text kPageStopped_PopUpExplain;
    static const LocalizedText::Text kPageStopped_PopUpNotAnsweringExplain;
    static const LocalizedText::Text kPageStopped_Close;

signals:
    void LoadAgain();
    // The quiz window's notice.
    void TerminateQuiz();
    // A pop-up's notice.
    void CloseWindow();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceControls();

    Window myWindow;
    Reason myReason = Ended;
    QLabel* myLblTitle = nullptr;
    QLabel* myLblExplain = nullptr;
    QPushButton* myBtnLoadAgain = nullptr;
    // Terminate Quiz, or a pop-up's Close.
    QPushButton* myBtnLeave = nullptr;
};

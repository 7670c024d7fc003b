#pragma once

#include <QWidget>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

// A web page's alert, confirm or prompt, shown by the program on the page itself: a sheet that
// covers the page (dimmed, so the page takes no click while it waits for the answer) with a box
// at its top: who asks ("127.0.0.1 says:"), the page's message as plain text, a field for a
// prompt's answer, an offer to stop the page's further dialogs where the caller makes one, OK and
// (but for an alert) Cancel. It is no window and not modal: the window's menus and shortcuts, and
// every other window, go on answering while it shows. Return answers OK, Escape Cancel (an
// alert's OK). Answered() once the student has answered; the caller reads the answer then.
//
// Its controls have names, for tests and screen readers: the sheet "PageDialog", "lblSite",
// "lblMessage", "fldAnswer", "chkStopDialogs", "btnOK" and "btnCancel". They stand at places
// worked out from the sheet's size and their texts' measures, as the windows' controls do, with no
// layout manager between.
class PageDialogSheet : public QWidget
{
    Q_OBJECT

public:
    enum Kind
    {
        Alert,
        Confirm,
        Prompt,
    };

    // A message longer than this is cut there (with an ellipsis): a page's message of megabytes
    // would hold the window while it is laid out.
    static constexpr int kLongestMessage = 4000;

    // Covers page, which it follows as it is resized; shown by the caller. site is the asking
    // page's host (empty for a page without one).
    PageDialogSheet(QWidget* page, Kind kind, const QString& site, const QString& message,
        const QString& suggestedAnswer, bool offerToStop);

    // The keyboard goes to the answer's field, or to OK.
    void TakeFocus();

    // After Answered(): OK was chosen (an alert's Escape too), the prompt's text, and whether the
    // student chose to stop the page's dialogs.
    bool Accepted() const { return myAccepted; }
    QString AnswerText() const;
    bool StopChosen() const;

signals:
    void Answered();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Answer(bool accepted);
    void PlaceBox();

    Kind myKind;
    bool myAccepted = false;
    bool myAnswered = false;
    QFrame* myBox = nullptr;
    QLabel* myLblSite = nullptr;
    QLabel* myLblMessage = nullptr;
    QScrollArea* myMessageArea = nullptr;
    QLineEdit* myFldAnswer = nullptr;
    QCheckBox* myChkStopDialogs = nullptr;
    QPushButton* myBtnOK = nullptr;
    QPushButton* myBtnCancel = nullptr;
};

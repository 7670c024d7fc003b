#pragma once

#include "ui/FrameworkWindow.h"
#include "util/LocalizedText.h"

class QProgressBar;
class StaticText;

// The small window that tells the student that the quiz is being laid out while the test window
// builds its page: a fixed title, one bold line and an indeterminate progress bar. It takes no
// input and the student cannot close it (no close button; Escape and the window manager's close
// do nothing); only the program closes it, with close(). At most one is open at a time, reached
// through Get().
class winTestProgress : public FrameworkWindow
{
    Q_OBJECT

public:
    // The open loading window, or a new one, shown at once.
    static winTestProgress* Get();
    // The open loading window, or null.
    static winTestProgress* Find();

    static const LocalizedText::Text kTestProgress_Title;
    static const LocalizedText::Text kTestProgress_Loading;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    winTestProgress();

    StaticText* myStaticText1 = nullptr;
    QProgressBar* myProgressBar1 = nullptr;
};

#pragma once

#include "signin/SignInWindowBase.h"
#include "util/LocalizedText.h"

#include <cstdint>

class CPPushButton;
class CPStaticTextBig;
class QProgressBar;

// The window that stands while the student's results travel to the teacher's server: a caption,
// a bar of the share sent and a Cancel button, which raises IsCancel for the results writer and
// leaves the closing to the session.
class winSendProgress : public SignInWindowBase
{
    Q_OBJECT

public:
    // A new sending window, shown at once.
    winSendProgress();

    // The results block is total bytes long: the bar counts from 0 to 100.
    void SetProgressMax(int32_t total);
    // bytesLeft bytes are still to be sent.
    void SetProgress(int32_t bytesLeft);

    int32_t MaxProg() const { return myMaxProg; }
    // True once the student pressed Cancel; read by the results writer.
    bool IsCancel = false;

    static const LocalizedText::Text kProgress_Sending;

public slots:
    void btnCancel_Action();

private:
    CPStaticTextBig* myLblCaption;
    QProgressBar* myProgressBar1;
    CPPushButton* myBtnCancel;
    int32_t myMaxProg = 0;
};

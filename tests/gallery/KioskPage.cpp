/*
 * Makes a small window that puts the program into kiosk mode for as long as the window is open.
 * Building it only lays out its controls; the lock-down starts in Event_Open and ends in the
 * destructor. Whoever takes the window from MakeKioskPage must therefore delete it, since closing
 * or hiding it does not reach ExitKioskMode here.
 */
#include "Gallery.h"
#include "ui/CPPushButton.h"
#include "ui/CPStaticText.h"
#include "ui/ControlText.h"
#include "ui/FrameworkWindow.h"
#include "ui/Kiosk.h"

namespace {

// A window standing in for the test window: it locks the desktop down when it is shown and lets
// it go when it is deleted.
class LockedDownWindow : public FrameworkWindow
{
public:
    LockedDownWindow()
        : FrameworkWindow(DocumentWindow, MainScreenPlacement)
    {
        setWindowTitle(QStringLiteral("Gallery: kiosk"));
        resize(480, 240);
        setAutoFillBackground(true);
        auto* title = Place<CPStaticTextBig>(this, 20, 20, 440, 24);
        title->setText(QStringLiteral("Unit 7 Review"));
        ControlText::SetTextSize(title, 18);
        ControlText::SetBold(title, true);
        auto* text = Place<CPStaticTextBig>(this, 20, 56, 440, 120);
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        text->setText(
            QStringLiteral("The desktop is locked down: every screen is covered by a black shield, and the "
                           "program's own windows stay above it. Nothing grabs the keyboard or the mouse."));
        ControlText::SetTextSize(text, 13);
        // The button ends at 380 + 80 = 460, in line with the texts, which end at 20 + 440 = 460.
        auto* done = Place<CPPushButton>(this, 380, 196, 80, 24);
        done->setText(QStringLiteral("Done"));
        OpenControls(this);
    }
    ~LockedDownWindow() override
    {
        // An exception that left a destructor would end the program, so one from ExitKioskMode is
        // dropped here.
        try {
            Kiosk::ExitKioskMode();
        } catch (...) { }
    }

protected:
    void Event_Open() override { Kiosk::EnterKioskMode(); }
};

} // namespace

QWidget* MakeKioskPage()
{
    return new LockedDownWindow;
}

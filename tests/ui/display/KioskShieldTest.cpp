#include "peers/WaitFor.h"
#include "platform/gui/MacKioskServices.h"
#include "ui/FrameworkWindow.h"
#include "ui/Kiosk.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

using TestPeers::WaitFor;

// A window painted in one colour, to be found on the screen.
class ColouredWindow : public FrameworkWindow
{
public:
    ColouredWindow(FrameType frame, const QRect& geometry, const QColor& colour)
        : FrameworkWindow(frame, DefaultPlacement)
    {
        setGeometry(geometry);
        setAutoFillBackground(true);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, colour);
        setPalette(palette);
    }
};

QColor screenPixel(const QPoint& at)
{
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    return screen.pixelColor(at);
}

// On a real X display: what the student sees while the desktop is locked down.
TEST(KioskShieldTest, TheShieldCoversTheScreenAndTheProgramsWindowsShowAboveIt)
{
    MacKioskServices::ResetForTesting();
    // Another program's window behind. The program's own windows all go above the shield, so it
    // is played by a drawer, a window class outside the sixteen groups the lock-down lifts.
    const QColor desktopColour(0x30, 0xA0, 0x50);
    const QColor testColour(0x20, 0x60, 0xC0);
    ColouredWindow desktop(FrameworkWindow::DrawerWindow, QRect(0, 0, 1280, 1024), desktopColour);
    desktop.show();
    ColouredWindow test(FrameworkWindow::DocumentWindow, QRect(100, 100, 300, 200), testColour);
    test.show();
    ASSERT_TRUE(WaitFor([&] { return screenPixel(QPoint(900, 700)) == desktopColour; }));
    ASSERT_TRUE(WaitFor([&] { return screenPixel(QPoint(250, 200)) == testColour; }));

    Kiosk::EnterKioskMode();
    // The rest of the screen turns black; the program's windows stay in front of the shield.
    EXPECT_TRUE(WaitFor([] { return screenPixel(QPoint(1100, 900)) == QColor(Qt::black); }));
    EXPECT_TRUE(WaitFor([&] { return screenPixel(QPoint(250, 200)) == testColour; }));

    // A window that appears during the lock-down, as a message box does, shows above it too.
    const QColor messageColour(0xC0, 0x40, 0x20);
    ColouredWindow message(FrameworkWindow::MovableModalDialog, QRect(600, 400, 200, 100), messageColour);
    message.show();
    EXPECT_TRUE(WaitFor([&] { return screenPixel(QPoint(700, 450)) == messageColour; }));

    Kiosk::ExitKioskMode();
    EXPECT_TRUE(MacKioskServices::ShieldWindows().isEmpty());
    message.hide();
    test.hide();
    desktop.raise();
    EXPECT_TRUE(WaitFor([&] { return screenPixel(QPoint(1100, 900)) == desktopColour; }));
    MacKioskServices::ResetForTesting();
}

} // namespace

#include "testwindow/winTestProgress.h"

#include "ui/ControlText.h"
#include "ui/LabelFit.h"
#include "ui/StaticText.h"
#include "util/LocalizedText.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QProgressBar>

winTestProgress::winTestProgress()
    : FrameworkWindow(MovableModalDialog, MainScreenPlacement)
{
    setObjectName(QStringLiteral("winTestProgress"));
    setWindowTitle(kTestProgress_Title());
    // A title bar without buttons: nothing to close, minimise or zoom.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowModality(Qt::ApplicationModal);
    // The loading window goes away when the program closes it.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(360, 86);

    myStaticText1 = new StaticText(this);
    myStaticText1->setObjectName(QStringLiteral("StaticText1"));
    myStaticText1->setGeometry(20, 14, 320, 20);
    myStaticText1->setTextFormat(Qt::PlainText);
    myStaticText1->setText(kTestProgress_Loading());
    ControlText::SetBold(myStaticText1, true);
    // A large desktop font: the line grows into the room above the bar.
    LabelFit::WrapAndGrow(myStaticText1);

    myProgressBar1 = new QProgressBar(this);
    myProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    myProgressBar1->setGeometry(20, 46, 320, 20);
    // Maximum 0: the bar runs without a position for the window's whole life.
    myProgressBar1->setRange(0, 0);
    myProgressBar1->setValue(0);
    myProgressBar1->setTextVisible(false);

    show();
}

winTestProgress* winTestProgress::Find()
{
    for (int i = 0; i < WindowCount(); ++i)
        if (auto* w = qobject_cast<winTestProgress*>(Window(i)))
            return w;
    return nullptr;
}

winTestProgress* winTestProgress::Get()
{
    if (winTestProgress* open = Find())
        return open;
    return new winTestProgress;
}

void winTestProgress::closeEvent(QCloseEvent* event)
{
    // The window manager's close (a spontaneous event) is the student's; only the program's
    // close() goes through.
    if (event->spontaneous()) {
        event->ignore();
        return;
    }
    FrameworkWindow::closeEvent(event);
}

void winTestProgress::keyPressEvent(QKeyEvent* event)
{
    // Escape and every other key are taken and do nothing.
    event->accept();
}

// Key and English default of each of winTestProgress's texts.
const LocalizedText::Text winTestProgress::kTestProgress_Title(
    u"winTestProgress.kTestProgress_Title", u"Quiz Loading");
const LocalizedText::Text winTestProgress::kTestProgress_Loading(
    u"winTestProgress.kTestProgress_Loading", u"Loading quiz...");

#include "testwindow/TestWindowAhead.h"

#include "platform/gui/SteppedFirstPaint.h"
#include "quiz/Quiz.h"
#include "testwindow/winTest.h"

#include <QScreen>

TestWindowAhead::TestWindowAhead() = default;

TestWindowAhead::~TestWindowAhead()
{
    // Never shown, in no window list: it goes as it came.
    delete myWindow.data();
}

void TestWindowAhead::Step(const Quiz& arriving)
{
    if (!myPreparation.Done()) {
        myPreparation.Step(arriving);
        return;
    }
    // Then one step makes the window, the next ones write a band of its backing store each.
    if (!myWindow) {
        if (myWritten)
            return;
        myWindow = winTest::MakeAhead();
        myNextRow = 0;
        return;
    }
    if (myWritten || !arriving.hideDesktop)
        return;
    const QScreen* screen = myWindow->screen();
    const QSize size = screen != nullptr ? screen->geometry().size() : QSize();
    myWritten = !SteppedFirstPaint::WriteBandAhead(myWindow, size, myNextRow);
}

winTest* TestWindowAhead::TakeShown()
{
    winTest* window = myWindow.data();
    myWindow = nullptr;
    // Taken once: a later step makes no other.
    myWritten = true;
    if (window != nullptr)
        window->ShowMadeAhead();
    return window;
}

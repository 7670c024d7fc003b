#pragma once

#include "testwindow/TestWindowPreparation.h"

#include <QPointer>

class Quiz;
class winTest;

// The test window of a quiz that is still downloading, made ahead of the hand-over: the first steps
// prepare the program's caches (TestWindowPreparation); once they are, a step makes the window itself, hidden
// and counted by nothing of the program (winTest::MakeAhead), and, for a quiz that locks the desktop (its
// header, read first, says so), the next steps write its backing store a band at a time at the size it will
// have, its screen's, so that its first paint meets memory already touched (the fresh pages' faults are the
// cost; SteppedFirstPaint). Any other quiz's window is sized by its quiz and gets its memory as it shows; a
// guess that turns out wrong only costs the memory written.
//
// Nothing of the quiz is kept. Deleting this deletes a window that was not taken, unshown, with
// no trace.
class TestWindowAhead
{
public:
    TestWindowAhead();
    ~TestWindowAhead();
    TestWindowAhead(const TestWindowAhead&) = delete;
    TestWindowAhead& operator=(const TestWindowAhead&) = delete;

    // One short step for the quiz as far as it has arrived; nothing once all is done.
    void Step(const Quiz& arriving);
    // The window made ahead, shown as a new one shows itself (winTest::ShowMadeAhead) and no
    // longer this object's; null when none was made (the caller makes one as usual).
    winTest* TakeShown();

private:
    TestWindowPreparation myPreparation;
    QPointer<winTest> myWindow;
    int myNextRow = 0;
    bool myWritten = false;
};

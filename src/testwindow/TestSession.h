#pragma once

// The quiz session that downloaded a test window's quiz, as the window sees it. The window is
// handed it with the quiz and holds it until the window has closed; the window reaches no other
// session, and the program reaches this one only through the window's own calls (tests read it
// back, winTest::Session).
class TestSession
{
public:
    virtual ~TestSession() = default;

    // Sends the student's results and returns when the sending has ended (the event loop runs
    // meanwhile); true when they went out. After a failure that left the answers in the window it
    // sends them again, as ResendResults does.
    virtual bool SendResults() = 0;
    // Sends the results again after a failure that left them in the window, over a new
    // connection; true when they went out. False at once when there is nothing to send again.
    virtual bool ResendResults() = 0;
    // The student stopped the quiz: the server is told before the results go.
    virtual void Stop() = 0;
    // The window has closed: the answers it held go with it, and the session lets its connection
    // go once what was written has gone out.
    virtual void Closed() = 0;
    // Whether the teacher's switch shows the graded answers now.
    virtual bool ResultsShown() const = 0;
};

#pragma once

class FrameworkWindow;
class QString;

// The start window and the "--connect=" start-up hand the student over to windows that live above
// the application shell: a local-network session with its windows, or the Internet quiz window.
// They reach them only through this interface, which the program installs once at start-up
// (PellidorGlobal::SetRoutes) before the application opens; tests install a double.
class SessionRoutes
{
public:
    virtual ~SessionRoutes() = default;

    // A new local-network session with the server at address (the session port of the settings)
    // for the quiz (empty: the student chooses from the server's list), handed to a connecting
    // window that connects it 100 ms later.
    virtual void ConnectToQuiz(const QString& address, const QString& quizID) = 0;
    // The Internet quiz window for the text the student typed.
    virtual void ShowInternetQuiz(const QString& text) = 0;
    // A window that holds a student's answers not sent yet (a test window whose session failed),
    // or null. While there is one, nothing starts another quiz: its session is the one that can
    // still send them.
    virtual FrameworkWindow* WindowHoldingUnsentAnswers() = 0;
};

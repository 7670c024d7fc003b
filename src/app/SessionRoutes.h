#pragma once

class QString;
class SessionWindows;

// The start window and the "--connect=" start-up hand the student over to windows that live above
// the application shell: the session's windows (the connecting window and every window the session
// drives through SessionWindows) and the Internet quiz window. They reach them only through this
// interface, which the program installs once at start-up (PellidorGlobal::SetRoutes) before the
// application opens; tests install a double.
//
// The program's implementation:
// - Windows(): the desktop implementation of SessionWindows, the one every new ConnectionSocket
//   is made with; it lives until the program ends.
// - ShowConnectingWindow(): the connecting window's shared accessor, then Show. Its one-shot timer
//   calls PellidorGlobal::TheConnection()->Connect() 100 ms later, so the caller stores the session
//   with its address, port and QuizID first.
// - ShowInternetQuiz(text): the Internet quiz window's shared accessor, then ShowFor(text).
class SessionRoutes
{
public:
    virtual ~SessionRoutes() = default;

    virtual SessionWindows& Windows() = 0;
    virtual void ShowConnectingWindow() = 0;
    virtual void ShowInternetQuiz(const QString& text) = 0;
};

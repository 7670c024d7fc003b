#pragma once

#include "util/LocalizedText.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QEvent;
class UDPListener;

// The application object: the spine of the program, one for the whole run (App()). It answers the
// application's three events: open (start discovery, then connect at once to the server that
// "--connect=" names or show the start window), close (delete the temporary files of the delete
// pool) and an unhandled error (the unhandled-error dialog). The Qt application itself is
// GuardedApplication, which hands every exception that reaches the event loop to this object.
class PellidorApp : public QObject
{
    Q_OBJECT

public:
    // What "--connect=" names on a command line.
    struct ConnectOption
    {
        bool found = false;
        QString address;
        QString quizID;
    };

    // The first "--connect=" of the command line, in any case and anywhere (also inside a longer
    // word). Its argument runs to the next blank or the end; the address is the argument cut at the
    // first ":" and then at the first "/" (a port is dropped); the quiz is the second "/" field.
    static ConnectOption ParseConnectOption(const QString& commandLine);

    // The open event: the version flags, the discovery socket and its one request, then the
    // command line (the process's arguments joined by blanks).
    void Event_Open();
    void Event_Open(const QString& commandLine);

    // The close event: deletes the delete pool's files (inside the private temporary folder only),
    // then that folder.
    void Event_Close();

    // The unhandled-error event: shows the dialog for the error and acts on the choice. True when
    // the dialog ended with one of its buttons.
    bool Event_UnhandledException(const QString& message, const QStringList& stack);

    // Shows the start window, the home of the program: the open one, or a new one. The open
    // event shows it, and the program when a window above the shell hands the student back.
    void ShowStartWindow();

    // Requests the program's normal quit, exit status 0 (the close event runs on the way).
    void Quit();
    // The student's quit (the Quit menu item, Ctrl+Q in any window, closing the start window):
    // refused while an open window refuses it, as a quiz window does until it closes itself, and
    // while results are being sent; otherwise Quit. True when the quit was requested.
    bool RequestQuit();
    // Whether an open window refuses that the program quits now, or results are still on their
    // way to the teacher. When so, the student is told why, over that window, which comes to the
    // front.
    bool QuitRefused();

    // Ctrl+Q in any window of the program, also in those without a menu bar, is the student's
    // quit. The application object watches every key press for it once it exists.
    bool eventFilter(QObject* watched, QEvent* event) override;

    static const LocalizedText::Text kApp_QuitRefused;
    static const LocalizedText::Text kApp_QuitRefusedExplain;
    // The explanation while results are being sent.
    static const LocalizedText::Text kApp_QuitRefusedSending;

    // The application's long version text ("0.1.0").
    QString LongVersion() const;

    // Delivers an event through deliver and hands an exception that escapes it to
    // Event_UnhandledException, with the receiver's class and the event as its call stack.
    static bool DeliverGuarded(QObject* receiver, QEvent* event, const std::function<bool()>& deliver);

    // Tests take the quit request instead of the event loop; null restores the real one.
    void SetQuitForTesting(std::function<void()> quit);

private:
    PellidorApp();
    friend PellidorApp& App();

    void ListenForDiscovery(UDPListener* listener);

    std::function<void()> myQuitForTesting;
    // The quit refusal's box stands.
    bool myQuitRefusalShown = false;
};

// The one application object, made on first use (start-up makes it before the event loop).
PellidorApp& App();

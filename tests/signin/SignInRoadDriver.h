#pragma once

// The road of a local-network session through the real session windows, for the offscreen road
// tests and the ones on a virtual display: a session against the test teacher server on loopback,
// the desktop windows with recording hooks, and a driver that answers the sheets as a student
// would, one step at a time, as each sheet comes up.

#include "app/winMainWindow.h"
#include "peers/TeacherServer.h"
#include "peers/WaitFor.h"
#include "program/DesktopSession.h"
#include "program/DesktopSessionWindows.h"
#include "quiz/Quiz.h"
#include "session/ConnectionSocket.h"
#include "signin/winConnecting.h"
#include "signin/winNetSelectQuiz.h"
#include "signin/winRequestName.h"
#include "signin/winRequestNameLDAPList.h"
#include "signin/winRequestNameLDAPPrompt.h"
#include "signin/winRequestNameList.h"
#include "signin/winSendProgress.h"
#include "streams/Encryption.h"
#include "students/studentRecord.h"
#include "support/FrontWindow.h"
#include "support/Named.h"
#include "ui/CPEditFieldBig.h"
#include "ui/CPListbox.h"
#include "ui/CPPushButton.h"

#include <QEventLoop>
#include <QList>
#include <QProgressBar>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

namespace SignInRoad {

// The desktop windows with every call of the connecting window's progress recorded; the test
// window is not opened, only the quiz and record it would show are kept.
class RecordingWindows : public DesktopSessionWindows
{
public:
    QStringList Calls;
    std::shared_ptr<Quiz> ShownQuiz;
    std::shared_ptr<studentRecord> ShownStudent;

    void ShowTest(const std::shared_ptr<Quiz>& quiz, const std::shared_ptr<studentRecord>& student) override
    {
        ShownQuiz = quiz;
        ShownStudent = student;
    }
    void ConnectingConnected() override
    {
        Calls.append(QStringLiteral("Connected"));
        DesktopSessionWindows::ConnectingConnected();
    }
    void ConnectingDownloading(int32_t byteCount) override
    {
        Calls.append(QStringLiteral("Downloading"));
        DesktopSessionWindows::ConnectingDownloading(byteCount);
        if (winConnecting* window = ConnectingWindow())
            DownloadMaximum = Named<QProgressBar>(window, "ProgressBar1")->maximum();
    }
    void ConnectingOpening() override
    {
        Calls.append(QStringLiteral("Opening"));
        DesktopSessionWindows::ConnectingOpening();
        if (winConnecting* window = ConnectingWindow())
            OpeningMaximum = Named<QProgressBar>(window, "ProgressBar1")->maximum();
    }
    void ConnectingHide() override
    {
        Calls.append(QStringLiteral("Hide"));
        if (winConnecting* window = ConnectingWindow())
            ValueAtHide = Named<QProgressBar>(window, "ProgressBar1")->value();
        DesktopSessionWindows::ConnectingHide();
    }
    void SendProgressShow() override
    {
        Calls.append(QStringLiteral("SendProgressShow"));
        DesktopSessionWindows::SendProgressShow();
    }
    void SendProgressSetMax(int32_t totalBytes) override
    {
        Calls.append(QStringLiteral("SendProgressMax"));
        DesktopSessionWindows::SendProgressSetMax(totalBytes);
        if (AfterSendProgressMax)
            AfterSendProgressMax();
    }
    void SendProgressClose() override
    {
        Calls.append(QStringLiteral("SendProgressClose"));
        DesktopSessionWindows::SendProgressClose();
    }

    // Runs once the sending window knows its total (a test looks at the window then).
    std::function<void()> AfterSendProgressMax;
    int DownloadMaximum = -1;
    int OpeningMaximum = -1;
    int ValueAtHide = -1;
};

// Answers the sheets in order: every 10 ms the first step looks for its window and, once the
// window is up, acts and is done. Before it acts, Look (when set) sees the window as it stands.
class SheetDriver
{
public:
    using Step = std::function<bool()>;

    SheetDriver()
    {
        myTimer.setInterval(10);
        QObject::connect(&myTimer, &QTimer::timeout, [this] { Tick(); });
        myTimer.start();
    }

    void Add(Step step) { mySteps.append(std::move(step)); }
    bool Done() const { return mySteps.isEmpty(); }
    int Left() const { return static_cast<int>(mySteps.size()); }

    std::function<void(QWidget* window, const QString& what)> Look;
    // What each sheet showed when its step acted, one line each (checked by the tests).
    QStringList Seen;

    // Steps for each sheet. Names and passwords are typed key by key, as a student types them.
    void ChooseQuiz(int row, const QString& look = QString())
    {
        Add([=, this] {
            winNetSelectQuiz* w = Visible(FrontWindow<winNetSelectQuiz>());
            if (w == nullptr)
                return false;
            See(w, look);
            Seen.append(QStringLiteral("quizzes %1 parent %2")
                            .arg(Named<CPListbox>(w, "lstQuizzes")->ListCount())
                            .arg(w->parentWidget() == FrontWindow<winConnecting>() ? 1 : 0));
            Named<CPListbox>(w, "lstQuizzes")->SetListIndex(row);
            Named<CPPushButton>(w, "btnOK")->Push();
            return true;
        });
    }
    void TypeName(const QString& name, const QString& email, const QString& look = QString())
    {
        Add([=, this] {
            winRequestName* w = Visible(FrontWindow<winRequestName>());
            if (w == nullptr)
                return false;
            Seen.append(QStringLiteral("name \"%1\" begin %2 parent %3")
                            .arg(Named<CPEditFieldBig>(w, "fldName")->text())
                            .arg(Named<CPPushButton>(w, "btnBegin")->isEnabled() ? 1 : 0)
                            .arg(w->parentWidget() == FrontWindow<winConnecting>() ? 1 : 0));
            QTest::keyClicks(Named<CPEditFieldBig>(w, "fldName"), name);
            if (!email.isEmpty()) {
                Named<CPEditFieldBig>(w, "fldEmail")->clear();
                QTest::keyClicks(Named<CPEditFieldBig>(w, "fldEmail"), email);
            }
            See(w, look);
            Named<CPPushButton>(w, "btnBegin")->Push();
            return true;
        });
    }
    void ChooseClassName(int row, const QString& password, const QString& look = QString())
    {
        Add([=, this] {
            winRequestNameList* w = Visible(FrontWindow<winRequestNameList>());
            if (w == nullptr)
                return false;
            Seen.append(QStringLiteral("class list %1 selected %2 password shown %3")
                            .arg(Named<CPListbox>(w, "lstName")->ListCount())
                            .arg(Named<CPListbox>(w, "lstName")->ListIndex())
                            .arg(Named<CPEditFieldBig>(w, "fldPassword")->isHidden() ? 0 : 1));
            Named<CPListbox>(w, "lstName")->SetListIndex(row);
            QTest::keyClicks(Named<CPEditFieldBig>(w, "fldPassword"), password);
            See(w, look);
            Named<CPPushButton>(w, "btnBegin")->Push();
            return true;
        });
    }
    void ChooseDirectoryName(int row, const QString& password, const QString& look = QString())
    {
        Add([=, this] {
            winRequestNameLDAPList* w = Visible(FrontWindow<winRequestNameLDAPList>());
            if (w == nullptr)
                return false;
            Seen.append(QStringLiteral("directory list %1 selected %2 password \"%3\"")
                            .arg(Named<CPListbox>(w, "lstStudents")->ListCount())
                            .arg(Named<CPListbox>(w, "lstStudents")->ListIndex())
                            .arg(Named<CPEditFieldBig>(w, "fldPassword")->text()));
            Named<CPListbox>(w, "lstStudents")->SetListIndex(row);
            QTest::keyClicks(Named<CPEditFieldBig>(w, "fldPassword"), password);
            See(w, look);
            Named<CPPushButton>(w, "btnOK")->Push();
            return true;
        });
    }
    void PromptDirectory(const QString& user, const QString& password, const QString& look = QString())
    {
        Add([=, this] {
            winRequestNameLDAPPrompt* w = Visible(FrontWindow<winRequestNameLDAPPrompt>());
            if (w == nullptr)
                return false;
            Seen.append(QStringLiteral("directory prompt user \"%1\" password \"%2\"")
                            .arg(Named<CPEditFieldBig>(w, "fldUsername")->text(),
                                Named<CPEditFieldBig>(w, "fldPassword")->text()));
            QTest::keyClicks(Named<CPEditFieldBig>(w, "fldUsername"), user);
            QTest::keyClicks(Named<CPEditFieldBig>(w, "fldPassword"), password);
            See(w, look);
            Named<CPPushButton>(w, "btnOK")->Push();
            return true;
        });
    }
    // Cancel in whichever sheet is up.
    void CancelSheet()
    {
        Add([this] {
            if (winRequestName* w = Visible(FrontWindow<winRequestName>())) {
                Named<CPPushButton>(w, "btnStop")->Push();
                return true;
            }
            if (winRequestNameList* w = Visible(FrontWindow<winRequestNameList>())) {
                Named<CPPushButton>(w, "btnCancel")->Push();
                return true;
            }
            if (winNetSelectQuiz* w = Visible(FrontWindow<winNetSelectQuiz>())) {
                Named<CPPushButton>(w, "btnCancel")->Push();
                return true;
            }
            return false;
        });
    }

private:
    template <typename Window> static Window* Visible(Window* window)
    {
        return window != nullptr && window->isVisible() ? window : nullptr;
    }
    void See(QWidget* window, const QString& what)
    {
        if (Look && !what.isEmpty())
            Look(window, what);
    }
    void Tick()
    {
        if (myBusy || mySteps.isEmpty())
            return;
        // A step's push can run the session, which can open the next sheet inside this tick.
        myBusy = true;
        const Step step = mySteps.first();
        if (step())
            mySteps.removeFirst();
        myBusy = false;
    }

    QList<Step> mySteps;
    QTimer myTimer;
    bool myBusy = false;
};

// One session on the road: the server, the windows, the session and what reached the hooks.
struct Road
{
    TestPeers::TeacherServer server;
    RecordingWindows windows;
    std::shared_ptr<DesktopSession> desktopSession;
    ConnectionSocket* session = nullptr;
    std::shared_ptr<Quiz>& shownQuiz = windows.ShownQuiz;
    std::shared_ptr<studentRecord>& shownStudent = windows.ShownStudent;

    Road() { server.QuizList = QStringLiteral("Algebra;Q1,Biology;Q2"); }
    Road(const Road&) = delete;
    Road& operator=(const Road&) = delete;
    // The session goes with the road, and what it left to be deleted later goes too, as the event
    // loop turns once: a road that ends a test would otherwise leave its connection to the next
    // test, or to nobody (a leak under the sanitizers when it ends the program's last test).
    ~Road()
    {
        session = nullptr;
        desktopSession.reset();
        QEventLoop loop;
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
        loop.exec();
    }

    // The start window's part: a session for the server, handed to the connecting window.
    void Start()
    {
        desktopSession = DesktopSession::Make(QStringLiteral("127.0.0.1"), QString(), windows);
        session = desktopSession->Connection();
        session->SetWaitStep(std::chrono::milliseconds(5));
        session->SetPort(server.Port());
        // As the program opens it: the session's own windows open its connecting window, whose
        // Cancel brings back the start window.
        windows.SetSession(desktopSession);
        windows.OpenConnectingWindow();
    }

    // Whether the session brought back the start window (the home of the program).
    static bool StartWindowUp()
    {
        const winMainWindow* start = FrontWindow<winMainWindow>();
        return start != nullptr && start->isVisible();
    }

    // Until the test window was asked for or the start window came back.
    bool WaitForEnd()
    {
        return TestPeers::WaitFor([this] { return shownQuiz || StartWindowUp(); });
    }

    // The server's lines, with enciphered identities shown in plain ("STNE=Ann").
    QStringList Transcript() const
    {
        QStringList plain;
        for (const QString& line : server.Transcript()) {
            if (line.startsWith(QLatin1String("STNE:")) || line.startsWith(QLatin1String("STEM:")))
                plain.append(line.left(4) + QLatin1Char('=') + Encryption::Decrypt(line.mid(5)));
            else
                plain.append(line);
        }
        return plain;
    }
};

} // namespace SignInRoad

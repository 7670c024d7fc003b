/*
 * Answers session and window requests with simple dialogs or a not-available message. After the
 * connecting request a timer connects the current session; the quiz and name prompts return an
 * empty string when cancelled. A request for the test closes the session and brings the start
 * window back.
 */
#include "app/StandInRoutes.h"

#include "app/PellidorGlobal.h"
#include "app/winMainWindow.h"
#include "session/ConnectionSocket.h"
#include "util/General.h"

#include <QInputDialog>
#include <QPointer>
#include <QTimer>

void StandInRoutes::ShowConnectingWindow()
{
    // The connecting window's timer: the session starts 100 ms after the window is shown.
    std::weak_ptr<ConnectionSocket> session = PellidorGlobal::TheConnection();
    // The timer holds only a weak pointer, so a session released within the 100 ms is not kept
    // alive and no connect happens.
    QTimer::singleShot(100, [session] {
        if (auto s = session.lock())
            s->Connect();
    });
}

void StandInRoutes::ShowInternetQuiz(const QString& text)
{
    NotYet(QStringLiteral("Internet quizzes (") + text + QStringLiteral(")"));
    ShowStartWindow();
}

QString StandInRoutes::SelectQuiz(const QStringList& entries)
{
    QStringList names;
    QStringList ids;
    for (const QString& entry : entries) {
        names.append(entry.section(QLatin1Char(';'), 0, 0));
        // Takes everything after the first semicolon: "Algebra;12;b" gives the name "Algebra" and
        // the ID "12;b".
        ids.append(entry.section(QLatin1Char(';'), 1));
    }
    bool ok = false;
    const QString name = QInputDialog::getItem(
        nullptr, QStringLiteral("Brelvox Pellidor"), QStringLiteral("Choose a quiz:"), names, 0, false, &ok);
    // The dialog returns text, not a row, so among entries with equal names the first one's ID is
    // used. The ok flag is needed too, as cancelling still returns the preselected name.
    const qsizetype index = names.indexOf(name);
    return ok && index >= 0 ? ids.at(index) : QString();
}

QString StandInRoutes::RequestName(QString& email)
{
    // Stays empty on every path, since only the name is asked for.
    email.clear();
    bool ok = false;
    const QString name = QInputDialog::getText(nullptr, QStringLiteral("Brelvox Pellidor"),
        QStringLiteral("Your name:"), QLineEdit::Normal, QString(), &ok);
    return ok ? name : QString();
}

QString StandInRoutes::RequestNameList(const LoginInformation&)
{
    NotYet(QStringLiteral("Signing in from a class list"));
    return QString();
}

bool StandInRoutes::RequestNameLDAPList(const LoginInformation&, QString&, QString&)
{
    NotYet(QStringLiteral("Signing in through the school's directory"));
    return false;
}

bool StandInRoutes::RequestNameLDAPPrompt(bool, QString&, QString&)
{
    NotYet(QStringLiteral("Signing in through the school's directory"));
    return false;
}

void StandInRoutes::MessageBox(const QString& title, const QString& explanation)
{
    General::MessageBox(title, explanation);
}

void StandInRoutes::ShowTest(const std::shared_ptr<Quiz>&, const std::shared_ptr<studentRecord>&)
{
    NotYet(QStringLiteral("Taking the quiz"));
    // The session may already be gone, so it is closed only if present.
    if (auto session = PellidorGlobal::TheConnection())
        session->Close();
    ShowStartWindow();
}

void StandInRoutes::ShowStartWindow()
{
    winMainWindow::Shared()->show();
}

void StandInRoutes::NotYet(const QString& what)
{
    General::MessageBox(QStringLiteral("Not available yet"),
        what + QStringLiteral(" is not part of this build of the program yet."));
}

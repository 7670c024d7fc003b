#pragma once

#include "session/MsgSocket.h"

#include <QString>

// The session's messages as the scripted windows record them ("title | explanation"), with the
// code in place of "%x", and the codes of the socket errors the tests provoke.
namespace SessionMessages {

// A code shows on one line and whole: the tests write it with spaces, the box joins its words with
// no-break spaces.
inline QString Message(const QString& title, const QString& explanation, const QString& code)
{
    QString text = explanation;
    QString shown = code;
    shown.replace(QLatin1Char(' '), QChar::Nbsp);
    return title + QStringLiteral(" | ") + text.replace(QStringLiteral("%x"), shown);
}

inline QString ErrorConnecting(const QString& code)
{
    return Message(QStringLiteral("Error Connecting to Server"),
        QStringLiteral("Brelvox Pellidor was not able to contact the specified server. Please make sure "
                       "the address is correct and that you are connected to the network. (Error code %x.)"),
        code);
}

inline QString ErrorConnected(const QString& code)
{
    return Message(QStringLiteral("Error While Loading Quiz"),
        QStringLiteral("An error has occured while Brelvox Pellidor was attempting to start the quiz. "
                       "Please try to connect again. (Error code: %x.)"),
        code);
}

inline QString ErrorQuiz(const QString& code)
{
    return Message(QStringLiteral("Error While Taking Quiz"),
        QStringLiteral("An unexpected network occured while taking the quiz. Brelvox Pellidor attempted "
                       "to recover, but was unable to reconnect to the server. Please reconnect and try "
                       "again. (Error code: %x.)"),
        code);
}

// The notice a test window gets when the silent reconnection of a quiz being taken failed.
inline QString ConnectionLost(const QString& code)
{
    return Message(QStringLiteral("Connection to the Teacher Lost"),
        QStringLiteral("The connection to your teacher's computer was lost during the quiz and could not "
                       "be made again. Your answers are kept in the quiz window: keep answering, then "
                       "press Done to send them. (Error code: %x.)"),
        code);
}

inline QString SendingError(const QString& code)
{
    return Message(QStringLiteral("Error While Sending Results"),
        QStringLiteral("An error occured while sending your results to the server. Your results may not "
                       "have been stored. Check with the instructor to make sure your results were "
                       "successfully stored. (Error code: %x.)"),
        code);
}

inline QString ClosedCode()
{
    return QString::number(MsgSocket::ErrorCodeFor(QAbstractSocket::RemoteHostClosedError));
}

inline QString RefusedCode()
{
    return QString::number(MsgSocket::ErrorCodeFor(QAbstractSocket::ConnectionRefusedError));
}

} // namespace SessionMessages

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>

class QMessageBox;

// The dialog of an error that nothing else handled: it says that a serious error occurred, shows
// the error's message and call stack, and offers to quit, to continue anyway, or to report the
// error by mail and continue.
namespace UnhandledErrorDialog {

enum Choice
{
    Quit, // the default button (Return)
    ContinueAnyway, // the cancel button (Escape)
    ReportAndContinue,
    NoChoice, // the dialog ended without one of its buttons
};

// The message, then (when the message is not empty) two line ends, then the call stack one entry
// a line.
QString ReportText(const QString& message, const QStringList& stack);

// The report as the mail's body: its UTF-8 bytes quoted-printable (RFC 2045, line ends as CR LF,
// lines of at most 76 characters).
QByteArray QuotedPrintable(const QString& text);

// "mailto:" with the error-report address, the subject "UnhandledExceptionReport" and the
// quoted-printable report as body. The query is percent-encoded, so nothing in an error message
// can add a recipient or a header, or cut the report short.
QUrl ReportMailAddress(const QString& report);

// The dialog for the report, not shown: the serious-error message, the explanation followed by
// the report, and the three buttons (objectNames "btnQuit", "btnContinueAnyway",
// "btnReportAndContinue").
std::unique_ptr<QMessageBox> MakeDialog(const QString& report);

// Shows the modal dialog for the report and answers the button pressed.
Choice Ask(const QString& report);

// Tests answer for the student: the function gets the dialog, built and not shown, and answers
// the choice. Null shows the dialog again.
void SetChooserForTesting(std::function<Choice(QMessageBox&)> chooser);

} // namespace UnhandledErrorDialog

/*
 * Turns an error's message and call stack into one report string, asks the user in a modal box
 * what to do about it, and builds the mail link that can carry it. The report goes into the box as
 * it is, but into the link encoded twice: quoted-printable for the mail body, then
 * percent-encoding for the URL. MakeDialog and Ask are tied together by the buttons' object names,
 * so a name changed in one must change in the other. The only shared state is the test chooser,
 * which Ask consults before it shows anything.
 */
#include "app/UnhandledErrorDialog.h"

#include "app/VendorSettings.h"
#include "util/LangConstants.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>

namespace UnhandledErrorDialog {

namespace {
// The platform's end of line, as the report is shown and mailed.
const QString kLineEnd = QStringLiteral("\n");

// Returns a reference to the one stored function, so SetChooserForTesting writes the same object
// that Ask reads. It is empty until a test sets it.
std::function<Choice(QMessageBox&)>& testChooser()
{
    static std::function<Choice(QMessageBox&)> chooserForTesting;
    return chooserForTesting;
}

void appendEncodedByte(QByteArray& line, char byte)
{
    static const char kHex[] = "0123456789ABCDEF";
    // Where char is signed, a byte such as 0xC3 is negative and would index outside the table; as
    // unsigned it gives C and 3, so "=C3".
    const auto value = static_cast<unsigned char>(byte);
    line.append('=');
    line.append(kHex[value >> 4]);
    line.append(kHex[value & 0x0F]);
}
} // namespace

QString ReportText(const QString& message, const QStringList& stack)
{
    QString report = message;
    // Message "Oops" with entries A and B gives four lines: Oops, a blank one, A, B. Without a
    // message the report starts at A.
    if (!message.isEmpty())
        report += kLineEnd + kLineEnd;
    report += stack.join(kLineEnd);
    return report;
}

QByteArray QuotedPrintable(const QString& text)
{
    // Text lines are encoded one by one and joined with hard CR LF line breaks; a line longer than
    // 76 characters is broken with soft breaks ("=" at the end) that never split an "=XX".
    QString normalised = text;
    // The pair goes first: if lone carriage returns were replaced before it, each CR LF would
    // become two line breaks.
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalised.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QList<QByteArray> lines = normalised.toUtf8().split('\n');

    QByteArray out;
    for (qsizetype l = 0; l < lines.size(); ++l) {
        if (l > 0)
            out.append("\r\n");
        const QByteArray& line = lines.at(l);
        QByteArray current;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const char c = line.at(i);
            const auto u = static_cast<unsigned char>(c);
            const bool last = i == line.size() - 1;
            QByteArray piece;
            // A blank or tab stands for itself only inside a line; at the end it becomes "=20" or
            // "=09", since mail transport may drop trailing white space.
            if ((u >= 33 && u <= 126 && c != '=') || ((c == ' ' || c == '\t') && !last))
                piece.append(c);
            else
                appendEncodedByte(piece, c);
            // The limit of 75 leaves room for the "=" of a soft break. With 74 characters
            // collected, "=C3" would make 77, so the whole piece moves to the next line.
            if (current.size() + piece.size() > 75) {
                out.append(current);
                out.append("=\r\n");
                current.clear();
            }
            current.append(piece);
        }
        out.append(current);
    }
    return out;
}

QUrl ReportMailAddress(const QString& report)
{
    // Every byte outside the unreserved set is percent-encoded, in the recipient as well, except
    // its "@": a "?", "&" or "," there could otherwise add headers or recipients.
    QByteArray address("mailto:");
    address.append(QUrl::toPercentEncoding(VendorSettings::ErrorReportAddress(), "@"));
    address.append("?subject=UnhandledExceptionReport&body=");
    // Quoted-printable output is plain ASCII, so fromLatin1 loses nothing. An e with acute accent
    // becomes "=C3=A9" and then "%3DC3%3DA9".
    address.append(QUrl::toPercentEncoding(QString::fromLatin1(QuotedPrintable(report))));
    return QUrl::fromEncoded(address, QUrl::StrictMode);
}

std::unique_ptr<QMessageBox> MakeDialog(const QString& report)
{
    auto box = std::make_unique<QMessageBox>();
    box->setTextFormat(Qt::PlainText);
    box->setIcon(QMessageBox::NoIcon);
    box->setText(LangConstants::kDialogs_SeriousError());
    box->setInformativeText(LangConstants::kDialogs_SeriousErrorExplain() + kLineEnd + kLineEnd + report);
    QPushButton* quit = box->addButton(LangConstants::kGeneral_Quit(), QMessageBox::AcceptRole);
    QPushButton* continueAnyway
        = box->addButton(LangConstants::kDialogs_ContinueAnyway(), QMessageBox::RejectRole);
    QPushButton* reportAndContinue
        = box->addButton(LangConstants::kDialogs_ReportAndContinue(), QMessageBox::ActionRole);
    quit->setObjectName(QStringLiteral("btnQuit"));
    continueAnyway->setObjectName(QStringLiteral("btnContinueAnyway"));
    reportAndContinue->setObjectName(QStringLiteral("btnReportAndContinue"));
    box->setDefaultButton(quit);
    // Dismissing the box with Escape makes this the clicked button, so Ask answers ContinueAnyway.
    box->setEscapeButton(continueAnyway);
    box->setWindowModality(Qt::ApplicationModal);
    return box;
}

Choice Ask(const QString& report)
{
    const std::unique_ptr<QMessageBox> box = MakeDialog(report);
    // The chooser replaces exec(), so no event loop starts and nothing waits for a click.
    if (testChooser())
        return testChooser()(*box);

    box->exec();
    const QAbstractButton* pressed = box->clickedButton();
    if (pressed == nullptr)
        return NoChoice;
    if (pressed->objectName() == QLatin1String("btnQuit"))
        return Quit;
    if (pressed->objectName() == QLatin1String("btnContinueAnyway"))
        return ContinueAnyway;
    if (pressed->objectName() == QLatin1String("btnReportAndContinue"))
        return ReportAndContinue;
    return NoChoice;
}

void SetChooserForTesting(std::function<Choice(QMessageBox&)> function)
{
    testChooser() = std::move(function);
}

} // namespace UnhandledErrorDialog

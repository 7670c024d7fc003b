#pragma once

#include "util/LocalizedText.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <memory>

class QColor;
class QFile;
class QFont;
class QImage;
class QObject;
class Reporter;

// The program's toolbox (model half). Other headers add to the same namespace, each beside what
// its functions work on: util/NumberText.h and util/DateSeconds.h (numbers and dates as records
// carry them), util/gui/GeneralWindows.h (measuring real controls), util/gui/GeneralDesktopChecks.h
// (the desktop checks around a locked-down test), streams/LineEscaping.h, streams/LongStrings.h and
// streams/GeneralFileStreams.h (the record streams' forms and files), rtfhtml/HTMLEntityEncoding.h
// (the HTML text of a plain text).
namespace General {

// ---- Conversions -------------------------------------------------------------------------

// "1" for true, "0" for false.
QString booleanToString(bool value);

// 1 to 26 give "A" to "Z"; 27 to 702 give two letters in the order of spreadsheet columns
// ("AA" to "ZZ"). Any other number gives the empty text.
QString NumberToLetter(int32_t n);

// 1-based position of the last occurrence of find in source, as found by scanning from the left
// without overlap and ignoring case ("aaa", "aa" gives 1); 0 when absent or find is empty.
// Positions count QString characters, so callers can cut the same QString with them.
int32_t InStrLast(const QString& source, const QString& find);

// The local offset from GMT as hours in the whole part and minutes in the first two decimals:
// +5:45 gives 5.45, -3:30 gives -3.3.
double GetGMTOffset();
// The same rule for a given offset in seconds, east positive.
double GMTOffsetFromSeconds(int32_t offsetSeconds);

// Base 36 with digits 0-9 and lower-case a-z, no leading zeros ("0" for 0).
QString Base10To36(uint64_t n);
// One base-36 digit for a value 0 to 35; the empty text for anything larger.
QString Base36Str(uint64_t digitValue);
// Decimal text of a base-36 text; either case reads alike, any other character counts as the
// digit 0, the empty text gives "0". A value beyond 64 bits saturates at the largest one.
QString Base36To10(const QString& text);
// Value of the first character as a base-36 digit; 0 for anything else and the empty text.
uint64_t Base36Val(const QString& text);

// Colours compare and travel by red, green and blue alone.
bool colorsEqual(const QColor& a, const QColor& b);
// Six upper-case hexadecimal digits, red, green, blue ("FF8000").
QString colorToString(const QColor& color);
// Reads pairs of hexadecimal digits (either case) as red, green, blue; a missing pair gives 0
// and so does a pair that holds no hexadecimal digits.
QColor StringToColor(QStringView text);
// Prepends "0" until text has at least width characters.
QString HexPad(const QString& text, int32_t width);

// Keeps the first occurrence of each text, comparing without regard to case, in order.
void RemoveDuplicates(QStringList& list);

// Population standard deviation (divisor n); not a number for an empty list.
double StandardDeviation(const QList<double>& values);

// The RTF reader and writer call this in both directions; sizes pass unchanged.
int32_t ConvertTextSize(int32_t size, int32_t direction);

// A number as shown to the student: a whole number without decimals ("12", "-3"), any other
// number with up to ten decimals, trailing zeros dropped but one kept ("2.5", "2.0").
QString MyCStr(double x);

// ---- Flags ---------------------------------------------------------------------------------

// Application-wide facts about the system, false until the application opens and then written
// once: Mac OS X 10.0 or later, 10.2 (Jaguar) or later, 10.3 (Panther) or later. Read directly.
extern bool IsMacOSX;
extern bool IsJaguar;
extern bool IsPanther;

// Sets the three flags from a system version in packed decimal form (10.3.9 is 0x1039).
void SetVersionFlags(int32_t systemVersion);
// What the application does when it opens: asks the platform for its system version and sets
// the flags from it. Here the platform answers as Mac OS X, so the flags become true.
void SetVersionFlagsFromSystem();

// ---- Language ------------------------------------------------------------------------------

// The localized constant "General.kCurrentLanguageCode" (default "0,DontLocalizeThisValue"): a
// translation sets its language's number as the first comma-separated field.
extern const LocalizedText::Text kCurrentLanguageCode;
// The interface language number: 0 for English, the language the windows are laid out in.
// Looked up again on every call.
int32_t CurrentLanguage();

// ---- System and product settings -------------------------------------------------------------

// Host name of the vendor's quiz host, bare (no scheme, port or path). A product setting:
// PELLIDOR_QUIZ_HOST or the settings key "Vendor/QuizHost".
QString GetWebURL();
// The vendor's contact mail address named in the serious-error explanation. A product setting:
// PELLIDOR_SUPPORT_ADDRESS or the settings key "Vendor/SupportAddress".
QString SupportMailAddress();
// The vendor's web domain: the domain that the quiz host and the quiz site's pages lie in (a page
// of a vendor-hosted Internet quiz must have a host equal to it or ending in "." and it). A
// product setting: PELLIDOR_WEB_DOMAIN or the settings key "Vendor/WebDomain".
QString VendorWebDomain();
// The client words that the Internet quiz's client token mixes in, one per form of the quiz's
// address: the vendor-hosted form and the form with a school's server path. They must equal the
// words of the quiz servers. Product settings: PELLIDOR_QUIZ_WORD_HOSTED or "Vendor/HostedQuizWord",
// and PELLIDOR_QUIZ_WORD_SERVER or "Vendor/ServerQuizWord".
QString HostedQuizClientWord();
QString ServerQuizClientWord();

// The longest interval between the two clicks of a double click, in ticks of 1/60 second.
int32_t GetDoubleClickTime();

// Whether a font family of that name is installed, without regard to case. The installed
// families are enumerated once, on the first call; fonts installed later are not seen.
bool HasFont(const QString& name);

// ---- Temporary files and pictures ----------------------------------------------------------

// A path for a new file in the program's private temporary folder: one to three random digits
// followed by the name reduced to a safe base name and extension. The file is not created, and
// no existing file is deleted: when the name is taken another one is chosen. Empty when no free
// name is found; raises NilObjectException when the private folder cannot be made.
QString GetTempFile(const QString& name);
// GetTempFile and the creation of the file in one step: the file is created exclusively (never
// an existing file or a link) and returned open for writing; null when none could be made.
std::unique_ptr<QFile> CreateTempFile(const QString& name);

// The picture as JPEG bytes, encoded in memory. quality runs from 0 (smallest) to 1023 (best);
// callers use 1023 and 768. Empty for a null picture or when encoding fails.
QByteArray PictureToString(const QImage& picture, int32_t quality);
// A picture decoded in memory from image bytes of any format the platform reads; name (the
// attachment's file name) only hints at the format. A null image when the bytes are no picture.
QImage StringToPicture(const QByteArray& data, const QString& name);

// ---- Reporting -------------------------------------------------------------------------------

// Where the model and the session report and ask. The GUI installs its dialogs at start-up;
// tests install a scripted double. The reporter is not owned; pass null to remove it.
void SetReporter(Reporter* reporter);
Reporter* CurrentReporter();

// Shows a message with its explanation and returns when the user has closed it; a sheet of
// window when one is given. The flag changes nothing. Without a reporter the message is
// written to the log.
void MessageBox(
    const QString& message, const QString& explanation, bool flag = false, QObject* window = nullptr);
// Asks a question with an action and a cancel button: true only when the action button was
// chosen. Without a reporter the answer is false.
bool AskQuestion(const QString& message, const QString& explanation, const QString& actionCaption,
    const QString& cancelCaption, bool flag = false, QObject* window = nullptr);
// The same for an action that loses what the user cannot get back (answers not sent): the cancel
// button is the default, so Return never chooses the action.
bool AskDestructiveQuestion(const QString& message, const QString& explanation, const QString& actionCaption,
    const QString& cancelCaption, QObject* window = nullptr);
// The text of the plain message box: the message, two line ends and the explanation when both
// are there, else whichever is not empty.
QString PlainMessageText(const QString& message, const QString& explanation);

// ---- Measuring (the forms that take a button or a label are in util/gui/GeneralWindows.h) ----

// The button rule on measured widths in pixels: the caption's width + 24, the text's width + 24
// (0 when there is no text), and never less than 68; truncated.
int32_t IdealButtonWidth(double captionWidth, double textWidth, bool hasText);
// Measures caption and text in font; "&" mnemonic markers are not shown and so not measured.
int32_t IdealButtonWidth(const QFont& font, const QString& caption, const QString& text);
// A label's text on one line, + 6.
int32_t IdealLabelWidth(const QFont& font, const QString& text);
// The label's text wrapped at its width - 4, or one line when that is higher, + 6.
int32_t IdealLabelHeight(const QFont& font, const QString& text, int32_t labelWidth);

} // namespace General

#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

// A Mac OS service's status: 0 for success, a negative code otherwise.
using OSStatus = qint32;
// References the collation services hand out; 0 names nothing (for a locale: the default one).
using LocaleRef = quintptr;
using CollatorRef = quintptr;

// One call made to the collation stand-ins, kept so tests can check what was asked.
struct MacCollationCall
{
    QString name; // the service's name ("UCCreateCollator")
    QStringList arguments; // readable: the locale text, options as "0x30006", collator numbers
    OSStatus result = 0;
};

// Linux stand-ins for the Mac OS X Unicode collation services that the program looks up by name
// in "Carbon.framework", done with ICU collation. Each keeps the service's name, arguments and
// result codes:
// - a locale reference names an ICU locale accepted by LocaleRefFromLocaleString (one whose
//   language ICU knows); reference 0 is the default locale, which is ICU's default except that
//   the POSIX "C" locale (ASCII code order) gives way to the language-neutral root collation;
// - UCCreateCollator maps the collation options onto ICU: case and diacritic insensitivity and
//   width insensitivity become the comparison strength (with a case level where case still
//   counts), ComposeInsensitive the normalisation mode, PunctuationSignificant the handling of
//   punctuation (ignored unless significant), and the two digit options numeric collation. Where
//   ICU's levels cannot ignore case or diacritics while still telling widths apart, the texts are
//   case-folded or stripped of their combining marks before they are compared;
// - UCCompareText gives an order value that is not reduced to -1 and 1: its size is the
//   comparison level at which the texts first differ (1 for the letters, 2 for accents and so
//   on), its sign says which text sorts first.
// Calls that make or dispose of something are recorded; comparisons are only counted, since a
// sort makes many. Tests can declare a service missing (the availability test then says no),
// make one impossible to resolve (it raises FunctionNotFoundException) or make one fail.
class MacCollationServices
{
public:
    static constexpr const char* kLibrary = "Carbon.framework";

    // Collation option bits.
    static constexpr quint32 kUCCollateComposeInsensitiveMask = 0x2;
    static constexpr quint32 kUCCollateWidthInsensitiveMask = 0x4;
    static constexpr quint32 kUCCollateCaseInsensitiveMask = 0x8;
    static constexpr quint32 kUCCollateDiacritInsensitiveMask = 0x10;
    static constexpr quint32 kUCCollatePunctuationSignificantMask = 0x8000;
    static constexpr quint32 kUCCollateDigitsOverrideMask = 0x10000;
    static constexpr quint32 kUCCollateDigitsAsNumberMask = 0x20000;

    // Result codes.
    static constexpr OSStatus noErr = 0;
    static constexpr OSStatus paramErr = -50; // a bad argument, a reference naming nothing
    static constexpr OSStatus memFullErr = -108; // the collator could not be made

    // The framework's availability test for a function of a system library.
    static bool IsFunctionAvailable(const QString& function, const QString& library);

    // Services looked up by name at each call.
    static OSStatus LocaleRefFromLocaleString(const char* localeString, LocaleRef* localeRef);
    static OSStatus UCCreateCollator(
        LocaleRef locale, quint32 operationVariant, quint32 options, CollatorRef* collatorRef);
    // Passes the order value when order is given, the equivalence when equivalent is given.
    static OSStatus UCCompareText(CollatorRef collator, const char16_t* text1, qsizetype length1,
        const char16_t* text2, qsizetype length2, bool* equivalent, qint32* order);
    static OSStatus UCDisposeCollator(CollatorRef* collatorRef);

    // --- Test controls ---
    // Forgets the recorded calls, the comparison count, missing and unresolvable services and
    // injected failures. Collators still held stay valid.
    static void ResetForTesting();
    static QList<MacCollationCall> Calls();
    // The names of the recorded calls, in order.
    static QStringList CallNames();
    static void ClearCalls();
    // How many times UCCompareText was called since the last reset.
    static qint64 CompareCount();
    // Collators made and not yet disposed of.
    static int LiveCollators();
    // The whole collation service present or missing, as on a system without it.
    static void SetServiceAvailable(bool available);
    // One function reported missing (or present again) by the availability test.
    static void SetFunctionAvailable(const QString& function, bool available);
    // A function that the availability test reports but that cannot be resolved.
    static void SetUnresolvable(const QString& function, bool unresolvable = true);
    // The occurrence-th call of the named service from now on returns status and does nothing.
    static void InjectFailure(const QString& function, OSStatus status, int occurrence = 1);
};

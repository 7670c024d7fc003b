/*
 * Implements the collation services on ICU behind one mutex-guarded state, which also keeps the
 * call record and the failures that tests ask for. A caller turns a locale string into a
 * reference, makes a collator from that reference and a set of option bits, compares texts with it
 * and finally disposes of it. References are plain numbers looked up in the state on use, so an
 * unknown one yields paramErr instead of reaching ICU. A service first consults the test controls
 * and then does its work. A comparison builds a sort key for both texts and finds the level at
 * which the keys part.
 */
#include "platform/MacCollationServices.h"

#include "platform/FunctionNotFoundException.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QVarLengthArray>
#include <algorithm>
#include <limits>
#include <optional>
#include <unicode/ucol.h>
#include <unicode/uloc.h>

namespace {

// The names these services answer to: IsFunctionAvailable rejects others, and SetServiceAvailable
// walks this list.
const QStringList kCollationFunctions = {
    QStringLiteral("LocaleRefFromLocaleString"),
    QStringLiteral("UCCreateCollator"),
    QStringLiteral("UCCompareText"),
    QStringLiteral("UCDisposeCollator"),
};

// ICU separates the levels of a sort key with this byte.
constexpr uint8_t kLevelSeparator = 0x01;

// A plain copyable record without a destructor: copying it shares the ICU handle, and dropping it
// does not close the collator. UCDisposeCollator does that for entries of the table.
struct CollatorObject
{
    UCollator* collator = nullptr;
    // Insensitivities that ICU's levels cannot give together with width sensitivity.
    bool foldCase = false;
    // Like foldCase, stays false when the options ignore width, because strength and case level
    // then do the work.
    bool stripMarks = false;
};

// A failure waiting for its call; it leaves the list once it has been delivered.
struct InjectedCollationFault
{
    QString name;
    // Matching calls left until the failure strikes; 1 means the next one.
    int remaining = 1;
    OSStatus status = 0;
};

struct CollationState
{
    QMutex mutex;
    QList<MacCollationCall> calls;
    // Changes only what IsFunctionAvailable answers; a service listed here still works when
    // called.
    QSet<QString> missing;
    // Changes only the call itself, which throws; IsFunctionAvailable does not look here.
    QSet<QString> unresolvable;
    QList<InjectedCollationFault> faults;
    QStringList locales; // locale reference n names locales[n - 1]
    QHash<CollatorRef, CollatorObject> collators;
    // Starts at 1 and only grows, so 0 never names a collator and a disposed number is not handed
    // out again.
    CollatorRef nextCollator = 1;
    qint64 compareCount = 0;
};

// Never destroyed: collators held in statics of the program are disposed of after every other
// static has gone, and must still find this state.
CollationState& collationState()
{
    static CollationState* state = new CollationState;
    return *state;
}

// Called with the state locked: raises for an unresolvable service, else gives its injected
// status if one is due.
std::optional<OSStatus> resolveCollationService(CollationState& state, const QString& name)
{
    // Checked before the failures are counted down, so a call that throws uses up none of them.
    if (state.unresolvable.contains(name))
        throw FunctionNotFoundException(name, QString::fromLatin1(MacCollationServices::kLibrary));
    for (qsizetype i = 0; i < state.faults.size(); ++i) {
        InjectedCollationFault& fault = state.faults[i];
        if (fault.name != name)
            continue;
        // With occurrence 3 the counter drops to 2 and 1 on the first two calls and strikes on the
        // third.
        if (--fault.remaining > 0)
            continue;
        // Copied first, because removeAt ends the life of the element that fault refers to.
        // Returning here leaves later entries uncounted for this call, so two failures injected
        // with occurrence 1 hit two successive calls.
        const OSStatus status = fault.status;
        state.faults.removeAt(i);
        return status;
    }
    return std::nullopt;
}

// Needs the state locked by the caller. Hands result back so that a service can record and return
// in one statement.
OSStatus recordCollationCall(
    CollationState& state, const QString& name, const QStringList& arguments, OSStatus result)
{
    state.calls.append({ name, arguments, result });
    return result;
}

// The locale the default reference stands for. The POSIX locale's collation is ASCII code order
// (every capital before every small letter), which no reader expects of a sorted list.
QByteArray defaultCollationLocale()
{
    const QByteArray name(uloc_getDefault());
    const QByteArray lower = name.toLower();
    // Compared in lower case, so "en_US_POSIX" and "C" are both caught, while a name such as
    // "de_DE" is returned as ICU gave it.
    if (lower.startsWith("en_us_posix") || lower == "c" || lower == "posix")
        return QByteArray();
    return name;
}

QString hexOptions(quint32 options)
{
    return QStringLiteral("0x") + QString::number(options, 16).toUpper();
}

// The text as the collator compares it: case-folded and without combining marks where the
// collator asks for that.
QString preparedText(const CollatorObject& object, QStringView text)
{
    QString prepared = text.toString();
    if (object.stripMarks) {
        // Decomposition splits an accented letter into base and mark: "é" becomes "e" plus U+0301,
        // whose category is Mark_NonSpacing, and only "e" remains. Without this step a precomposed
        // letter would keep its accent.
        prepared = prepared.normalized(QString::NormalizationForm_D);
        prepared.removeIf([](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
    }
    if (object.foldCase)
        prepared = prepared.toCaseFolded();
    return prepared;
}

using SortKey = QVarLengthArray<uint8_t, 256>;

// Asks ICU for the key with 256 bytes of room, and once more with the exact size if that was too
// small. ICU returns the length needed, closing zero byte included, so a result of 300 means that
// the first buffer was short and the second must hold 300.
SortKey sortKeyOf(const UCollator* collator, QStringView text)
{
    // ICU takes a 32-bit length; a longer text is compared by its first 2147483647 units.
    const int32_t length
        = static_cast<int32_t>(std::min<qsizetype>(text.size(), std::numeric_limits<int32_t>::max()));
    const auto* units = reinterpret_cast<const UChar*>(text.utf16());
    SortKey key(256);
    int32_t needed = ucol_getSortKey(collator, units, length, key.data(), static_cast<int32_t>(key.size()));
    if (needed > key.size()) {
        key.resize(needed);
        needed = ucol_getSortKey(collator, units, length, key.data(), needed);
    }
    // Cuts the key to the bytes ICU wrote, so unused buffer space does not take part in the
    // comparison.
    key.resize(std::max(needed, 0));
    return key;
}

// The sign says which key sorts first; the size is the level of the first difference.
qint32 orderOfKeys(const SortKey& key1, const SortKey& key2)
{
    const qsizetype common = std::min(key1.size(), key2.size());
    // A separator that matches in both keys raises the level. At tertiary strength "a" and "á"
    // share their primary bytes and the first separator and then differ in the secondary bytes, so
    // comparing "a" with "á" gives -2.
    qint32 level = 1;
    for (qsizetype i = 0; i < common; ++i) {
        if (key1[i] != key2[i])
            return key1[i] < key2[i] ? -level : level;
        if (key1[i] == kLevelSeparator)
            ++level;
    }
    if (key1.size() == key2.size())
        return 0;
    // One key is the beginning of the other here, and the shorter one sorts first.
    return key1.size() < key2.size() ? -level : level;
}

// Expects a collator that was just opened, and fills in the two preparation flags of object. ICU's
// setters do nothing once status holds a failure, so the caller needs to check it only once, after
// the last setting.
void setCollatorAttributes(UCollator* collator, quint32 options, CollatorObject& object, UErrorCode& status)
{
    using S = MacCollationServices;
    const bool caseInsensitive = options & S::kUCCollateCaseInsensitiveMask;
    const bool diacritInsensitive = options & S::kUCCollateDiacritInsensitiveMask;
    const bool widthInsensitive = options & S::kUCCollateWidthInsensitiveMask;

    // Widths differ only at the tertiary level, which also holds case, and only above the
    // secondary one, which holds accents: ignoring widths is a lower strength, keeping them
    // while ignoring case or accents needs the texts prepared instead.
    UColAttributeValue strength = UCOL_TERTIARY;
    UColAttributeValue caseLevel = UCOL_OFF;
    // Example: options 0x30006 ignore composition and width and read digits as numbers. Accents
    // and case still count, so the strength is secondary, and the case level is switched on to
    // bring back the case differences that this strength drops.
    if (widthInsensitive) {
        strength = diacritInsensitive ? UCOL_PRIMARY : UCOL_SECONDARY;
        caseLevel = caseInsensitive ? UCOL_OFF : UCOL_ON;
    } else {
        object.foldCase = caseInsensitive;
        object.stripMarks = diacritInsensitive;
    }
    ucol_setAttribute(collator, UCOL_STRENGTH, strength, &status);
    ucol_setAttribute(collator, UCOL_CASE_LEVEL, caseLevel, &status);
    ucol_setAttribute(collator, UCOL_NORMALIZATION_MODE,
        (options & S::kUCCollateComposeInsensitiveMask) ? UCOL_ON : UCOL_OFF, &status);
    // Shifted handling moves punctuation to a fourth level, which none of the strengths chosen
    // above reaches, so it is ignored.
    ucol_setAttribute(collator, UCOL_ALTERNATE_HANDLING,
        (options & S::kUCCollatePunctuationSignificantMask) ? UCOL_NON_IGNORABLE : UCOL_SHIFTED, &status);
    // The digits-as-number bit counts only together with the override bit; without the latter the
    // locale's own default applies.
    UColAttributeValue numeric = UCOL_DEFAULT;
    if (options & S::kUCCollateDigitsOverrideMask)
        numeric = (options & S::kUCCollateDigitsAsNumberMask) ? UCOL_ON : UCOL_OFF;
    ucol_setAttribute(collator, UCOL_NUMERIC_COLLATION, numeric, &status);
}

} // namespace

bool MacCollationServices::IsFunctionAvailable(const QString& function, const QString& library)
{
    if (library != QLatin1String(kLibrary) || !kCollationFunctions.contains(function))
        return false;
    CollationState& state = collationState();
    QMutexLocker lock(&state.mutex);
    return !state.missing.contains(function);
}

// Canonicalises the string and gives out its position in the locale list plus one, so that 0 stays
// free for the default locale. Two spellings with the same canonical form get the same reference.
// On an error localeRef is left as it was.
OSStatus MacCollationServices::LocaleRefFromLocaleString(const char* localeString, LocaleRef* localeRef)
{
    const QString name = QStringLiteral("LocaleRefFromLocaleString");
    CollationState& state = collationState();
    QMutexLocker lock(&state.mutex);
    const QString text = localeString == nullptr ? QString() : QString::fromUtf8(localeString);
    if (const auto injected = resolveCollationService(state, name))
        return recordCollationCall(state, name, { text }, *injected);
    if (localeString == nullptr || localeRef == nullptr)
        return recordCollationCall(state, name, { text }, paramErr);

    char canonical[ULOC_FULLNAME_CAPACITY] = {};
    UErrorCode status = U_ZERO_ERROR;
    // A result that exactly fills the buffer brings only a warning but has no closing zero, so it
    // is refused like a failure. An unknown language passes canonicalisation and is caught by its
    // missing three-letter code.
    uloc_canonicalize(localeString, canonical, sizeof canonical, &status);
    if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING || canonical[0] == '\0'
        || uloc_getISO3Language(canonical)[0] == '\0')
        return recordCollationCall(state, name, { text }, paramErr);

    const QString locale = QString::fromLatin1(canonical);
    qsizetype index = state.locales.indexOf(locale);
    if (index < 0) {
        state.locales.append(locale);
        index = state.locales.size() - 1;
    }
    *localeRef = static_cast<LocaleRef>(index + 1);
    return recordCollationCall(state, name, { text }, noErr);
}

// operationVariant is only recorded. A collator enters the table after ICU has accepted its
// attributes, so a failure leaves neither an entry nor an open handle, and collatorRef stays
// unwritten.
OSStatus MacCollationServices::UCCreateCollator(
    LocaleRef locale, quint32 operationVariant, quint32 options, CollatorRef* collatorRef)
{
    const QString name = QStringLiteral("UCCreateCollator");
    CollationState& state = collationState();
    QMutexLocker lock(&state.mutex);
    // Reference n is valid up to the size of the list. For one beyond it the list is not indexed,
    // and "?" takes the place of the name in the record.
    const bool knownLocale = locale == 0 || locale <= static_cast<LocaleRef>(state.locales.size());
    const QString localeName
        = locale == 0 ? QString() : (knownLocale ? state.locales[locale - 1] : QStringLiteral("?"));
    const QStringList arguments = { localeName, QString::number(operationVariant), hexOptions(options) };
    if (const auto injected = resolveCollationService(state, name))
        return recordCollationCall(state, name, arguments, *injected);
    if (!knownLocale || collatorRef == nullptr)
        return recordCollationCall(state, name, arguments, paramErr);

    const QByteArray icuLocale = locale == 0 ? defaultCollationLocale() : localeName.toLatin1();
    UErrorCode status = U_ZERO_ERROR;
    UCollator* collator = ucol_open(icuLocale.constData(), &status);
    CollatorObject object;
    if (U_SUCCESS(status))
        setCollatorAttributes(collator, options, object, status);
    if (U_FAILURE(status)) {
        if (collator != nullptr)
            ucol_close(collator);
        return recordCollationCall(state, name, arguments, memFullErr);
    }
    object.collator = collator;
    const CollatorRef ref = state.nextCollator++;
    state.collators.insert(ref, object);
    *collatorRef = ref;
    // Only a successful call records the new number, as a fourth argument.
    return recordCollationCall(state, name, arguments + QStringList { QString::number(ref) }, noErr);
}

// Keeps the lock from lookup to result, so another thread cannot close the collator midway. A null
// text is accepted with length 0. With an injected status or paramErr neither output is written.
OSStatus MacCollationServices::UCCompareText(CollatorRef collator, const char16_t* text1, qsizetype length1,
    const char16_t* text2, qsizetype length2, bool* equivalent, qint32* order)
{
    CollationState& state = collationState();
    QMutexLocker lock(&state.mutex);
    // Counted first, so calls that fail or throw are included.
    ++state.compareCount;
    if (const auto injected = resolveCollationService(state, QStringLiteral("UCCompareText")))
        return *injected;
    const auto found = state.collators.constFind(collator);
    if (found == state.collators.cend() || (text1 == nullptr && length1 > 0)
        || (text2 == nullptr && length2 > 0) || length1 < 0 || length2 < 0)
        return paramErr;

    const CollatorObject& object = found.value();
    const QStringView view1(text1, length1);
    const QStringView view2(text2, length2);
    SortKey key1;
    SortKey key2;
    if (object.foldCase || object.stripMarks) {
        // The prepared string is a temporary that lives until this statement ends, long enough for
        // the view passed to sortKeyOf; the key holds its own bytes.
        key1 = sortKeyOf(object.collator, preparedText(object, view1));
        key2 = sortKeyOf(object.collator, preparedText(object, view2));
    } else {
        key1 = sortKeyOf(object.collator, view1);
        key2 = sortKeyOf(object.collator, view2);
    }
    const qint32 result = orderOfKeys(key1, key2);
    if (order != nullptr)
        *order = result;
    if (equivalent != nullptr)
        *equivalent = result == 0;
    return noErr;
}

OSStatus MacCollationServices::UCDisposeCollator(CollatorRef* collatorRef)
{
    const QString name = QStringLiteral("UCDisposeCollator");
    CollationState& state = collationState();
    QMutexLocker lock(&state.mutex);
    const QStringList arguments
        = { collatorRef == nullptr ? QStringLiteral("null") : QString::number(*collatorRef) };
    if (const auto injected = resolveCollationService(state, name))
        return recordCollationCall(state, name, arguments, *injected);
    if (collatorRef == nullptr || !state.collators.contains(*collatorRef))
        return recordCollationCall(state, name, arguments, paramErr);
    // The entry leaves the table as its handle is closed, and the caller's variable becomes 0, so
    // a second disposal through it gives paramErr.
    ucol_close(state.collators.take(*collatorRef).collator);
    *collatorRef = 0;
    return recordCollationCall(state, name, arguments, noErr);
}

// Locales, collators and the next collator number are kept, so references obtained before a reset
// remain usable.
void MacCollationServices::ResetForTesting()
{
    CollationState& state = collationState();
    QMutexLocker lock(&state.mutex);
    state.calls.clear();
    state.missing.clear();
    state.unresolvable.clear();
    state.faults.clear();
    state.compareCount = 0;
}

// Returns a copy taken under the lock, so the caller can go through it while further calls are
// being recorded.
QList<MacCollationCall> MacCollationServices::Calls()
{
    CollationState& state = collationState();
    QMutexLocker lock(&state.mutex);
    return state.calls;
}

// Takes no lock itself: Calls locks the mutex, which is not recursive, and holding it here as well
// would deadlock.
QStringList MacCollationServices::CallNames()
{
    QStringList names;
    for (const MacCollationCall& call : Calls())
        names.append(call.name);
    return names;
}

void MacCollationServices::ClearCalls()
{
    CollationState& state = collationState();
    QMutexLocker lock(&state.mutex);
    state.calls.clear();
}

qint64 MacCollationServices::CompareCount()
{
    CollationState& state = collationState();
    QMutexLocker lock(&state.mutex);
    return state.compareCount;
}

int MacCollationServices::LiveCollators()
{
    CollationState& state = collationState();
    QMutexLocker lock(&state.mutex);
    return static_cast<int>(state.collators.size());
}

// Each function is changed under a lock of its own, so another thread may briefly see the service
// partly available.
void MacCollationServices::SetServiceAvailable(bool available)
{
    for (const QString& function : kCollationFunctions)
        SetFunctionAvailable(function, available);
}

void MacCollationServices::SetFunctionAvailable(const QString& function, bool available)
{
    CollationState& state = collationState();
    QMutexLocker lock(&state.mutex);
    if (available)
        state.missing.remove(function);
    else
        state.missing.insert(function);
}

void MacCollationServices::SetUnresolvable(const QString& function, bool unresolvable)
{
    CollationState& state = collationState();
    QMutexLocker lock(&state.mutex);
    if (unresolvable)
        state.unresolvable.insert(function);
    else
        state.unresolvable.remove(function);
}

// An occurrence below 1 is raised to 1, the next call. Failures add up instead of replacing one
// another.
void MacCollationServices::InjectFailure(const QString& function, OSStatus status, int occurrence)
{
    CollationState& state = collationState();
    QMutexLocker lock(&state.mutex);
    state.faults.append({ function, std::max(occurrence, 1), status });
}

/*
 * Compares texts through the Mac collation service, checking that each function is available
 * before calling it. The comparisons share one collator, made on demand from the locale string and
 * the option bits. A change of settings disposes of it and zeroes the handle, so the next
 * comparison builds another. A failure to make one comes back as a handle of 0, which the
 * comparisons turn into their neutral answers.
 */
#include "ui/UnicodeCollator.h"

#include "platform/MacCollationServices.h"

namespace {

bool collationFunctionAvailable(const char* function)
{
    return MacCollationServices::IsFunctionAvailable(
        QString::fromLatin1(function), QString::fromLatin1(MacCollationServices::kLibrary));
}

} // namespace

UnicodeCollator::UnicodeCollator()
{
    // These leave Options at 0x6; with Collator still 0, the disposal inside SetOption returns at
    // once.
    SetComposeInsensitive(true);
    SetWidthInsensitive(true);
}

UnicodeCollator::~UnicodeCollator()
{
    // A destructor cannot pass an error on; a disposal service that cannot be resolved leaves
    // the platform collator to the end of the run.
    try {
        DisposeCollator(Collator);
    } catch (...) { }
}

int32_t UnicodeCollator::Compare(const QString& text1, const QString& text2)
{
    if (!collationFunctionAvailable("UCCompareText"))
        return 0;
    const quintptr collator = EnsureCollator();
    if (collator == 0)
        return 0;
    qint32 order = 0;
    const OSStatus status
        = MacCollationServices::UCCompareText(collator, reinterpret_cast<const char16_t*>(text1.utf16()),
            text1.size(), reinterpret_cast<const char16_t*>(text2.utf16()), text2.size(), nullptr, &order);
    return status == MacCollationServices::noErr ? order : 0;
}

bool UnicodeCollator::AreEquivalent(const QString& text1, const QString& text2)
{
    if (!collationFunctionAvailable("UCCompareText"))
        return false;
    const quintptr collator = EnsureCollator();
    if (collator == 0)
        return false;
    bool equivalent = false;
    const OSStatus status = MacCollationServices::UCCompareText(collator,
        reinterpret_cast<const char16_t*>(text1.utf16()), text1.size(),
        reinterpret_cast<const char16_t*>(text2.utf16()), text2.size(), &equivalent, nullptr);
    return status == MacCollationServices::noErr && equivalent;
}

void UnicodeCollator::SetLocale(const QString& locale)
{
    LocaleString = locale;
    DisposeCollator(Collator);
    Collator = 0;
}

void UnicodeCollator::SetOption(int32_t bit, bool value)
{
    if (Option(bit) == value)
        return;
    // The bit is known to differ here, so the exclusive or sets or clears just that one: 0x6 with
    // 0x8 turned on gives 0xE.
    Options ^= bit;
    DisposeCollator(Collator);
    Collator = 0;
}

quintptr UnicodeCollator::EnsureCollator()
{
    // A failed creation leaves 0 here, so the next comparison tries again.
    if (Collator == 0)
        Collator = CreateCollator(GetLocaleRef(LocaleString), Options);
    return Collator;
}

quintptr UnicodeCollator::CreateCollator(quintptr locale, int32_t options)
{
    if (!collationFunctionAvailable("UCCreateCollator"))
        return 0;
    CollatorRef collator = 0;
    const OSStatus status
        = MacCollationServices::UCCreateCollator(locale, 0, static_cast<quint32>(options), &collator);
    return status == MacCollationServices::noErr ? collator : 0;
}

void UnicodeCollator::DisposeCollator(quintptr collator)
{
    if (collator == 0 || !collationFunctionAvailable("UCDisposeCollator"))
        return;
    // The service takes the handle's address, so it gets a local copy; the setters zero Collator
    // themselves.
    CollatorRef reference = collator;
    MacCollationServices::UCDisposeCollator(&reference);
}

quintptr UnicodeCollator::GetLocaleRef(const QString& locale)
{
    // An identifier the service rejects gives the same 0 as an empty one, so the collator is then
    // made for the default locale.
    if (locale.isEmpty() || !collationFunctionAvailable("LocaleRefFromLocaleString"))
        return 0;
    LocaleRef reference = 0;
    const QByteArray bytes = locale.toUtf8();
    const OSStatus status = MacCollationServices::LocaleRefFromLocaleString(bytes.constData(), &reference);
    return status == MacCollationServices::noErr ? reference : 0;
}

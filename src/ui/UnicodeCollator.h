#pragma once

#include <QString>
#include <cstdint>

// Compares two texts in the order a reader of a language expects, through the system's Unicode
// collation service, which it looks up by name at every call. Options decide whether case,
// accents, composed and decomposed forms, character widths and punctuation count and whether
// runs of digits compare as numbers. When the service is missing or fails it still answers,
// neutrally: every pair of texts is then equal in order and never equivalent.
//
// It owns the platform collator it makes at the first comparison and keeps it until an option
// or the locale changes. Not copyable.
class UnicodeCollator
{
public:
    // Composition and width insensitive; no platform collator is made yet.
    UnicodeCollator();
    ~UnicodeCollator();
    UnicodeCollator(const UnicodeCollator&) = delete;
    UnicodeCollator& operator=(const UnicodeCollator&) = delete;

    // Negative when text1 sorts before text2, 0 when they are equal in order, positive after;
    // the platform's order value as it gives it. 0 whenever the service is missing or fails.
    int32_t Compare(const QString& text1, const QString& text2);
    // Whether the two texts are equivalent under the current options; false whenever the
    // service is missing or fails.
    bool AreEquivalent(const QString& text1, const QString& text2);

    // The platform's locale identifier; empty for the default locale. Every assignment, even of
    // the same text, discards the platform collator.
    QString Locale() const { return LocaleString; }
    void SetLocale(const QString& locale);

    // The options, one bit each (the platform's values). Changing one to a different value
    // discards the platform collator; assigning the value it has keeps it.
    bool ComposeInsensitive() const { return Option(kComposeInsensitive); }
    void SetComposeInsensitive(bool value) { SetOption(kComposeInsensitive, value); }
    bool WidthInsensitive() const { return Option(kWidthInsensitive); }
    void SetWidthInsensitive(bool value) { SetOption(kWidthInsensitive, value); }
    bool CaseInsensitive() const { return Option(kCaseInsensitive); }
    void SetCaseInsensitive(bool value) { SetOption(kCaseInsensitive, value); }
    bool DiacritInsensitive() const { return Option(kDiacritInsensitive); }
    void SetDiacritInsensitive(bool value) { SetOption(kDiacritInsensitive, value); }
    bool PunctuationSignificant() const { return Option(kPunctuationSignificant); }
    void SetPunctuationSignificant(bool value) { SetOption(kPunctuationSignificant, value); }
    // The collator's own digit setting applies instead of the locale's treatment of digits.
    bool DigitsOverride() const { return Option(kDigitsOverride); }
    void SetDigitsOverride(bool value) { SetOption(kDigitsOverride, value); }
    // A run of decimal digits compares by its numeric value (with DigitsOverride).
    bool DigitsAsNumber() const { return Option(kDigitsAsNumber); }
    void SetDigitsAsNumber(bool value) { SetOption(kDigitsAsNumber, value); }

    static constexpr int32_t kComposeInsensitive = 0x2;
    static constexpr int32_t kWidthInsensitive = 0x4;
    static constexpr int32_t kCaseInsensitive = 0x8;
    static constexpr int32_t kDiacritInsensitive = 0x10;
    static constexpr int32_t kPunctuationSignificant = 0x8000;
    static constexpr int32_t kDigitsOverride = 0x10000;
    static constexpr int32_t kDigitsAsNumber = 0x20000;

private:
    bool Option(int32_t bit) const { return (Options & bit) != 0; }
    void SetOption(int32_t bit, bool value);
    // The platform collator for the current settings, made when there is none; 0 when it
    // cannot be made.
    quintptr EnsureCollator();

    quintptr CreateCollator(quintptr locale, int32_t options);
    void DisposeCollator(quintptr collator);
    quintptr GetLocaleRef(const QString& locale);

    quintptr Collator = 0;
    QString LocaleString;
    int32_t Options = 0;
};

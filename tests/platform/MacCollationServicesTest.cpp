/*
 * Drives the Carbon collation calls as a program would: look up a locale, create a collator from
 * option bits, compare UTF-16 texts with it and dispose of it. The calls return a status and write
 * their results through pointers, so the fixture's helpers check the status and hand back the
 * value. Availability switches, injected failures, the call log and the count of live collators
 * are static state of MacCollationServices. For that reason the fixture resets the services around
 * each test and disposes of the collators it has noted in its list.
 */
#include "platform/MacCollationServices.h"

#include "platform/FunctionNotFoundException.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using S = MacCollationServices;

class MacCollationServicesTest : public ::testing::Test
{
protected:
    void SetUp() override { S::ResetForTesting(); }
    void TearDown() override
    {
        // The loop works on a copy of each reference, because disposing sets the variable it is
        // given to 0.
        for (CollatorRef ref : made)
            S::UCDisposeCollator(&ref);
        S::ResetForTesting();
    }

    // Creates a collator that TearDown disposes of, so a test need not do it. Locale 0 stands for
    // the default collation.
    CollatorRef Make(quint32 options, LocaleRef locale = 0)
    {
        CollatorRef ref = 0;
        // EXPECT rather than ASSERT, since a fatal assertion returns without a value and cannot be
        // used in a function that returns one.
        EXPECT_EQ(S::UCCreateCollator(locale, 0, options, &ref), S::noErr);
        made.append(ref);
        return ref;
    }

    static qint32 Order(CollatorRef collator, const QString& a, const QString& b)
    {
        // No comparison here is expected to give 99, so a call that reports success without
        // writing the order shows up. Lengths are counted in UTF-16 units, and the result that is
        // not wanted is passed as a null pointer.
        qint32 order = 99;
        EXPECT_EQ(S::UCCompareText(collator, reinterpret_cast<const char16_t*>(a.utf16()), a.size(),
                      reinterpret_cast<const char16_t*>(b.utf16()), b.size(), nullptr, &order),
            S::noErr);
        return order;
    }

    static bool Equivalent(CollatorRef collator, const QString& a, const QString& b)
    {
        // The counterpart of Order: here the order is left out and only the equivalence is asked
        // for.
        bool equivalent = false;
        EXPECT_EQ(S::UCCompareText(collator, reinterpret_cast<const char16_t*>(a.utf16()), a.size(),
                      reinterpret_cast<const char16_t*>(b.utf16()), b.size(), &equivalent, nullptr),
            S::noErr);
        return equivalent;
    }

    QList<CollatorRef> made;
};

int sign(qint32 value)
{
    // Reduces an order value to its direction: -3 gives 0 - 1 = -1, 1 gives 1 - 0 = 1 and 0 stays
    // 0.
    return (value > 0) - (value < 0);
}

TEST_F(MacCollationServicesTest, AvailabilityNamesTheFourCarbonFunctions)
{
    const QString carbon = QString::fromLatin1(S::kLibrary);
    for (const char* function :
        { "LocaleRefFromLocaleString", "UCCreateCollator", "UCCompareText", "UCDisposeCollator" })
        EXPECT_TRUE(S::IsFunctionAvailable(QString::fromLatin1(function), carbon)) << function;
    // Both names have to match: a known function in another library is not available, nor is an
    // unknown one in Carbon.
    EXPECT_FALSE(S::IsFunctionAvailable(QStringLiteral("UCCompareText"), QStringLiteral("Cocoa")));
    EXPECT_FALSE(S::IsFunctionAvailable(QStringLiteral("UCCompareTextDefault"), carbon));

    S::SetFunctionAvailable(QStringLiteral("UCCompareText"), false);
    EXPECT_FALSE(S::IsFunctionAvailable(QStringLiteral("UCCompareText"), carbon));
    EXPECT_TRUE(S::IsFunctionAvailable(QStringLiteral("UCCreateCollator"), carbon));
    // The service switch covers functions that were not switched off one by one, such as
    // UCCreateCollator.
    S::SetServiceAvailable(false);
    EXPECT_FALSE(S::IsFunctionAvailable(QStringLiteral("UCCreateCollator"), carbon));
    // Turning the service on again also undoes the single switch above: UCCompareText was set
    // unavailable and is available afterwards.
    S::SetServiceAvailable(true);
    EXPECT_TRUE(S::IsFunctionAvailable(QStringLiteral("UCCompareText"), carbon));
}

TEST_F(MacCollationServicesTest, OptionsDecideWhatCounts)
{
    const quint32 compose = S::kUCCollateComposeInsensitiveMask;
    const quint32 width = S::kUCCollateWidthInsensitiveMask;
    const quint32 caseless = S::kUCCollateCaseInsensitiveMask;
    const quint32 diacritless = S::kUCCollateDiacritInsensitiveMask;
    const quint32 punctuation = S::kUCCollatePunctuationSignificantMask;
    // Number order needs both bits. With them "Item 9" comes before "Item 10", as 9 < 10, and
    // "file2" equals "file02"; with one bit or none the digits compare as characters, and "9"
    // comes after "1".
    const quint32 digits = S::kUCCollateDigitsOverrideMask | S::kUCCollateDigitsAsNumberMask;
    const QString fullWidthA = QString(QChar(0xFF21)); // FULLWIDTH LATIN CAPITAL LETTER A
    const QString aAcute = QString(QChar(0x00E1));
    const QString eAcuteComposed = QString(QChar(0x00E9));
    // The same letter as one unit and as two, an "e" followed by a combining acute accent; they
    // are equal only because composition is ignored.
    const QString eAcuteDecomposed = QStringLiteral("e") + QChar(0x0301);
    const struct
    {
        quint32 options;
        QString a;
        QString b;
        // Only the direction is listed; the size of the value, which tells the level of the
        // difference, has its own test below.
        int expected; // sign of the order value
    } cases[] = {
        // A new collator's options: case and accents count, widths and composition do not.
        { compose | width, QStringLiteral("a"), QStringLiteral("A"), -1 },
        { compose | width, QStringLiteral("a"), aAcute, -1 },
        { compose | width, fullWidthA, QStringLiteral("A"), 0 },
        { compose | width, eAcuteComposed, eAcuteDecomposed, 0 },
        { compose | width | caseless, QStringLiteral("a"), QStringLiteral("A"), 0 },
        { compose | width | caseless, QStringLiteral("a"), aAcute, -1 },
        { compose | width | diacritless, QStringLiteral("a"), aAcute, 0 },
        { compose | width | diacritless, QStringLiteral("a"), QStringLiteral("A"), -1 },
        { compose | width | caseless | diacritless, QStringLiteral("A"), aAcute, 0 },
        // Widths kept while case or accents are ignored.
        { compose, fullWidthA, QStringLiteral("A"), 1 },
        { compose | caseless, QStringLiteral("a"), QStringLiteral("A"), 0 },
        { compose | caseless, fullWidthA, QStringLiteral("A"), 1 },
        { compose | diacritless, aAcute, QStringLiteral("a"), 0 },
        { compose | diacritless, QStringLiteral("a"), QStringLiteral("A"), -1 },
        // Punctuation is passed over unless significant.
        { compose | width, QStringLiteral("co-op"), QStringLiteral("coop"), 0 },
        { compose | width | punctuation, QStringLiteral("co-op"), QStringLiteral("coop"), -1 },
        // Digits as numbers only when the collator's own digit setting overrides the locale's.
        { compose | width | digits, QStringLiteral("Item 9"), QStringLiteral("Item 10"), -1 },
        { compose | width, QStringLiteral("Item 9"), QStringLiteral("Item 10"), 1 },
        { compose | width | S::kUCCollateDigitsAsNumberMask, QStringLiteral("Item 9"),
            QStringLiteral("Item 10"), 1 },
        { compose | width | S::kUCCollateDigitsOverrideMask, QStringLiteral("Item 9"),
            QStringLiteral("Item 10"), 1 },
        { compose | width | digits, QStringLiteral("file2"), QStringLiteral("file02"), 0 },
        // Letters before case, numbers as a whole before what follows them.
        { compose | width, QStringLiteral("apple"), QStringLiteral("Banana"), -1 },
        { compose | width | digits, QStringLiteral("Room 100b"), QStringLiteral("Room 20a"), 1 },
    };
    // Each pair is compared both ways, so the order must be antisymmetric: a row with -1 has to
    // give 1 when swapped, and 0 stays 0. The separate equivalence result must be true exactly for
    // the rows with 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("0x%1: %2 / %3").arg(c.options, 0, 16).arg(c.a, c.b).toStdString());
        const CollatorRef collator = Make(c.options);
        EXPECT_EQ(sign(Order(collator, c.a, c.b)), c.expected);
        EXPECT_EQ(sign(Order(collator, c.b, c.a)), -c.expected);
        EXPECT_EQ(Equivalent(collator, c.a, c.b), c.expected == 0);
    }
}

// The size of the value is the level at which the texts first differ, 1 for the letter, 2 for the
// accent and 3 for the case, and its sign is the direction. So "a" against "A" gives -3: same
// letter, same accents, lower case first.
TEST_F(MacCollationServicesTest, OrderValueTellsTheLevelOfTheFirstDifference)
{
    const CollatorRef collator
        = Make(S::kUCCollateComposeInsensitiveMask | S::kUCCollateWidthInsensitiveMask);
    EXPECT_EQ(Order(collator, QStringLiteral("a"), QStringLiteral("b")), -1);
    EXPECT_EQ(Order(collator, QStringLiteral("b"), QStringLiteral("a")), 1);
    EXPECT_EQ(Order(collator, QStringLiteral("a"), QString(QChar(0x00E1))), -2);
    EXPECT_EQ(Order(collator, QStringLiteral("a"), QStringLiteral("A")), -3);
    EXPECT_EQ(Order(collator, QStringLiteral("abc"), QStringLiteral("abc")), 0);
    // An empty text comes before "a" and counts as a difference of letters, hence level 1.
    EXPECT_EQ(Order(collator, QString(), QStringLiteral("a")), -1);
    EXPECT_EQ(Order(collator, QString(), QString()), 0);
}

TEST_F(MacCollationServicesTest, LocalesTailorTheOrderAndUnknownOnesAreRefused)
{
    LocaleRef swedish = 0;
    ASSERT_EQ(S::LocaleRefFromLocaleString("sv_SE", &swedish), S::noErr);
    EXPECT_NE(swedish, 0u);
    LocaleRef again = 0;
    // Underscore and hyphen are two spellings of one locale and must give the same reference.
    ASSERT_EQ(S::LocaleRefFromLocaleString("sv-SE", &again), S::noErr);
    EXPECT_EQ(again, swedish);

    const quint32 options = S::kUCCollateComposeInsensitiveMask | S::kUCCollateWidthInsensitiveMask;
    const QString aUmlaut = QString(QChar(0x00E4));
    // Swedish sorts "ä" after "z"; the default collation keeps it with "a".
    EXPECT_GT(Order(Make(options, swedish), aUmlaut, QStringLiteral("z")), 0);
    EXPECT_LT(Order(Make(options), aUmlaut, QStringLiteral("z")), 0);

    // The starting value shows that a refused lookup leaves the caller's variable alone.
    LocaleRef refused = 12345;
    EXPECT_EQ(S::LocaleRefFromLocaleString("qqq_nonsense", &refused), S::paramErr);
    EXPECT_EQ(refused, 12345u);
    EXPECT_EQ(S::LocaleRefFromLocaleString("", &refused), S::paramErr);
    EXPECT_EQ(S::LocaleRefFromLocaleString(nullptr, &refused), S::paramErr);
    CollatorRef none = 0;
    // 4711 stands for a reference that no lookup has given out; creation has to refuse it rather
    // than fall back to the default collation.
    EXPECT_EQ(S::UCCreateCollator(4711, 0, options, &none), S::paramErr);
    EXPECT_EQ(none, 0u);
}

TEST_F(MacCollationServicesTest, CollatorsAreRecordedAndDisposedOfOnce)
{
    // Counts are compared with this starting value, so the test does not rely on there being no
    // live collators when it begins.
    const int before = S::LiveCollators();
    CollatorRef collator = 0;
    ASSERT_EQ(S::UCCreateCollator(0, 0, 0x30006, &collator), S::noErr);
    EXPECT_EQ(S::LiveCollators(), before + 1);
    // Fatal, because the lines after it index the first entry.
    ASSERT_EQ(S::Calls().size(), 1);
    EXPECT_EQ(S::Calls()[0].name, QStringLiteral("UCCreateCollator"));
    // Arguments are logged as text, the options in hexadecimal. Only the first three are compared,
    // up to the options.
    EXPECT_EQ(S::Calls()[0].arguments.mid(0, 3),
        (QStringList { QString(), QStringLiteral("0"), QStringLiteral("0x30006") }));

    const QString text = QStringLiteral("x");
    const auto* units = reinterpret_cast<const char16_t*>(text.utf16());
    qint32 order = 7;
    EXPECT_EQ(S::UCCompareText(collator, units, 1, units, 1, nullptr, &order), S::noErr);
    EXPECT_EQ(S::CompareCount(), 1);
    EXPECT_EQ(
        S::CallNames(), QStringList { QStringLiteral("UCCreateCollator") }); // comparisons are counted only

    // Disposing sets the caller's variable to 0, so a second variable is needed to keep the old
    // reference. With it the test shows that a collator already disposed of is refused, both for
    // another disposal and for a comparison.
    CollatorRef copy = collator;
    EXPECT_EQ(S::UCDisposeCollator(&collator), S::noErr);
    EXPECT_EQ(collator, 0u);
    EXPECT_EQ(S::LiveCollators(), before);
    EXPECT_EQ(S::UCDisposeCollator(&copy), S::paramErr);
    EXPECT_EQ(S::UCCompareText(copy, units, 1, units, 1, nullptr, &order), S::paramErr);
    EXPECT_EQ(S::UCDisposeCollator(nullptr), S::paramErr);
}

TEST_F(MacCollationServicesTest, InjectedFailuresAndUnresolvableFunctions)
{
    // The last argument picks the call that fails: the first creation succeeds and the second
    // returns the error.
    S::InjectFailure(QStringLiteral("UCCreateCollator"), S::memFullErr, 2);
    CollatorRef first = 0;
    EXPECT_EQ(S::UCCreateCollator(0, 0, 6, &first), S::noErr);
    // Noted by hand, as this collator was not created through Make, so that TearDown disposes of
    // it.
    made.append(first);
    CollatorRef second = 0;
    EXPECT_EQ(S::UCCreateCollator(0, 0, 6, &second), S::memFullErr);
    EXPECT_EQ(second, 0u);
    // A failed call is logged too, together with the error it returned.
    EXPECT_EQ(S::Calls().last().result, S::memFullErr);

    // Without a position the very next call fails.
    S::InjectFailure(QStringLiteral("UCCompareText"), -1);
    const QString text = QStringLiteral("x");
    const auto* units = reinterpret_cast<const char16_t*>(text.utf16());
    qint32 order = 7;
    EXPECT_EQ(S::UCCompareText(first, units, 1, units, 1, nullptr, &order), -1);
    // A failed comparison writes no order, so the starting 7 is still there.
    EXPECT_EQ(order, 7);

    // Unresolvable is a different failure from an error code: the call raises an exception naming
    // the function and the library instead of returning a status.
    S::SetUnresolvable(QStringLiteral("UCDisposeCollator"));
    try {
        S::UCDisposeCollator(&first);
        FAIL() << "an unresolvable function must raise";
    } catch (const FunctionNotFoundException& e) {
        EXPECT_EQ(e.FunctionName(), QStringLiteral("UCDisposeCollator"));
        EXPECT_EQ(e.LibraryName(), QStringLiteral("Carbon.framework"));
        EXPECT_EQ(e.Message(), QStringLiteral("UCDisposeCollator could not be found in Carbon.framework."));
    }
    // The disposal never took place, so the reference is kept and still has to be disposed of.
    EXPECT_NE(first, 0u);
    // Needed before the test ends: TearDown disposes of this collator through the same function,
    // which would otherwise raise again there.
    S::SetUnresolvable(QStringLiteral("UCDisposeCollator"), false);
}

} // namespace

/*
 * Checks a text collator against a platform collation service that records its calls and can be
 * made to fail. The collator holds its settings and asks the service for a platform collator at
 * the first comparison, keeps that one for later comparisons, and gives it up when an option
 * really changes or a locale is assigned. The tests read the recorded creations and disposals to
 * see when this happens, and the comparison results to see that the settings take effect. The
 * service's state is static and so shared by the tests, which is why it is reset around each of
 * them.
 */
#include "ui/UnicodeCollator.h"

#include "platform/FunctionNotFoundException.h"
#include "platform/MacCollationServices.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using Services = MacCollationServices;

class UnicodeCollatorTest : public ::testing::Test
{
protected:
    // Reset on both sides: a test may start only with an empty call record and every function
    // available, and must not leave a switched-off function behind. Collators local to a test body
    // are destroyed before TearDown runs, so their disposals are cleared too.
    void SetUp() override { Services::ResetForTesting(); }
    void TearDown() override { Services::ResetForTesting(); }

    static QStringList Calls() { return Services::CallNames(); }
    // The options of the collators made so far, as recorded.
    static QStringList CreatedOptions()
    {
        QStringList options;
        // A creation that fails is recorded as well, so an entry stands for an attempt, not for a
        // live collator.
        for (const MacCollationCall& call : Services::Calls())
            if (call.name == QLatin1String("UCCreateCollator"))
                options.append(call.arguments.value(2));
        return options;
    }
};

// These must match the service's own function names: they are compared with the record and also
// passed to it to switch a function off or make it fail.
const QString kCreate = QStringLiteral("UCCreateCollator");
const QString kDispose = QStringLiteral("UCDisposeCollator");
const QString kLocaleRef = QStringLiteral("LocaleRefFromLocaleString");

TEST_F(UnicodeCollatorTest, NewCollatorIgnoresCompositionAndWidthOnly)
{
    UnicodeCollator collator;
    EXPECT_TRUE(collator.ComposeInsensitive());
    EXPECT_TRUE(collator.WidthInsensitive());
    EXPECT_FALSE(collator.CaseInsensitive());
    EXPECT_FALSE(collator.DiacritInsensitive());
    EXPECT_FALSE(collator.PunctuationSignificant());
    EXPECT_FALSE(collator.DigitsOverride());
    EXPECT_FALSE(collator.DigitsAsNumber());
    EXPECT_EQ(collator.Locale(), QString());
    EXPECT_TRUE(Calls().isEmpty()); // nothing is made before the first comparison

    // By plain character codes "Banana" would come first, as "B" (0x42) is below "a" (0x61).
    EXPECT_LT(collator.Compare(QStringLiteral("apple"), QStringLiteral("Banana")), 0);
    EXPECT_EQ(CreatedOptions(), QStringList { QStringLiteral("0x6") });
    EXPECT_FALSE(collator.AreEquivalent(QStringLiteral("a"), QStringLiteral("A")));
    // A precomposed letter equals its base letter plus combining accent because composition is
    // ignored.
    EXPECT_TRUE(collator.AreEquivalent(QString(QChar(0x00E9)), QStringLiteral("e") + QChar(0x0301)));
    // Comparisons are not among the recorded names, so three of them leave just the one creation.
    EXPECT_EQ(Calls(), QStringList { kCreate }); // one platform collator serves every comparison
}

TEST_F(UnicodeCollatorTest, EachOptionIsOneBitAndOnlyARealChangeDiscardsTheCollator)
{
    // Each value is the default 0x6 plus the option's own bit: 0x6 + 0x8 = 0xE, 0x6 + 0x10 = 0x16,
    // 0x6 + 0x8000 = 0x8006.
    const struct
    {
        const char* name;
        void (UnicodeCollator::*set)(bool);
        bool (UnicodeCollator::*get)() const;
        const char* options; // the new collator's options once the option is switched on
    } cases[] = {
        { "CaseInsensitive", &UnicodeCollator::SetCaseInsensitive, &UnicodeCollator::CaseInsensitive, "0xE" },
        { "DiacritInsensitive", &UnicodeCollator::SetDiacritInsensitive, &UnicodeCollator::DiacritInsensitive,
            "0x16" },
        { "PunctuationSignificant", &UnicodeCollator::SetPunctuationSignificant,
            &UnicodeCollator::PunctuationSignificant, "0x8006" },
        { "DigitsOverride", &UnicodeCollator::SetDigitsOverride, &UnicodeCollator::DigitsOverride,
            "0x10006" },
        { "DigitsAsNumber", &UnicodeCollator::SetDigitsAsNumber, &UnicodeCollator::DigitsAsNumber,
            "0x20006" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous round's collator was disposed of as its scope ended, after that round's
        // checks; clearing here keeps that disposal out of this round's list.
        Services::ClearCalls();
        UnicodeCollator collator;
        collator.Compare(QStringLiteral("a"), QStringLiteral("b"));
        (collator.*c.set)(true);
        EXPECT_TRUE((collator.*c.get)());
        collator.Compare(QStringLiteral("a"), QStringLiteral("b"));
        (collator.*c.set)(true); // the same value again: the collator made since stays
        collator.Compare(QStringLiteral("a"), QStringLiteral("b"));
        // Three comparisons but two creations: the real change costs a disposal and a new
        // collator, the repeated value nothing.
        EXPECT_EQ(Calls(), (QStringList { kCreate, kDispose, kCreate }));
        EXPECT_EQ(CreatedOptions(), (QStringList { QStringLiteral("0x6"), QString::fromLatin1(c.options) }));
    }

    Services::ClearCalls();
    UnicodeCollator collator;
    collator.SetComposeInsensitive(false);
    collator.SetWidthInsensitive(false);
    collator.Compare(QStringLiteral("a"), QStringLiteral("b"));
    // Both setters run before the first comparison, so a single collator is made, without either
    // default bit.
    EXPECT_EQ(CreatedOptions(), QStringList { QStringLiteral("0x0") });
}

TEST_F(UnicodeCollatorTest, DigitOptionsSortNumbersByValue)
{
    UnicodeCollator plain;
    EXPECT_GT(plain.Compare(QStringLiteral("Group 9"), QStringLiteral("Group 10")), 0); // "1" before "9"

    UnicodeCollator natural;
    natural.SetDigitsAsNumber(true);
    natural.SetDigitsOverride(true);
    EXPECT_LT(natural.Compare(QStringLiteral("Group 9"), QStringLiteral("Group 10")), 0);
    // The first number decides, 2 before 10, although the seat numbers point the other way.
    EXPECT_LT(natural.Compare(QStringLiteral("Table 2 seat 10"), QStringLiteral("Table 10 seat 2")), 0);
    // Both digit bits join the default: 0x6 + 0x10000 + 0x20000 = 0x30006. The last entry is taken
    // because the plain collator's 0x6 is recorded first.
    EXPECT_EQ(CreatedOptions().last(), QStringLiteral("0x30006"));
}

TEST_F(UnicodeCollatorTest, PassesThePlatformOrderValueOnUnchanged)
{
    UnicodeCollator collator;
    // The stand-in's order value is the level of the first difference: accents are level 2.
    EXPECT_EQ(collator.Compare(QStringLiteral("a"), QString(QChar(0x00E1))), -2);
    // Different base letters differ at level 1, hence 1 here and -2 above; callers should rely on
    // the sign, not on ±1.
    EXPECT_EQ(collator.Compare(QStringLiteral("b"), QStringLiteral("a")), 1);
    EXPECT_EQ(collator.Compare(QStringLiteral("same"), QStringLiteral("same")), 0);
}

TEST_F(UnicodeCollatorTest, EveryLocaleAssignmentMakesTheNextComparisonBuildAnew)
{
    UnicodeCollator collator;
    const QString aUmlaut = QString(QChar(0x00E4));
    EXPECT_LT(collator.Compare(aUmlaut, QStringLiteral("z")), 0);
    collator.SetLocale(QStringLiteral("sv"));
    EXPECT_EQ(collator.Locale(), QStringLiteral("sv"));
    EXPECT_GT(collator.Compare(aUmlaut, QStringLiteral("z")), 0); // Swedish puts "ä" after "z"
    // Unlike an option, a locale assigned again with the same value still discards the collator,
    // which gives the second disposal in the list below.
    collator.SetLocale(QStringLiteral("sv"));
    EXPECT_GT(collator.Compare(aUmlaut, QStringLiteral("z")), 0);
    // The first creation has no locale lookup before it, since no locale was set; each later one
    // looks up "sv" first.
    EXPECT_EQ(
        Calls(), (QStringList { kCreate, kDispose, kLocaleRef, kCreate, kDispose, kLocaleRef, kCreate }));
    EXPECT_GT(Services::LiveCollators(), 0);

    // A locale the platform refuses compares by the default locale, silently.
    collator.SetLocale(QStringLiteral("zz_not_a_language"));
    EXPECT_LT(collator.Compare(aUmlaut, QStringLiteral("z")), 0);
    EXPECT_EQ(Services::Calls().last().arguments.value(0), QString()); // made for the default locale
}

TEST_F(UnicodeCollatorTest, MissingServiceGivesNeutralResults)
{
    Services::SetServiceAvailable(false);
    UnicodeCollator collator;
    EXPECT_EQ(collator.Compare(QStringLiteral("a"), QStringLiteral("b")), 0);
    EXPECT_EQ(collator.Compare(QStringLiteral("same"), QStringLiteral("same")), 0);
    // Compare gives 0 both for equal texts and when it cannot compare, so only AreEquivalent tells
    // the two apart: it is false without the service, even for identical texts.
    EXPECT_FALSE(collator.AreEquivalent(QStringLiteral("same"), QStringLiteral("same")));
    EXPECT_TRUE(Calls().isEmpty());

    // Without the comparison no collator is made at all.
    Services::SetServiceAvailable(true);
    Services::SetFunctionAvailable(QStringLiteral("UCCompareText"), false);
    EXPECT_EQ(collator.Compare(QStringLiteral("a"), QStringLiteral("b")), 0);
    EXPECT_TRUE(Calls().isEmpty());
    // Making the service available again also brings back the comparison function switched off
    // above, and the same collator object then works.
    Services::SetServiceAvailable(true);
    EXPECT_LT(collator.Compare(QStringLiteral("a"), QStringLiteral("b")), 0);
}

TEST_F(UnicodeCollatorTest, ACollatorThatCannotBeMadeIsTriedAgainAtTheNextComparison)
{
    UnicodeCollator collator;
    Services::SetFunctionAvailable(kCreate, false);
    EXPECT_EQ(collator.Compare(QStringLiteral("a"), QStringLiteral("b")), 0);
    EXPECT_FALSE(collator.AreEquivalent(QStringLiteral("a"), QStringLiteral("a")));
    Services::SetFunctionAvailable(kCreate, true);

    // An injected failure is used up by one call: the next comparison gets 0, the one after it
    // makes a collator and succeeds.
    Services::InjectFailure(kCreate, Services::memFullErr);
    EXPECT_EQ(collator.Compare(QStringLiteral("a"), QStringLiteral("b")), 0);
    EXPECT_LT(collator.Compare(QStringLiteral("a"), QStringLiteral("b")), 0);
    // One failed and one successful creation; the attempts while the function was unavailable
    // never reached the service.
    EXPECT_EQ(Calls(), (QStringList { kCreate, kCreate }));

    // A failing comparison gives 0 and keeps the collator.
    Services::InjectFailure(QStringLiteral("UCCompareText"), -50);
    EXPECT_EQ(collator.Compare(QStringLiteral("a"), QStringLiteral("b")), 0);
    Services::InjectFailure(QStringLiteral("UCCompareText"), -50);
    EXPECT_FALSE(collator.AreEquivalent(QStringLiteral("a"), QStringLiteral("a")));
    EXPECT_TRUE(collator.AreEquivalent(QStringLiteral("a"), QStringLiteral("a")));
    // Still the same two creations, so neither failed comparison caused a rebuild.
    EXPECT_EQ(Calls(), (QStringList { kCreate, kCreate }));
}

TEST_F(UnicodeCollatorTest, AFunctionReportedButNotResolvableRaisesToTheCaller)
{
    UnicodeCollator collator;
    // An unavailable function is passed over with a neutral result, but one reported as present
    // that cannot be resolved throws. The collator stays usable once the function resolves again.
    Services::SetUnresolvable(QStringLiteral("UCCompareText"));
    EXPECT_THROW(collator.Compare(QStringLiteral("a"), QStringLiteral("b")), FunctionNotFoundException);
    Services::SetUnresolvable(QStringLiteral("UCCompareText"), false);
    EXPECT_LT(collator.Compare(QStringLiteral("a"), QStringLiteral("b")), 0);
}

TEST_F(UnicodeCollatorTest, DestructionDisposesOfThePlatformCollator)
{
    // Counted as a difference, so the test does not depend on the number of live collators being
    // zero at the start.
    const int before = Services::LiveCollators();
    {
        UnicodeCollator collator;
        collator.SetCaseInsensitive(true);
        EXPECT_TRUE(collator.AreEquivalent(QStringLiteral("Ok"), QStringLiteral("oK")));
        EXPECT_EQ(Services::LiveCollators(), before + 1);
    }
    EXPECT_EQ(Services::LiveCollators(), before);
    // The option was set before anything was made, so the one disposal comes from the destructor.
    EXPECT_EQ(Calls(), (QStringList { kCreate, kDispose }));
}

} // namespace

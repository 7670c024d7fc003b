#include "questions/EditDistance.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <random>

namespace {

const QString kGrin = QStringLiteral("\U0001F600"); // one character, two UTF-16 units

} // namespace

TEST(EditDistance, Distances)
{
    const struct
    {
        QString first;
        QString second;
        int32_t distance;
    } cases[] = {
        { QString(), QStringLiteral("abc"), 3 },
        { QStringLiteral("abc"), QString(), 3 },
        { QString(), QString(), 0 },
        { QStringLiteral("saturday"), QStringLiteral("sunday"), 3 },
        { QStringLiteral("sunday"), QStringLiteral("saturday"), 3 },
        { QStringLiteral("a"), QStringLiteral("A"), 1 },
        { QStringLiteral("kitten"), QStringLiteral("sitting"), 3 },
        { QStringLiteral("PARIS"), QStringLiteral("PARIS"), 0 },
        { QStringLiteral("PARIS"), QStringLiteral("PARSI"), 2 },
        { QStringLiteral("abc"), QStringLiteral("xyz"), 3 },
        // Characters, not UTF-16 units.
        { kGrin, QString(), 1 },
        { kGrin, QStringLiteral("a"), 1 },
        { QStringLiteral("a") + kGrin + QStringLiteral("b"), QStringLiteral("ab"), 1 },
        { QStringLiteral("\U0001F600"), QStringLiteral("\U0001F601"), 1 },
        { QStringLiteral("stra\u00DFe"), QStringLiteral("strasse"), 2 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringFunctions::EditDistance(c.first, c.second), c.distance)
            << c.first.toStdString() << " / " << c.second.toStdString();
        for (int32_t limit = 0; limit <= c.distance + 2; ++limit) {
            EXPECT_EQ(StringFunctions::IsWithinEditDistance(c.first, c.second, limit), c.distance <= limit)
                << c.first.toStdString() << " / " << c.second.toStdString() << " limit " << limit;
        }
    }
}

TEST(EditDistance, NegativeLimitAcceptsNothing)
{
    EXPECT_FALSE(StringFunctions::IsWithinEditDistance(QString(), QString(), -1));
    EXPECT_FALSE(StringFunctions::IsWithinEditDistance(QStringLiteral("a"), QStringLiteral("a"), -5));
}

TEST(EditDistance, LimitedCheckAgreesWithTheFullDistance)
{
    // Texts over a small alphabet (with a character outside the BMP) so that near matches are
    // common; every limit from 0 to past the distance must agree with the full computation.
    std::mt19937 random(20240611);
    const QStringList alphabet = { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), kGrin };
    auto randomText = [&](int maxLength) {
        QString text;
        const int length = std::uniform_int_distribution<int>(0, maxLength)(random);
        for (int i = 0; i < length; ++i)
            text += alphabet.at(std::uniform_int_distribution<int>(0, int(alphabet.size()) - 1)(random));
        return text;
    };
    for (int round = 0; round < 600; ++round) {
        const QString first = randomText(14);
        QString second = round % 3 == 0 ? randomText(14) : first;
        // Mostly small edits of the first text, so the interesting limits are near the distance.
        const int edits = std::uniform_int_distribution<int>(0, 4)(random);
        for (int e = 0; e < edits && round % 3 != 0; ++e) {
            const qsizetype at = second.isEmpty()
                ? 0
                : std::uniform_int_distribution<qsizetype>(0, second.size() - 1)(random);
            if (at < second.size() && second.at(at).isLowSurrogate())
                continue;
            second.insert(at, alphabet.at(e % 3));
        }
        const int32_t distance = StringFunctions::EditDistance(first, second);
        ASSERT_EQ(distance, StringFunctions::EditDistance(second, first));
        for (int32_t limit = 0; limit <= distance + 3; ++limit) {
            ASSERT_EQ(StringFunctions::IsWithinEditDistance(first, second, limit), distance <= limit)
                << first.toStdString() << " / " << second.toStdString() << " limit " << limit;
        }
    }
}

TEST(EditDistance, LongTextsWithASmallLimit)
{
    QString base;
    for (int i = 0; i < 20000; ++i)
        base += QChar(u'a' + i % 26);
    QString changed = base;
    changed[100] = QLatin1Char('#');
    changed.remove(15000, 1);
    EXPECT_TRUE(StringFunctions::IsWithinEditDistance(base, changed, 2));
    EXPECT_FALSE(StringFunctions::IsWithinEditDistance(base, changed, 1));
    // Different from the first character on: stops early instead of filling the whole table.
    EXPECT_FALSE(StringFunctions::IsWithinEditDistance(base, QString(base.size(), QLatin1Char('#')), 3));
}

TEST(EditDistance, RowsOnTheStackAndOnTheHeapAgree)
{
    // The rows of texts up to 127 characters are kept on the stack, longer ones on the heap:
    // lengths around that border, with edits near both ends, must agree with the full distance.
    for (int length = 120; length <= 136; ++length) {
        QString first;
        for (int i = 0; i < length; ++i)
            first += QChar(u'a' + (i * 5) % 26);
        for (const QString& second : { first, first.left(length - 1), first + QStringLiteral("xy"),
                 QStringLiteral("#") + first.mid(2), QString(first).replace(length - 3, 1, kGrin) }) {
            const int32_t distance = StringFunctions::EditDistance(first, second);
            for (int32_t limit = 0; limit <= distance + 1; ++limit) {
                ASSERT_EQ(StringFunctions::IsWithinEditDistance(first, second, limit), distance <= limit)
                    << length << " limit " << limit;
                ASSERT_EQ(StringFunctions::IsWithinEditDistance(second, first, limit), distance <= limit)
                    << length << " limit " << limit;
            }
        }
    }
}

/*
 * Checks what two exception types carry. One builds its message from a class, a method and a
 * detail, or takes a ready one; the other is thrown, caught by its base type and cast back to
 * reach its code and function name.
 */
#include "platform/MacOSException.h"
#include "util/InvalidParameterException.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgramExceptions, InvalidParameterMessages)
{
    const struct
    {
        const char* className;
        const char* method;
        const char* detail;
        // The parts are joined as class, dot, method, colon and blank, detail, full stop. The
        // separators stay when the parts are empty: the last row gives ".: .".
        const char* expected;
    } cases[] = {
        { "FileManager", "Exchange", "f cannot be nil", "FileManager.Exchange: f cannot be nil." },
        { "FileManager", "Exchange", "f must exist", "FileManager.Exchange: f must exist." },
        { "FileManager", "Exchange", "g cannot be nil", "FileManager.Exchange: g cannot be nil." },
        { "FileManager", "Exchange", "g must exist", "FileManager.Exchange: g must exist." },
        { "", "", "", ".: ." },
    };
    for (const auto& c : cases) {
        const InvalidParameterException e(
            QString::fromUtf8(c.className), QString::fromUtf8(c.method), QString::fromUtf8(c.detail));
        EXPECT_EQ(e.Message(), QString::fromUtf8(c.expected));
        EXPECT_STREQ(e.what(), c.expected);
    }
    // The one-part form takes its message as it is.
    EXPECT_EQ(InvalidParameterException(QStringLiteral("no full stop added")).Message(),
        QStringLiteral("no full stop added"));
}

TEST(ProgramExceptions, MacOSExceptionKeepsCodeAndNameButNoMessage)
{
    const qint16 fileNotFound = -43;
    try {
        throw MacOSException(QStringLiteral("FSExchangeObjects"), fileNotFound);
    } catch (const RuntimeException& e) {
        // A handler that shows only messages shows nothing.
        EXPECT_TRUE(e.Message().isEmpty());
        // The base reference still refers to the thrown object; were the cast to fail, the ASSERT
        // would end the test before the null pointer is used.
        const auto* mac = dynamic_cast<const MacOSException*>(&e);
        ASSERT_NE(mac, nullptr);
        EXPECT_EQ(mac->ErrorCode(), -43);
        EXPECT_EQ(mac->FunctionName(), QStringLiteral("FSExchangeObjects"));
    }
}

} // namespace

/*
 * Checks how a packed version number becomes the three system version flags, first from fixed
 * numbers and then from what the system query answers. The flags are shared by the whole process
 * and keep their last setting, so both tests set them before reading them.
 */
#include "platform/SystemInformation.h"
#include "util/General.h"

#include <gtest/gtest.h>

namespace {

TEST(GeneralFlags, VersionFlagsFollowTheSystemVersion)
{
    const struct
    {
        int32_t version;
        bool macOSX, jaguar, panther;
    } cases[] = {
        { 0, false, false, false }, // a failed query
        { 0x0922, false, false, false },
        { 0x0FFF, false, false, false },
        { 0x1000, true, false, false },
        { 0x1028, true, true, false },
        { 0x1030, true, true, true },
        { 0x1049, true, true, true },
    };
    for (const auto& c : cases) {
        General::SetVersionFlags(c.version);
        EXPECT_EQ(General::IsMacOSX, c.macOSX) << std::hex << c.version;
        EXPECT_EQ(General::IsJaguar, c.jaguar) << std::hex << c.version;
        EXPECT_EQ(General::IsPanther, c.panther) << std::hex << c.version;
    }
}

TEST(GeneralFlags, OpeningRunsAsMacOSX)
{
    // With all three flags cleared first, the true values below must come from the system query.
    General::SetVersionFlags(0);
    General::SetVersionFlagsFromSystem();
    EXPECT_TRUE(General::IsMacOSX);
    EXPECT_TRUE(General::IsJaguar);
    EXPECT_TRUE(General::IsPanther);
    ASSERT_FALSE(SystemInformation::QueriesAsked().isEmpty());
    EXPECT_EQ(SystemInformation::QueriesAsked().last(), QByteArrayLiteral("sysv"));

    int32_t untouched = 7;
    EXPECT_FALSE(SystemInformation::Query(QByteArrayLiteral("xxxx"), untouched));
    EXPECT_EQ(untouched, 7);
}

} // namespace

// The release feed body comes from the network, so anything at all. The
// invariant: the size is a byte count only when the number is one a 64-bit
// integer holds (whole bytes, truncated); anything else reads as 0 like a key
// of the wrong type, and so never converts out of range.

#include "app/services/UpdateFeed.h"

#include <gtest/gtest.h>

namespace {

TEST(UpdateFeedTest, SizeIsReadOnlyWhenItFitsA64BitCount)
{
    const struct
    {
        const char *size;
        qint64 expected;
    } cases[] = {
        {"12345678", 12345678},
        {"12345678.9", 12345678},
        {"-5", -5},
        {"\"12\"", 0},
        {"1e300", 0},
        {"-1e300", 0},
        {"9223372036854775807", 0}, // the double nearest is 2^63, one past the range
        {"9223372036854774784", 9223372036854774784LL},
        {"-9223372036854775808", qint64(-9223372036854775807LL - 1)},
    };
    for (const auto &c : cases) {
        const QByteArray body = QByteArray(R"({"version":"2.0","url":"http://x/i","sha256":"ab","sizeBytes":)")
            + c.size + "}";
        const Vorn::UpdateRelease release = Vorn::parseUpdateFeed(body);
        EXPECT_EQ(release.sizeBytes, c.expected) << c.size;
        EXPECT_EQ(release.version, QStringLiteral("2.0")) << c.size;
    }
    const Vorn::UpdateRelease none = Vorn::parseUpdateFeed("[1, 2]");
    EXPECT_TRUE(none.version.isEmpty());
    EXPECT_EQ(none.sizeBytes, 0);
}

} // namespace

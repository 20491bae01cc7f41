#include "platform/base/Strings.h"

#include <gtest/gtest.h>

namespace {

int sign(int v) {
    return (v > 0) - (v < 0);
}

TEST(Strings, CompareNoCaseFoldsAsciiThenComparesBytes) {
    struct Case {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        {"abc", "ABC", 0},
        {"", "", 0},
        {"a", "", 1},
        {"", "a", -1},
        {"IMG_0001.JPG", "img_0001.jpg", 0},
        {"a", "B", -1}, // folded: 'a' < 'b' although 'B' < 'a' in bytes
        {"_", "a", -1}, // '_' (0x5F) sorts before letters once they are folded
        {"Z", "_", 1},  // 'z' (0x7A) > '_'
        {"abc", "abcd", -1},
        {"写真", "写真", 0},
        {"ÄBC", "äbc", -1}, // no fold outside ASCII: U+00C4 < U+00E4 in bytes
        {"a\xE3\x81\x82", "A\xE3\x81\x82", 0},
        {"z", "\xC3\xA4", -1}, // code-point order: 'z' < U+00E4
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sign(CompareNoCase(c.a, c.b)), c.expected) << c.a << " vs " << c.b;
        EXPECT_EQ(sign(CompareNoCase(c.b, c.a)), -c.expected) << c.b << " vs " << c.a;
        EXPECT_EQ(EqualsNoCase(c.a, c.b), c.expected == 0) << c.a << " vs " << c.b;
    }
}

TEST(Strings, CaseCopiesTouchOnlyAscii) {
    EXPECT_EQ(ToLowerAscii("DCIM/100ABCDE/ÄÖ写真.JPG"), "dcim/100abcde/ÄÖ写真.jpg");
    EXPECT_EQ(ToUpperAscii("misc/autprint.mrk"), "MISC/AUTPRINT.MRK");
    EXPECT_TRUE(StartsWithNoCase("DCIM/x", "dcim"));
    EXPECT_FALSE(StartsWithNoCase("DC", "dcim"));
    EXPECT_TRUE(EndsWithNoCase("TovaJpeg.DLL", ".dll"));
    EXPECT_FALSE(EndsWithNoCase("dll", ".dll"));
}

TEST(Strings, Utf8ValidationAndWalking) {
    struct Case {
        std::string text;
        bool valid;
        size_t chars;
    } cases[] = {
        {"", true, 0},
        {"abc", true, 3},
        {"写真", true, 2},
        {"\xF0\x9F\x93\xB7", true, 1},  // U+1F4F7
        {"\xC0\xAF", false, 2},         // overlong '/'
        {"\xED\xA0\x80", false, 3},     // surrogate
        {"\xF4\x90\x80\x80", false, 4}, // above U+10FFFF
        {"\xE5\x86", false, 2},         // cut short
        {"a\x80z", false, 3},           // stray continuation byte
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsValidUtf8(c.text), c.valid) << testing::PrintToString(c.text);
        EXPECT_EQ(Utf8Length(c.text), c.chars) << testing::PrintToString(c.text);
    }
}

TEST(Strings, Utf8EncodeDecodeRoundTripAndTruncation) {
    const char32_t points[] = {U'a', 0xE9, 0x5199, 0xFF5E, 0x1F4F7};
    std::string s;
    for (char32_t cp : points)
        Utf8Append(s, cp);
    size_t pos = 0;
    for (char32_t cp : points)
        EXPECT_EQ(Utf8Decode(s, pos), cp);
    EXPECT_EQ(pos, s.size());

    std::string bad;
    Utf8Append(bad, 0xD800);
    EXPECT_EQ(bad, "\xEF\xBF\xBD");

    const std::string jp = "a写真"; // 1 + 3 + 3 bytes
    EXPECT_EQ(Utf8TruncateBytes(jp, 7), jp);
    EXPECT_EQ(Utf8TruncateBytes(jp, 6), "a写");
    EXPECT_EQ(Utf8TruncateBytes(jp, 3), "a");
    EXPECT_EQ(Utf8TruncateBytes(jp, 0), "");
}

} // namespace

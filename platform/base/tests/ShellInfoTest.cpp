#include "platform/base/ShellInfo.h"
#include "platform/base/tests/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>

namespace fs = std::filesystem;

// GIO's MIME database keeps what it loads on first use for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libgio-2.0.so\n"; }

class ShellInfo : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(dir_.empty());
    }
    void TearDown() override {
        SetShellIconProvider(nullptr);
    }
    std::string Make(const std::string& name) {
        std::ofstream(dir_ + "/" + name) << "x";
        return dir_ + "/" + name;
    }
    TempFolder temp_;
    std::string dir_ = temp_.path();
};

TEST_F(ShellInfo, TypeAndIconFollowTheContentType) {
    struct Case {
        const char* name;
        const char* contentPrefix;
        const char* iconPrefix;
    } cases[] = {
        {"photo.png", "image/", "image"},    {"clip.mpg", "video/", "video"},
        {"song.mp3", "audio/", "audio"},     {"notes.txt", "text/", "text"},
        {"archive.zip", "application/", ""},
    };
    std::set<std::vector<uint32_t>> icons;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShellFileInfo info;
        ASSERT_TRUE(GetShellFileInfo(Make(c.name), info));
        EXPECT_EQ(info.displayName, c.name);
        EXPECT_EQ(info.contentType.rfind(c.contentPrefix, 0), 0u) << info.contentType;
        EXPECT_EQ(info.iconName.rfind(c.iconPrefix, 0), 0u) << info.iconName;
        EXPECT_FALSE(info.typeName.empty());
        EXPECT_EQ(info.icon.width, kShellIconSize);
        EXPECT_EQ(info.icon.height, kShellIconSize);
        EXPECT_EQ(info.icon.bitsPerPixel, 32);
        ASSERT_EQ(info.icon.argb.size(), size_t(kShellIconSize * kShellIconSize));
        icons.insert(info.icon.argb);
    }
    EXPECT_EQ(icons.size(), std::size(cases)) << "each kind has an icon of its own";

    ShellFileInfo folder;
    ASSERT_TRUE(GetShellFileInfo(dir_, folder));
    EXPECT_EQ(folder.contentType, "inode/directory");
    EXPECT_EQ(folder.iconName, "folder");
    EXPECT_EQ(folder.icon.argb.size(), size_t(kShellIconSize * kShellIconSize));

    ShellFileInfo missing;
    missing.displayName = "stale";
    EXPECT_FALSE(GetShellFileInfo(dir_ + "/nothing.txt", missing));
    EXPECT_TRUE(missing.displayName.empty());
    EXPECT_TRUE(missing.icon.argb.empty());
}

TEST_F(ShellInfo, AnInstalledProviderDrawsTheIconsItHas) {
    const std::string png = Make("a.png");
    const std::string txt = Make("a.txt");
    SetShellIconProvider([](const std::string& name, int size, ShellIconImage& out) {
        if (name.rfind("image", 0) != 0)
            return false;
        out.width = out.height = 48;
        out.argb.assign(48 * 48, 0xFF112233);
        return true;
    });
    ShellFileInfo info;
    ASSERT_TRUE(GetShellFileInfo(png, info));
    EXPECT_EQ(info.icon.width, 48);
    EXPECT_EQ(info.icon.bitsPerPixel, 32);
    EXPECT_EQ(info.icon.argb[0], 0xFF112233u);
    ASSERT_TRUE(GetShellFileInfo(txt, info));
    EXPECT_EQ(info.icon.width, kShellIconSize) << "the built-in set fills in";
    EXPECT_EQ(info.icon.argb, BuiltInShellIcon(info.iconName).argb);
}

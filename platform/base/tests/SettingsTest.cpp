#include "platform/base/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class Settings : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/mq-settings-XXXXXX";
        ASSERT_TRUE(mkdtemp(tmpl));
        dir = tmpl;
        path = dir + "/sub/app.ini";
    }
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }
    std::string dir;
    std::string path;
};

std::string ReadAll(const std::string& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace

TEST_F(Settings, ValuesRoundTripThroughTheFile) {
    struct Case {
        std::string section, key, value;
    } cases[] = {
        {"MainConfigInfo", "ViewType", "3"},
        {"MainConfigInfo", "WakuDelLine.left", "5"},
        {"MainConfigInfo", "BackupFolder", "/home/user/ドキュメント/Marlquin"},
        {"MainConfigInfo", "LanchApp1", ""},
        {"Odd [section]", "key = with [brackets]", "line one\nline two"},
        {"Edges", " spaced ", "  leading and trailing  "},
        {"Edges", "#not a comment", "50%"},
    };
    {
        SettingsStore store(path);
        for (const Case& c : cases)
            ASSERT_TRUE(store.WriteString(c.section, c.key, c.value)) << c.key;
    }
    SettingsStore again(path);
    for (const Case& c : cases)
        EXPECT_EQ(again.GetString(c.section, c.key, "missing"), c.value) << c.key;
    auto keys = again.Keys("Edges");
    EXPECT_EQ(keys, (std::vector<std::string>{" spaced ", "#not a comment"}));
}

TEST_F(Settings, IntegersAndDefaults) {
    SettingsStore store(path);
    EXPECT_EQ(store.GetInt("WindowInfo", "ShowMax", 0), 0);
    EXPECT_EQ(store.GetString("WindowInfo", "Nothing", "dflt"), "dflt");
    ASSERT_TRUE(store.WriteInt("WindowInfo", "WindowPos.Left", -120));
    ASSERT_TRUE(store.WriteString("WindowInfo", "Text", "abc"));
    ASSERT_TRUE(store.WriteString("WindowInfo", "Leading", "42px"));
    SettingsStore again(path);
    EXPECT_EQ(again.GetInt("WindowInfo", "WindowPos.Left", 0), -120);
    EXPECT_EQ(again.GetInt("WindowInfo", "Text", 7), 7);
    EXPECT_EQ(again.GetInt("WindowInfo", "Leading", 7), 42);
    EXPECT_TRUE(again.DeleteKey("WindowInfo", "Text"));
    EXPECT_FALSE(SettingsStore(path).Has("WindowInfo", "Text"));
    EXPECT_TRUE(again.DeleteSection("WindowInfo"));
    EXPECT_EQ(SettingsStore(path).GetInt("WindowInfo", "WindowPos.Left", 9), 9);
}

TEST_F(Settings, BinaryValues) {
    const uint8_t bytes[] = {0, 1, 0x7F, 0x80, 0xFF, '\n', '='};
    SettingsStore store(path);
    ASSERT_TRUE(store.WriteBinary("BarState", "Bar0", bytes, sizeof bytes));
    std::vector<uint8_t> out;
    ASSERT_TRUE(SettingsStore(path).GetBinary("BarState", "Bar0", out));
    EXPECT_EQ(out, std::vector<uint8_t>(bytes, bytes + sizeof bytes));
    store.WriteString("BarState", "Broken", "0G");
    EXPECT_FALSE(SettingsStore(path).GetBinary("BarState", "Broken", out));
    EXPECT_TRUE(out.empty());
}

TEST_F(Settings, AnUnreadableFileIsKeptAside) {
    mkdir((dir + "/sub").c_str(), 0700);
    {
        std::ofstream bad(path);
        bad << "this is [not a key file\n\x01\x02";
    }
    SettingsStore store(path);
    EXPECT_EQ(store.GetInt("A", "b", 5), 5);
    ASSERT_TRUE(store.WriteInt("A", "b", 6));
    EXPECT_NE(ReadAll(path + ".unreadable").find("not a key file"), std::string::npos);
    EXPECT_EQ(SettingsStore(path).GetInt("A", "b", 0), 6);
}

TEST_F(Settings, PathsStayInsideTheConfigurationFolder) {
    setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    struct Case {
        std::string key, app, expected;
    } cases[] = {
        {"Tovarex\\Marlquin Ver1.0J", "Marlquin", dir + "/Tovarex/Marlquin Ver1.0J/Marlquin.ini"},
        {"..\\..\\etc", "passwd", dir + "/etc/passwd.ini"},
        {"a/b\\\\c", "x/y", dir + "/a_b/c/x_y.ini"},
        {"", "..", dir + "/settings.ini"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SettingsStore::PathFor(c.key, c.app), c.expected) << c.key;
    unsetenv("XDG_CONFIG_HOME");
}

#include "platform/base/Settings.h"
#include "platform/base/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <functional>

namespace {

class Settings : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_FALSE(dir.empty()); }
    TempFolder temp;
    std::string dir = temp.path();
    std::string path = dir + "/sub/app.ini";
};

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

// What cannot be read is never written over: the thing at the path stays exactly as it was,
// the store works from memory, and nothing blocks or reads without end.
TEST_F(Settings, WhatCannotBeReadIsNeverWrittenOver) {
    mkdir((dir + "/sub").c_str(), 0700);
    struct Case {
        const char* name;
        std::function<void()> make;
        bool applies;
    };
    const Case cases[] = {
        {"a FIFO", [&] { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }, true},
        {"a link to a device", [&] { ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0); }, true},
        {"a folder", [&] { ASSERT_EQ(mkdir(path.c_str(), 0700), 0); }, true},
        {"a loop of links", [&] { ASSERT_EQ(symlink(path.c_str(), path.c_str()), 0); }, true},
        // Permissions do not stop the super-user.
        {"no read permission",
         [&] {
             temp.Write("sub/app.ini", "[A]\nb=1\n");
             ASSERT_EQ(chmod(path.c_str(), 0200), 0);
         },
         geteuid() != 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.applies)
            continue;
        std::filesystem::remove_all(path);
        c.make();
        struct stat before {};
        ASSERT_EQ(lstat(path.c_str(), &before), 0);
        {
            SettingsStore store(path);
            EXPECT_FALSE(store.WriteInt("A", "b", 7));
            EXPECT_EQ(store.GetInt("A", "b", 0), 7); // kept in memory
        }
        struct stat after {};
        ASSERT_EQ(lstat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_FALSE(std::filesystem::exists(path + ".unreadable"));
        chmod(path.c_str(), 0600);
    }
}

TEST_F(Settings, AFileLargerThanAnyProfileIsKeptAside) {
    temp.Write("sub/app.ini", "[A]\nb=1\n" + std::string(9 << 20, '#'));
    SettingsStore store(path);
    EXPECT_EQ(store.GetInt("A", "b", 0), 0);
    ASSERT_TRUE(store.WriteInt("A", "b", 2));
    EXPECT_EQ(std::filesystem::file_size(path + ".unreadable"), 8u + (9u << 20));
    EXPECT_EQ(SettingsStore(path).GetInt("A", "b", 0), 2);
}

// A profile kept as a link is read through it and written through it: the link stays a link
// and its target gets the new contents (also a link whose target does not exist yet).
TEST_F(Settings, ALinkIsWrittenThroughToItsTarget) {
    mkdir((dir + "/sub").c_str(), 0700);
    const std::string real = temp.Write("dotfiles/app.ini", "[A]\nb=1\n");
    for (const bool exists : {true, false}) {
        SCOPED_TRACE(exists ? "target exists" : "target missing");
        std::filesystem::remove(path);
        if (!exists)
            std::filesystem::remove(real);
        ASSERT_EQ(symlink("../dotfiles/app.ini", path.c_str()), 0);
        {
            SettingsStore store(path);
            EXPECT_EQ(store.GetInt("A", "b", 0), exists ? 1 : 0);
            ASSERT_TRUE(store.WriteInt("A", "c", 3));
        }
        EXPECT_TRUE(std::filesystem::is_symlink(path));
        EXPECT_NE(ReadAll(real).find("c=3"), std::string::npos);
        EXPECT_EQ(SettingsStore(path).GetInt("A", "c", 0), 3);
        std::vector<std::string> left;
        for (const auto& e : std::filesystem::directory_iterator(dir + "/dotfiles"))
            left.push_back(e.path().filename().string());
        EXPECT_EQ(left, std::vector<std::string>{"app.ini"}) << "no temporary file left behind";
    }
}

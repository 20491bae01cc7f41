#include "platform/base/Library.h"
#include "platform/base/Paths.h"

#include <gtest/gtest.h>

#ifndef MQ_TEST_PLUGIN_DIR
#error "the test tree passes the folder of its small libraries"
#endif

namespace {

class Library : public testing::Test {
  protected:
    void SetUp() override { SetLibrarySearchFolder(MQ_TEST_PLUGIN_DIR); }
    void TearDown() override { SetLibrarySearchFolder(""); }
};

TEST_F(Library, NamesMapToLibFilesIgnoringCaseAndDllSuffix) {
    // The folder holds libMqPlugin.so and libUlmeric32.so.
    struct Case {
        const char* name;
        bool loads;
    } cases[] = {
        {"MqPlugin", true},
        {"mqplugin", true},
        {"MQPLUGIN.DLL", true},
        {"MqPlugin.dll", true},
        {"libMqPlugin", false},
        {"MqPlugin.so", false},
        {"Missing", false},
        {"", false},
        {".dll", false},
        {"../tests/MqPlugin", false},
        {"/usr/lib/MqPlugin", false},
        {"*", false},
        {"MqPlu?in", false},
        {"Mq*", false},
    };
    for (const auto& c : cases) {
        HMODULE h = LoadLibrary(c.name);
        EXPECT_EQ(h != nullptr, c.loads) << c.name << ": " << GetLibraryError();
        if (h) {
            auto fn = reinterpret_cast<int (*)()>(GetProcAddress(h, "mq_plugin_answer"));
            ASSERT_NE(fn, nullptr);
            EXPECT_EQ(fn(), 42);
            EXPECT_TRUE(FreeLibrary(h));
        } else {
            EXPECT_FALSE(GetLibraryError().empty()) << c.name;
        }
    }
    EXPECT_EQ(LoadLibrary(nullptr), nullptr);
    EXPECT_EQ(FindLibraryFile("MqPlu?in"), "") << "names are not patterns";
    EXPECT_EQ(FindLibraryFile("mqplugin.dll"), std::string(MQ_TEST_PLUGIN_DIR) + "/libMqPlugin.so");
}

TEST_F(Library, OrdinalsMapToNamedExports) {
    HMODULE h = LoadLibrary("Ulmeric32.dll");
    ASSERT_NE(h, nullptr) << GetLibraryError();
    auto byOrdinal = reinterpret_cast<int (*)()>(GetProcAddress(h, MAKEINTRESOURCE(2)));
    ASSERT_NE(byOrdinal, nullptr) << GetLibraryError();
    EXPECT_EQ(byOrdinal(), 7);
    EXPECT_EQ(GetProcAddress(h, MAKEINTRESOURCE(3)), nullptr);
    EXPECT_EQ(GetProcAddress(h, "no_such_export"), nullptr);
    EXPECT_TRUE(FreeLibrary(h));

    // An ordinal belongs to its library: MqPlugin has no ordinal 2 until one is registered.
    HMODULE p = LoadLibrary("MqPlugin");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(GetProcAddress(p, MAKEINTRESOURCE(2)), nullptr);
    RegisterLibraryOrdinal("MqPlugin.dll", 5, "mq_plugin_answer");
    auto fn = reinterpret_cast<int (*)()>(GetProcAddress(p, MAKEINTRESOURCE(5)));
    ASSERT_NE(fn, nullptr);
    EXPECT_EQ(fn(), 42);
    EXPECT_TRUE(FreeLibrary(p));
}

TEST_F(Library, HandlesAreCountedAndCheckedOnFree) {
    HMODULE a = LoadLibrary("MqPlugin");
    HMODULE b = LoadLibrary("mqplugin.DLL");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_TRUE(FreeLibrary(a));
    EXPECT_NE(GetProcAddress(b, "mq_plugin_answer"), nullptr) << "still loaded once";
    EXPECT_TRUE(FreeLibrary(b));
    EXPECT_EQ(GetProcAddress(b, "mq_plugin_answer"), nullptr) << "freed handles are refused";
    EXPECT_FALSE(FreeLibrary(b));
    EXPECT_FALSE(FreeLibrary(nullptr));
    EXPECT_EQ(GetProcAddress(nullptr, "mq_plugin_answer"), nullptr);
}

TEST(LibraryDefault, SearchesTheExecutableFolder) {
    SetLibrarySearchFolder("");
    EXPECT_EQ(GetLibrarySearchFolder(), GetExecutableFolder());
    EXPECT_EQ(LoadLibrary("MqPlugin"), nullptr) << "the test libraries are not beside the test program";
}

} // namespace

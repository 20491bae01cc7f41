#include "platform/ui/classlib/ResourceLibraries.h"
#include "platform/base/tests/TempFolder.h"
#include "platform/resources/Resources.h"
#include "platform/ui/system/MessageBox.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace {

// A program whose bundle is missing or damaged tells the user exactly which library is
// missing and gets no module, so that it ends.
TEST(ResourceLibraries, MissingOrDamagedBundleIsReportedByName) {
    TempFolder temp;
    const std::string dir = temp.path();
    std::ofstream(dir + "/Ostrafen.mqres") << "not a bundle";
    SetResourceLibraryFolder(dir);
    struct Case {
        const char* library;
        UINT type;
        const char* text;
    } cases[] = {
        {"Fenwright.dll", MB_OK, "Not Found Fenwright.dll"},
        {"Mossgrave.dll", MB_OK, "Not Found Mossgrave.dll"},
        // Present but damaged: refused like a missing one.
        {"Ostrafen.dll", MB_ICONHAND, "Not Found Ostrafen.dll"},
    };
    for (const Case& c : cases) {
        RecordingMessageBoxSink sink;
        EXPECT_EQ(BindResourceLibrary(c.library, c.type), nullptr) << c.library;
        auto shown = sink.Shown();
        ASSERT_EQ(shown.size(), 1u) << c.library;
        EXPECT_EQ(shown[0].text, c.text);
        EXPECT_EQ(shown[0].type, c.type);
    }
    // A bundle that is there binds without a message.
    {
        RecordingMessageBoxSink sink;
        SetResourceLibraryFolder("");
        HINSTANCE m = BindResourceLibrary("Fenwright.dll", MB_OK);
        EXPECT_NE(m, nullptr) << LastResourceLibraryError();
        EXPECT_EQ(sink.Count(), 0u);
        FreeResourceLibrary(m);
    }

}

} // namespace

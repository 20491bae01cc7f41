#include "platform/resources/startup/ResourceLibraries.h"
#include "platform/resources/Resources.h"
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace {

// A program whose bundle is missing or damaged tells the user exactly which library is
// missing and gets no module, so that it ends.
TEST(ResourceLibraries, MissingOrDamagedBundleIsReportedByName) {
    char pattern[] = "/tmp/mq-libs-XXXXXX";
    std::string dir = ::mkdtemp(pattern);
    std::ofstream(dir + "/Ostrafen.mqres") << "not a bundle";
    SetResourceLibraryFolder(dir);
    struct Case {
        const char* library;
        const char* text;
    } cases[] = {
        {"Fenwright.dll", "Not Found Fenwright.dll"},
        {"Mossgrave.dll", "Not Found Mossgrave.dll"},
        {"Ostrafen.dll", "Not Found Ostrafen.dll"},
    };
    for (const Case& c : cases) {
        RecordingMessageBoxSink sink;
        EXPECT_EQ(BindResourceLibrary(c.library), nullptr) << c.library;
        auto shown = sink.Shown();
        ASSERT_EQ(shown.size(), 1u) << c.library;
        EXPECT_EQ(shown[0].text, c.text);
        EXPECT_EQ(shown[0].type & MB_TYPEMASK, MB_OK);
    }
    SetResourceLibraryFolder("");
    std::system(("rm -rf '" + dir + "'").c_str());
}

} // namespace

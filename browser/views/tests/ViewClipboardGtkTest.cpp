// The view's cut and copy on the real desktop clipboard under Xvfb, read and written by
// xclip as another program: our files go out as URIs and as gnome's copied files with the
// right verb, and another program's cut arrives as a move.
#include "browser/views/ViewFileCommands.h"

#include "platform/ui/backend/gtk/tests/GtkFixture.h"
#include "platform/ui/system/Clipboard.h"

#include <csignal>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

using namespace test;

namespace {

class ViewClipboardGtk : public GtkBackend {
  protected:
    void SetUp() override {
        GtkBackend::SetUp();
        char tmpl[] = "/tmp/mqviewclip.XXXXXX";
        ASSERT_TRUE(mkdtemp(tmpl));
        scratch = tmpl;
    }
    void TearDown() override {
        GtkBackend::TearDown();
        (void)!system(("rm -rf '" + scratch + "'").c_str());
    }
    std::string XclipOut(const char* target) {
        const std::string out = scratch + "/xclip.out";
        if (RunProgram(
                {"xclip", "-o", "-selection", "clipboard", "-t", target}, [&] { Pump(10); }, out) != 0)
            return "(xclip failed)";
        std::ifstream in(out, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string scratch;
};

TEST_F(ViewClipboardGtk, CopyAndCutReachOtherProgramsWithTheirVerb) {
    const struct {
        bool cut;
        const char* verb;
    } cases[] = {{false, "copy"}, {true, "cut"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(
            CViewFileCommands::PutOnClipboard({"/pictures/a b.jpg", "/pictures/c.bmp"}, c.cut, false));
        Pump(20);
        EXPECT_EQ(XclipOut("text/uri-list"), "file:///pictures/a%20b.jpg\r\nfile:///pictures/c.bmp\r\n");
        EXPECT_EQ(XclipOut("x-special/gnome-copied-files"),
                  std::string(c.verb) + "\nfile:///pictures/a%20b.jpg\nfile:///pictures/c.bmp");
    }
}

TEST_F(ViewClipboardGtk, AnotherProgramsCutPastesAsAMove) {
    const struct {
        const char* text;
        bool cut;
    } cases[] = {{"cut\nfile:///pictures/x.jpg", true}, {"copy\nfile:///pictures/x.jpg", false}};
    for (const auto& c : cases) {
        const std::string input = scratch + "/offer.txt";
        std::ofstream(input, std::ios::binary) << c.text;
        const pid_t xclip = Spawn({"xclip", "-quiet", "-loops", "20", "-selection", "clipboard", "-t",
                                   "x-special/gnome-copied-files", "-i", input});
        ASSERT_GT(xclip, 0);
        ClipboardFileList list;
        PumpUntil([&] { return CViewFileCommands::ReadClipboard(list) && !list.files.empty(); });
        EXPECT_EQ(list.files, std::vector<std::string>{"/pictures/x.jpg"}) << c.text;
        EXPECT_EQ(list.cut, c.cut) << c.text;
        kill(xclip, SIGTERM);
        int status = 0;
        waitpid(xclip, &status, 0);
    }
}

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new test::XvfbSession);
    return RUN_ALL_TESTS();
}

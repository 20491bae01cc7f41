// A still is captured from the DV camcorder: the simulated camcorder (dvcam-sim) on a
// pseudo-terminal stands where the camcorder's serial link would be and the browser finds it
// on COM1 as it finds a real one. View > DV bar shows the bar; its capture button takes the
// card picture the camcorder shows into the folder the view shows: a new file on the disk,
// the camcorder's bytes, that the loader chain decodes, and a new cell with its picture.
#include "tests/journeys/BrowserSteps.h"
#include "tests/journeys/Journey.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

using namespace journey;
namespace fs = std::filesystem;

namespace {

// The DV bar's buttons: 1113 the first of the card group (shown once the bar knows the
// camcorder is in card playback), 1118 the capture.
constexpr int kCardGroupFirst = 1113, kCapture = 1118;

// COM1 of the programs started while it lives is the camcorder's device.
struct SerialPortEnvironment {
    explicit SerialPortEnvironment(const std::string& device) { setenv("MQ_SERIAL_COM1", device.c_str(), 1); }
    ~SerialPortEnvironment() { unsetenv("MQ_SERIAL_COM1"); }
};

bool Empty(const Screenshot& shot, const steps::Cells& grid, int index) {
    const Box c = grid.Cell(index);
    return shot.Count(c, steps::Cells::kBackground, 2) * 10 > (c.Width() / 2) * (c.Height() / 2) * 9;
}

} // namespace

TEST(Journey, AStillFromTheCamcorderLandsInTheShownFolderAndInTheView) {
    Session s;
    // No card: the view opens the desktop folder, empty, and the still is its only file.
    const std::string desktop = s.Home() + "/Desktop";
    fs::create_directories(desktop);
    const std::string fixtures = s.Home() + "/fixtures";
    fs::create_directories(fixtures);
    ASSERT_EQ(journey::Run({Session::BinDir() + "/dvfixtures", fixtures}), 0);
    const std::string still = fixtures + "/bars-525.dvf";
    ASSERT_FALSE(FileSum(still).empty());

    // The camcorder in card playback with one picture, linked where COM1 is looked for.
    const std::string scenario = s.Home() + "/camcorder.scn";
    std::ofstream(scenario) << "mode card\n"
                            << "card picture date 020316 time 093000 file " << still << "\n"
                            << "card current 1\ncard status 2\n";
    const std::string link = s.Home() + "/dvcam";
    ASSERT_GT(s.Start("dvcam-sim", {"--scenario", scenario, "--link", link}), 0);
    struct stat st {};
    ASSERT_TRUE(s.WaitUntil([&] { return lstat(link.c_str(), &st) == 0; }, 10000)) << "the camcorder is there";
    const SerialPortEnvironment com1(link);

    const pid_t browser = s.StartBrowser();
    ASSERT_GT(browser, 0);
    // Without a card the folder pane says so once, a moment after the start: answered OK.
    ASSERT_TRUE(steps::WaitForStart(s, browser, true)) << "the browser started and found the camcorder";

    // View > DV bar: the View menu's second item.
    ASSERT_TRUE(steps::ChooseMenuItem(s, 2, 1, 0)) << "the View menu opened";
    // The bar has found the camcorder and knows its mode: the card group shows.
    const auto cardGroup =
        s.WaitWindow([&](const Win& w) { return w.pid == browser && w.id == kCardGroupFirst; }, 15000);
    ASSERT_TRUE(cardGroup) << "the DV bar shows the camcorder's card playback";
    const auto capture = s.FindWindow([&](const Win& w) { return w.pid == browser && w.id == kCapture; });
    ASSERT_TRUE(capture);
    // The bar took its place at the left: the list is where the map says now.
    s.WaitSettled();
    const auto list = s.FindWindow([](const Win& w) { return w.cls == "SysListView32" && w.id == 1001; });
    ASSERT_TRUE(list);
    const steps::Cells grid{list->rect, 128};
    Screenshot shot = s.Shot();
    EXPECT_TRUE(Empty(shot, grid, 0)) << "the desktop folder shows nothing yet";
    s.SaveArtifact(shot, "journey07-dv-bar");

    s.Click(*capture);
    const std::string captured = desktop + "/DV0001.dvf";
    EXPECT_TRUE(s.WaitUntil([&] { return FileSum(captured) == FileSum(still); }, 30000))
        << "the still is in the folder the view shows, as the camcorder sent it";
    EXPECT_TRUE(s.WaitUntil([&] { return grid.ShowsPicture(shot = s.Shot(), 0, 6); }, 15000))
        << "the view shows the still in a new cell";
    s.WaitSettled();
    shot = s.Shot();

    // The loader chain decodes it as a DV still (result 0, kind 2).
    std::string probe;
    EXPECT_EQ(journey::Run({Session::BinDir() + "/thumbprobe", captured}, &probe), 0);
    std::istringstream fields(probe);
    int result = -1, kind = -1, width = 0, height = 0;
    fields >> result >> kind >> width >> height;
    EXPECT_EQ(result, 0) << probe;
    EXPECT_EQ(kind, 2) << probe;
    EXPECT_GT(width * height, 0) << probe;
    // Nothing else came into the folder: no temporary file left beside it.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(desktop))
        names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"DV0001.dvf"});
    s.SaveArtifact(shot, "journey07-dv-still");
    EXPECT_EQ(s.WaitExit(browser, 0), -1) << "the browser still runs";
}

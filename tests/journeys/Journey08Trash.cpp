// Two pictures, selected with a rubber band, are deleted to the trash with the Delete key,
// the question answered Yes with a click; the browser has no command that takes files back out of the trash, so they are
// restored as the desktop's trash does it (the freedesktop layout: Trash/info/<name>.trashinfo
// says where Trash/files/<name> came from). The files are back byte for byte, the trash is
// empty again, and the view shows them once it is refreshed (F5).
#include "tests/journeys/BrowserSteps.h"
#include "tests/journeys/Journey.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

using namespace journey;
namespace fs = std::filesystem;

namespace {

// A fingerprint of what a cell's picture shows: its pixels, sampled.
std::vector<uint32_t> CellPixels(const Screenshot& shot, const steps::Cells& grid, int index) {
    std::vector<uint32_t> pixels;
    const int x = grid.PictureX(index), y = grid.PictureY(index), h = grid.side / 2 - 8;
    for (int py = y - h; py <= y + h; py += 3)
        for (int px = x - h; px <= x + h; px += 3)
            pixels.push_back(shot.At(px, py));
    return pixels;
}

// Whether two cells show the same picture: nearly every sample equal (the thumbnail is made
// again from the same file; only the focus frame may cross the edge).
bool SamePicture(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    if (a.size() != b.size() || a.empty())
        return false;
    size_t same = 0;
    for (size_t i = 0; i < a.size(); ++i)
        same += a[i] == b[i];
    return same * 100 >= a.size() * 97;
}

// The value of `key` in a .trashinfo file's [Trash Info] group ("" when missing).
std::string TrashInfoValue(const std::string& text, const std::string& key) {
    std::istringstream in(text);
    bool group = false;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] == '[')
            group = line == "[Trash Info]";
        else if (group && line.rfind(key + "=", 0) == 0)
            return line.substr(key.size() + 1);
    }
    return "";
}

// A Path value is an absolute path with the bytes outside the URI's unreserved set escaped.
std::string Unescape(const std::string& value) {
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '%' && i + 2 < value.size() && std::isxdigit(static_cast<unsigned char>(value[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(value[i + 2]))) {
            out += char(std::stoi(value.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += value[i];
        }
    }
    return out;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST(Journey, PicturesDeletedToTheTrashComeBackWhole) {
    Session s;
    const std::string card = s.MakeCard();
    ASSERT_FALSE(card.empty());
    const auto before = TreeSums(card);
    const pid_t browser = s.StartBrowser();
    ASSERT_GT(browser, 0);
    ASSERT_TRUE(steps::WaitForStart(s, browser));
    ASSERT_TRUE(steps::WaitForCardInTree(s)) << "the folder pane found the card";
    const auto list = s.WaitWindow([](const Win& w) { return w.cls == "SysListView32" && w.id == 1001; });
    ASSERT_TRUE(list);
    const steps::Cells grid{list->rect, 128};
    Screenshot shot;
    ASSERT_TRUE(s.WaitUntil([&] { return grid.Pictures(shot = s.Shot(), 6) == 6; }, 20000))
        << "the card's pictures are shown";
    s.WaitSettled();
    shot = s.Shot();
    const auto first = CellPixels(shot, grid, 0), third = CellPixels(shot, grid, 2);
    ASSERT_FALSE(SamePicture(first, third));

    // The first two pictures: a band from the list's margin (no cell there) over the middles
    // of both; the Delete key asks first.
    auto selected = [&](const Screenshot& at, int index) {
        // A selected cell is framed in blue, just outside the cell.
        const Box c = grid.Cell(index);
        return at.Count(Box{c.left, c.top - 3, c.right, c.top}, 0x0000FF, 1) > c.Width() / 2;
    };
    s.Drag(list->rect.left + 6, list->rect.top + 6, grid.PictureX(1) + 20, grid.PictureY(1) + 20);
    EXPECT_TRUE(s.WaitUntil([&] {
        shot = s.Shot();
        return selected(shot, 0) && selected(shot, 1) && !selected(shot, 2);
    })) << "the band selected the two cells it went over";
    s.Key("Delete");
    const auto question = s.WaitWindow([&](const Win& w) {
        return w.pid == browser && w.cls == "Static" && w.text.find("ごみ箱に移しますか") != std::string::npos;
    }, 10000);
    ASSERT_TRUE(question) << "the delete asks before it moves the files to the trash";
    const auto yes = s.FindWindow([&](const Win& w) {
        return w.parent == question->parent && w.cls == "Button" && w.text.rfind("はい", 0) == 0;
    });
    ASSERT_TRUE(yes);
    s.SaveArtifact(s.Shot(), "journey08-delete-question");
    s.Click(*yes);

    // Two files went, from the card's first picture folder, and nothing else changed.
    std::map<std::string, std::string> gone;
    const bool deleted = s.WaitUntil([&] {
        gone.clear();
        const auto now = TreeSums(card);
        for (const auto& [name, sum] : before)
            if (!now.count(name))
                gone[name] = sum;
        return gone.size() == 2 && now.size() == before.size() - 2;
    });
    if (!deleted)
        s.SaveArtifact(s.Shot(), "journey08-not-deleted");
    ASSERT_TRUE(deleted) << "two pictures were deleted; gone: " << [&] {
        std::string names;
        for (const auto& [name, sum] : gone)
            names += name + " ";
        return names + "(" + std::to_string(TreeSums(card).size()) + " files of " +
               std::to_string(before.size()) + ")";
    }();
    for (const auto& [name, sum] : gone)
        EXPECT_EQ(name.rfind("DCIM/100MARLQ/", 0), 0u) << name;
    // The view lets them go: the third picture now shows in the first cell.
    EXPECT_TRUE(s.WaitUntil([&] { return SamePicture(CellPixels(shot = s.Shot(), grid, 0), third); }))
        << "the view no longer shows the deleted pictures";
    s.SaveArtifact(shot, "journey08-deleted");

    // The trash holds them, each with its record of where it came from and when.
    const char* data = std::getenv("XDG_DATA_HOME");
    ASSERT_TRUE(data) << "the session gives the programs a data folder of their own";
    const std::string trash = std::string(data) + "/Trash";
    std::map<std::string, std::string> restored; // original path -> trashed file
    for (const auto& e : fs::directory_iterator(trash + "/info")) {
        const std::string info = ReadText(e.path().string());
        const std::string path = Unescape(TrashInfoValue(info, "Path"));
        EXPECT_TRUE(std::regex_match(TrashInfoValue(info, "DeletionDate"),
                                     std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d)")))
            << info;
        const std::string stem = e.path().stem().string(); // <name>.trashinfo
        restored[path] = trash + "/files/" + stem;
    }
    ASSERT_EQ(restored.size(), 2u) << "one record for each file in the trash";
    for (const auto& [name, sum] : gone) {
        const std::string original = card + "/" + name;
        ASSERT_TRUE(restored.count(original)) << original << " has no record in the trash";
        EXPECT_EQ(FileSum(restored[original]), sum) << "the trash holds " << name << " whole";
    }

    // Restored as the desktop's trash restores: each file back to its path, its record gone.
    for (const auto& [original, trashed] : restored) {
        ASSERT_FALSE(fs::exists(original));
        fs::rename(trashed, original);
        fs::remove(trash + "/info/" + fs::path(trashed).filename().string() + ".trashinfo");
    }
    EXPECT_EQ(TreeSums(card), before) << "the card is as it was, byte for byte";
    EXPECT_TRUE(fs::is_empty(trash + "/files") && fs::is_empty(trash + "/info")) << "the trash is empty";

    // The view shows them again once refreshed.
    s.Key("F5");
    EXPECT_TRUE(s.WaitUntil([&] {
        shot = s.Shot();
        return SamePicture(CellPixels(shot, grid, 0), first) && SamePicture(CellPixels(shot, grid, 2), third);
    })) << "the first cells show the restored pictures again";
    s.WaitSettled();
    s.SaveArtifact(s.Shot(), "journey08-trash");
    EXPECT_EQ(s.WaitExit(browser, 0), -1) << "the browser still runs";
}

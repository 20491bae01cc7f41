// Three pictures of the card are selected with a rubber band and copied to a folder on the
// disk by dragging them onto it in the folder tree with Ctrl held; the copy is undone from
// the Edit menu: the folder is as before, the copies are in the trash, the card untouched.
#include "tests/journeys/Journey.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace journey;
namespace fs = std::filesystem;

TEST(Journey, RubberBandCopyToADiskFolderAndUndo) {
    Session s;
    const std::string card = s.MakeAnyCard();
    ASSERT_FALSE(card.empty());
    // The folder on the disk, with a file of its own; it sorts before the DV bar's capture
    // folder, so it is the first folder under the home folder in the tree.
    const std::string album = s.Home() + "/Album";
    fs::create_directories(album);
    std::ofstream(album + "/notes.txt") << "kept as it is";
    const pid_t browser = s.StartBrowser();
    ASSERT_GT(browser, 0);
    ASSERT_TRUE(s.WaitBrowserReady(browser));
    const auto list = s.FindWindow([](const Win& w) { return w.cls == "SysListView32" && w.id == 1001; });
    const auto treeWindow = s.FindWindow([](const Win& w) { return w.cls == "SysTreeView32" && w.id == 3000; });
    ASSERT_TRUE(list && treeWindow);
    const ThumbGrid grid{list->rect, 128};
    const FolderTree tree{treeWindow->rect};
    Screenshot shot;
    ASSERT_TRUE(s.WaitUntil([&] { return grid.Pictures(shot = s.Shot(), 6) == 6; }, 20000));
    const auto cardBefore = TreeSums(card);
    const auto albumBefore = TreeSums(album);
    ASSERT_EQ(cardBefore.size(), TreeSums(card).size());

    // The rubber band: from the list's margin (no cell there) over the middles of the
    // first row's three cells.
    auto selected = [&](int index) {
        // A selected cell is framed in blue, just outside the cell.
        const Box c = grid.Cell(index);
        return shot.Count(Box{c.left, c.top - 3, c.right, c.top}, 0x0000FF, 1) > c.Width() / 2;
    };
    s.Drag(list->rect.left + 6, list->rect.top + 6, grid.PictureX(2) + 20, grid.PictureY(2) + 20);
    EXPECT_TRUE(s.WaitUntil([&] {
        shot = s.Shot();
        return selected(0) && selected(1) && selected(2) && !selected(3);
    })) << "the band selected the three cells it went over";
    s.SaveArtifact(shot, "journey02-band");

    // Open the home folder's branch, then drag the selection onto the album with Ctrl.
    const int home = tree.LastTopLevelRow(s.Shot());
    ASSERT_GT(home, 0);
    s.Click(tree.ExpanderX(), tree.RowY(home));
    EXPECT_TRUE(s.WaitUntil(
        [&] {
            // The first child's folder icon, one step in, on the next row.
            shot = s.Shot();
            return shot.Colours(Box{tree.ExpanderX() + 20, tree.RowY(home + 1) - 6, tree.ExpanderX() + 44,
                                    tree.RowY(home + 1) + 6},
                                1) > 3;
        },
        5000))
        << "the home folder's branch opened";
    s.DragWith("ctrl", grid.PictureX(1), grid.PictureY(1), tree.tree.left + 70, tree.RowY(home + 1));
    const std::vector<std::string> names{"IM000001.JPG", "IM000002.JPG", "IM000003.JPG"};
    const std::string pictures = card + "/DCIM/100MARLQ/";
    EXPECT_TRUE(s.WaitUntil([&] {
        for (const std::string& n : names)
            if (FileSum(album + "/" + n) != cardBefore.at("DCIM/100MARLQ/" + n))
                return false;
        return true;
    })) << "the three pictures were copied whole into the album";
    s.WaitSettled();
    EXPECT_EQ(TreeSums(card), cardBefore) << "a copy: the card is untouched";
    EXPECT_EQ(TreeSums(album).size(), albumBefore.size() + 3);
    s.SaveArtifact(s.Shot(), "journey02-copied");

    // Edit > Undo: the menu bar's second button, its first item.
    const auto bar = s.FindWindow([](const Win& w) { return w.cls == "MqMenuBar"; });
    ASSERT_TRUE(bar);
    s.Click(bar->rect.left + 94, bar->rect.CenterY());
    const auto menu = s.WaitWindow([&](const Win& w) { return w.parent == 0 && w.cls == "MqMenuPopup"; }, 5000);
    ASSERT_TRUE(menu) << "the Edit menu opened";
    shot = s.Shot();
    s.ClickIn(*menu, menu->rect.left + 40, menu->rect.top + 12);
    // Undoing a copy deletes the copies to the trash, after the question: yes.
    const auto question = s.WaitWindow([](const Win& w) {
        return w.cls == "Static" && w.text.find("ごみ箱に移しますか") != std::string::npos;
    }, 5000);
    ASSERT_TRUE(question) << "the undo asks before it deletes the copies";
    EXPECT_NE(question->text.find("3 個"), std::string::npos) << question->text;
    const auto yes = s.FindWindow([&](const Win& w) {
        return w.parent == question->parent && w.cls == "Button" && w.text.rfind("はい", 0) == 0;
    });
    ASSERT_TRUE(yes);
    s.SaveArtifact(s.Shot(), "journey02-undo-question");
    s.Click(*yes);
    EXPECT_TRUE(s.WaitUntil([&] { return TreeSums(album) == albumBefore; })) << "the album is as before";
    EXPECT_EQ(TreeSums(card), cardBefore) << "the card is untouched";
    // The copies went to the trash, not into nothing.
    int trashed = 0;
    for (const auto& [name, sum] : TreeSums(s.DataHome() + "/Trash/files"))
        for (const std::string& n : names)
            trashed += fs::path(name).filename() == n && sum == cardBefore.at("DCIM/100MARLQ/" + n);
    EXPECT_EQ(trashed, 3) << "the undone copies are in the trash";
    s.WaitSettled();
    s.SaveArtifact(shot, "journey02-undo-menu");
    s.SaveArtifact(s.Shot(), "journey02-copy-undo");
    EXPECT_EQ(s.WaitExit(browser, 0), -1) << "the browser still runs";
}

#include "tests/journeys/Journey.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
using namespace journey;
TEST(Journey, Explore) {
    Session s;
    std::string card = s.MakeCard();
    std::filesystem::create_directories(s.Home() + "/Album");
    std::ofstream(s.Home() + "/Album/old.txt") << "kept";
    pid_t b = s.StartBrowser();
    ASSERT_TRUE(s.WaitBrowserReady(b));
    auto list = s.FindWindow([](const Win& w) { return w.cls == "SysListView32"; });
    auto tree = s.FindWindow([](const Win& w) { return w.cls == "SysTreeView32"; });
    ThumbGrid g{list->rect, 128};
    s.Drag(list->rect.left + 6, list->rect.top + 6, g.PictureX(2) + 20, g.PictureY(2) + 20);
    s.WaitSettled(500, 3000);
    Screenshot shot = s.Shot();
    int x = tree->rect.left + 11, last = -1;
    for (int y = tree->rect.top; y < tree->rect.bottom; ++y) if (shot.At(x, y) != 0xFFFFFF) last = y;
    std::printf("last dark at %d: row centre %d\n", last, last - 4);
    s.Click(x, last - 4);
    s.WaitSettled(500, 3000);
    s.SaveArtifact(s.Shot(), "x1");
    s.DragWith("ctrl", g.PictureX(1), g.PictureY(1), tree->rect.left + 60, last - 4 + 18);
    s.WaitSettled(1000, 5000);
    s.SaveArtifact(s.Shot(), "x2");
    for (auto& [k, v] : TreeSums(s.Home())) std::printf("%s %s\n", k.c_str(), v.c_str());
}

#include "tests/journeys/Journey.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
using namespace journey;
static void Dump(Session& s) {
    for (const Win& w : s.Windows())
        if (w.parent == 0)
        std::printf("%llx %llx %s %d '%s' %d,%d %d,%d\n", (unsigned long long)w.handle,
                    (unsigned long long)w.parent, w.cls.c_str(), w.id, w.text.c_str(), w.rect.left, w.rect.top,
                    w.rect.right, w.rect.bottom);
}
TEST(Journey, Explore) {
    Session s;
    std::string card = s.MakeCard();
    pid_t b = s.StartBrowser();
    ASSERT_TRUE(s.WaitBrowserReady(b));
    auto list = s.FindWindow([](const Win& w) { return w.cls == "SysListView32"; });
    ThumbGrid g{list->rect, 128};
    s.Click(g.PictureX(0), g.PictureY(0), 3);
    auto menu = s.WaitWindow([](const Win& w) { return w.cls == "MqMenuPopup"; });
    s.WaitSettled(300, 3000);
    std::printf("--- ctx\n"); Dump(s);
    s.SaveArtifact(s.Shot(), "x1");
    s.MoveTo(menu->rect.left + 40, menu->rect.top + 212);
    s.WaitSettled(600, 3000);
    std::printf("--- hover\n"); Dump(s);
    s.SaveArtifact(s.Shot(), "x2");
}

#include "tests/journeys/Journey.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <chrono>
using namespace journey;
TEST(Journey, Explore) {
    Session s;
    std::string card = s.MakeCard();
    pid_t b = s.StartBrowser();
    ASSERT_TRUE(s.WaitBrowserReady(b));
    auto header = [&] { return s.FindWindow([](const Win& w) { return w.cls == "SysHeader32"; }).has_value(); };
    auto box = s.FindWindow([](const Win& w) { return w.id == 1145; });
    s.Click(*s.FindWindow([](const Win& w) { return w.id == 1148; }));
    std::printf("1148 first: %d\n", s.WaitUntil(header, 3000));
    s.Click(*s.FindWindow([](const Win& w) { return w.id == 1146; }));
    std::printf("1146: %d\n", s.WaitUntil([&]{return !header();}, 3000));
    s.Click(box->rect.right - 8, box->rect.CenterY());
    auto lb = s.WaitWindow([](const Win& w) { return w.cls == "ListBox" && w.id == 7005; });
    s.Click(lb->rect.left + 20, lb->rect.top + 2 * 15 + 7);
    std::printf("64: %d\n", s.WaitUntil([&]{return s.FindWindow([](const Win& w) { return w.id == 1145 && w.text == "64×64"; }).has_value();}, 3000));
    s.Click(*s.FindWindow([](const Win& w) { return w.id == 1148; }));
    std::printf("1148 after size: %d\n", s.WaitUntil(header, 3000));
    s.Click(*s.FindWindow([](const Win& w) { return w.id == 1148; }));
    std::printf("1148 again: %d\n", s.WaitUntil(header, 3000));
    s.Click(*s.FindWindow([](const Win& w) { return w.id == 1147; }));
    std::printf("1147: %d\n", s.WaitUntil([&]{return !header();}, 3000));
    usleep(500000);
    s.SaveArtifact(s.Shot(), "x1");
}

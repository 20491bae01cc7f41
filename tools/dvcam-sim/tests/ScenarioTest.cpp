#include "tools/dvcam-sim/Scenario.h"

#include <gtest/gtest.h>

namespace dvcam {
namespace {

TEST(Scenario, ReadsEverySetting) {
    const char* text = R"(# a deck with a card
model 0x1827
capability 0x19
link 0x81
company 0x123456
mode card
cassette yes
tape length 5000
tape position 1200   # mid-tape
tape state C3 7D
tape fps 25
tape wind 9000
recording 0 2999 date 020315 time 123456
marker 1500
deck 0x0703
camera state 0x65
camera recording yes
card picture date 020316 time 101500
card picture file /tmp/a.dcf
card current 2
card status 3
still size 1000
still dvf /tmp/s.dvf
still dcf /tmp/s.dcf
delay 50
fault lost still after 3
)";
    Scenario s;
    std::string error;
    ASSERT_TRUE(ParseScenario(text, s, error)) << error;
    EXPECT_EQ(s.modelId, 0x1827);
    EXPECT_EQ(s.capability, 0x19u);
    EXPECT_EQ(s.linkByte, 0x81);
    EXPECT_EQ(s.companyId, 0x123456u);
    EXPECT_EQ(s.mode, 4);
    EXPECT_EQ(s.tapeLength, 5000);
    EXPECT_EQ(s.position, 1200);
    EXPECT_EQ(s.state, 0xC37D);
    EXPECT_EQ(s.fps, 25);
    EXPECT_EQ(s.windRate, 9000);
    ASSERT_EQ(s.recordings.size(), 1u);
    EXPECT_EQ(s.recordings[0].date, 0x020315u);
    EXPECT_EQ(s.recordings[0].time, 0x123456u);
    EXPECT_EQ(s.markers, std::vector<int32_t>{1500});
    EXPECT_EQ(s.deckCondition, 0x0703);
    EXPECT_EQ(s.cameraState, 0x65);
    EXPECT_TRUE(s.recording);
    ASSERT_EQ(s.card.size(), 2u);
    EXPECT_EQ(s.card[0].date, 0x020316u);
    EXPECT_EQ(s.card[1].date, 0xFFFFFFFFu);
    EXPECT_EQ(s.card[1].file, "/tmp/a.dcf");
    EXPECT_EQ(s.cardCurrent, 2);
    EXPECT_EQ(s.cardStatus, 3);
    EXPECT_EQ(s.stillSize, 1000u);
    EXPECT_EQ(s.dvfFile, "/tmp/s.dvf");
    EXPECT_EQ(s.dcfFile, "/tmp/s.dcf");
    EXPECT_EQ(s.delayMs, 50);
    EXPECT_EQ(s.fault, Fault::Lost);
    EXPECT_EQ(s.faultTarget, FaultTarget::Still);
    EXPECT_EQ(s.faultAfterBlocks, 3);
    Scenario none;
    ASSERT_TRUE(ParseScenario("model none\n", none, error));
    EXPECT_EQ(none.modelId, -1);
}

TEST(Scenario, RefusesWhatItCannotRead) {
    const char* bad[] = {
        "model 0x10000",
        "link 0",
        "mode vcr",
        "tape state C3",
        "tape state XX 75",
        "tape speed 3",
        "recording 10 5 date 020315 time 000000",
        "recording 0 5 date 0203 time 000000",
        "recording 0 5 date 0203AB time 000000",
        "recording 0 4294967297 date 020315 time 000000",
        "marker 4294967296",
        "fault lost still after 99999999999",
        "fault melt any",
        "fault lost disk",
        "fault lost still before 3",
        "card picture date 020315",
        "still size 0",
        "delay -1",
        "unknown 1",
        "capability",
    };
    for (const char* line : bad) {
        Scenario s;
        std::string error;
        EXPECT_FALSE(ParseScenario(std::string("# first\n") + line + "\n", s, error)) << line;
        EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << error;
    }
}

TEST(Scenario, StillPatternDependsOnSeed) {
    auto a = StillPattern(1000, 1), b = StillPattern(1000, 2);
    EXPECT_EQ(a.size(), 1000u);
    EXPECT_NE(a, b);
    EXPECT_EQ(a, StillPattern(1000, 1));
}

} // namespace
} // namespace dvcam

#include "browser/images/DvStillCatalog.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

TEST(DvStillCatalog, ReadersSeeWholeListsWhileTheyAreReplaced)
{
    CDvStillCatalog catalog;
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int round = 0; round < 2000; ++round) {
            std::vector<DvStillNote> notes;
            for (int i = 0; i < 8; ++i)
                notes.push_back({"/card/DCIM/still" + std::to_string(i) + ".dvf", uint16_t(round % 3 + 1),
                                 uint8_t(round % 2 ? 0x10 : 0x20)});
            catalog.SetNotes(std::move(notes));
            DvDecodeSettings s;
            s.option = uint32_t(round % 6);
            catalog.SetSettings(s);
        }
        done = true;
    });
    int found = 0;
    while (!done) {
        DvStillNote note;
        if (catalog.FindNote("/card/DCIM/still3.dvf", note)) {
            ++found;
            ASSERT_EQ(note.path, "/card/DCIM/still3.dvf");
            ASSERT_GE(note.mode, 1);
            ASSERT_LE(note.mode, 3);
        }
        ASSERT_LT(catalog.GetSettings().option, 6u);
    }
    writer.join();
    DvStillNote note;
    EXPECT_TRUE(catalog.FindNote("/card/DCIM/still7.dvf", note));
    EXPECT_FALSE(catalog.FindNote("/other/DCIM/still7.dvf", note)) << "matched by the full path";
    EXPECT_FALSE(catalog.FindNote("still7.dvf", note));
}

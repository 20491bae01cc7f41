// Stills of the real formats: the camcorder sends DVF or DCF files made by the fixture
// maker, and the link delivers them byte for byte, as the request's still kind asks.
#include "browser/camera/DvLink.h"

#include "platform/base/Clock.h"
#include "platform/base/tests/TempFolder.h"
#include "platform/ui/backend/headless/HeadlessDesktop.h"
#include "tools/dvcam-sim/Camcorder.h"
#include "tools/dvcam-sim/PseudoTerminal.h"
#include "tools/dvfixtures/DvFixtures.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(DvStillFixture, DvfAndDcfArriveAsSent) {
    using namespace dvfixtures;
    std::string error;
    struct Kind {
        DvSystem system;
        const char* name;
    } systems[] = {{DvSystem::Ntsc525, "525"}, {DvSystem::Pal625, "625"}};
    HeadlessDesktop desktop;
    ManualClock clock;
    Clock* previous = SetClock(&clock);
    for (const auto& k : systems) {
        Bytes frame = EncodeDvFrame(TestPicture::ColourBars, k.system, &error);
        ASSERT_FALSE(frame.empty()) << error;
        const Bytes dvf = MakeDvf(frame, k.system), dcf = MakeDcf(frame, k.system);
        TempFolder folder; // of this run alone: other runs may write their stills at once
        const std::string dir = folder.path() + "/";
        ASSERT_TRUE(WriteFile(dir + "still" + k.name + ".dvf", dvf));
        ASSERT_TRUE(WriteFile(dir + "still" + k.name + ".dcf", dcf));

        dvcam::Scenario s;
        s.mode = 4;
        s.modelId = 0x1827;
        s.card.push_back({0x020316, 0x101500, ""});
        s.dvfFile = dir + "still" + k.name + ".dvf";
        s.dcfFile = dir + "still" + k.name + ".dcf";
        dvcam::PseudoTerminal pty;
        dvcam::Camcorder camera(s);
        camera.Start(pty.master(), [&] { pty.HangUp(); });
        for (int i = 0; i < DV_PORT_COUNT; ++i)
            SetSerialPortDevice(i, "/nonexistent/port");
        SetSerialPortDevice(2, pty.slavePath());

        CDvLink link;
        ASSERT_TRUE(link.LoadLinkLibrary());
        ASSERT_TRUE(link.SearchCamera("COM1"));
        struct Case {
            DWORD flags;
            const Bytes* expected;
        } cases[] = {{0, &dvf}, {1, &dcf}, {2, &dvf}, {3, &dcf}};
        for (const auto& c : cases) {
            std::vector<BYTE> buffer(CALDROVY_MAX_STILL, 0xEE);
            CaldrovyStillInfo info;
            DWORD length = 0;
            DvStillRequest request;
            request.flags = c.flags;
            request.info = &info;
            request.buffer = buffer.data();
            request.bufferSize = DWORD(buffer.size());
            request.length = &length;
            ASSERT_EQ(link.GetStillData(request), 0) << c.flags;
            ASSERT_EQ(length, c.expected->size());
            EXPECT_TRUE(std::equal(c.expected->begin(), c.expected->end(), buffer.begin()));
            EXPECT_EQ(info.position, 1);
            EXPECT_EQ(info.date, 0x02031600u);
            EXPECT_EQ(info.time, 0x10150000u);
        }
        link.ClosePort();
        camera.Stop();
        for (int i = 0; i < DV_PORT_COUNT; ++i)
            SetSerialPortDevice(i, "");
    }
    SetClock(previous);
}

} // namespace

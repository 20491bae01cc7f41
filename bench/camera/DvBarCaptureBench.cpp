// A still taken by the DV bar's quick capture from the simulated camcorder, end to end
// (state checks, transfer, the file written in place, the record saved), against the time
// the still's bytes take on the line at its rate: the ratio says how far the bar is from
// the link's physical floor.
#include "browser/camera/DvBar.h"

#include "browser/skin/PictureModule.h"
#include "platform/base/Settings.h"
#include "platform/base/tests/TempFolder.h"
#include "platform/resources/Resources.h"
#include "platform/ui/backend/headless/DesktopDriver.h"
#include "platform/ui/classlib/FrameWnd.h"
#include "platform/ui/classlib/ResourceLibraries.h"
#include "platform/ui/system/MessageBox.h"
#include "tools/dvcam-sim/Camcorder.h"
#include "tools/dvcam-sim/PseudoTerminal.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

namespace {

void BM_QuickCaptureFromCard(benchmark::State& state) {
    const uint32_t size = uint32_t(state.range(0));
    HeadlessDesktop desktop{1024, 768, 32};
    DesktopDriver driver{desktop};
    RecordingMessageBoxSink boxes;
    SetPictureModule(LoadResourceLibrary("Mossgrave.dll"));
    AfxSetResourceHandle(LoadResourceLibrary("Fenwright.dll"));
    TempFolder folder, config;
    dvcam::PseudoTerminal pty;
    dvcam::Scenario s;
    s.mode = 4;
    s.stillSize = size;
    s.card = {{0x020316, 0x093000, ""}};
    dvcam::Camcorder camera(s);
    camera.SetTimeSource(
        [] { return dvcam::Camcorder::Clock::time_point(std::chrono::milliseconds(GetClock().NowMs())); });
    camera.Start(pty.master(), [&] { pty.HangUp(); });
    for (int i = 0; i < DV_PORT_COUNT; ++i)
        SetSerialPortDevice(i, i == 2 ? pty.slavePath() : "/nonexistent");
    auto* frame = new CFrameWnd;
    frame->Create(nullptr, "bench", WS_POPUP | WS_VISIBLE, CRect(0, 0, 600, 500));
    SettingsStore store(config.path() + "/settings.ini");
    {
        CDvBar bar;
        bar.UseSettings(&store);
        bar.Settings().defaultFolder = folder.path();
        bar.CreateBar(frame, WS_CHILD | WS_VISIBLE | CBRS_LEFT, 130);
        driver.Advance(CDvBar::kStartPeriodMs);
        driver.Advance(1200);
        if (!bar.IsConnected())
            state.SkipWithError("no camera");
        DvLinkState link;
        bar.Link().GetLinkState(link);
        const double lineSeconds = double(size) * 10.0 / double(link.settings.BaudRate);
        double seconds = 0;
        for (auto _ : state) {
            const auto t0 = std::chrono::steady_clock::now();
            bar.SendMessage(WM_COMMAND, CDvBar::kFirstButton + 18, 0);
            driver.RunUntilIdle();
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            state.PauseTiming();
            if (bar.Records().size() != 1 || boxes.Count() != 0)
                state.SkipWithError("capture failed");
            std::filesystem::remove(bar.Records()[0].path);
            bar.FreeDvInfo();
            state.ResumeTiming();
        }
        state.counters["line_ratio"] =
            state.iterations() ? seconds / double(state.iterations()) / lineSeconds : 0;
        frame->DestroyWindow();
        driver.RunUntilIdle();
    }
    camera.Stop();
    for (int i = 0; i < DV_PORT_COUNT; ++i)
        SetSerialPortDevice(i, "");
}
BENCHMARK(BM_QuickCaptureFromCard)->Arg(120000)->Arg(144000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

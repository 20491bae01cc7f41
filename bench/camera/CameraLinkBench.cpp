#include "outside/include/Caldrovy.h"
#include "tools/dvcam-sim/Camcorder.h"
#include "tools/dvcam-sim/PseudoTerminal.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

struct Link {
    dvcam::PseudoTerminal pty;
    dvcam::Camcorder camera;
    HCOMM port = nullptr;
    explicit Link(dvcam::Scenario s) : camera(s) {
        camera.Start(pty.master(), [this] { pty.HangUp(); });
        SetSerialPortDevice(2, pty.slavePath());
        port = OpenCommPort("COM1");
    }
    ~Link() {
        if (port != nullptr)
            CloseCommPort(port);
        camera.Stop();
        SetSerialPortDevice(2, "");
    }
};

void BM_StillTransfer(benchmark::State& state) {
    dvcam::Scenario s;
    s.stillSize = uint32_t(state.range(0));
    Link link(s);
    std::vector<uint8_t> buffer(CALDROVY_MAX_STILL);
    for (auto _ : state) {
        CaldrovyStillInfo info;
        uint32_t length = 0;
        if (GetDVCData(link.port, 0x80, 0, 0, nullptr, nullptr, &info, buffer.data(), uint32_t(buffer.size()),
                       &length, nullptr) != 0)
            state.SkipWithError("transfer failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_StillTransfer)->Arg(120000)->Arg(144000)->Unit(benchmark::kMillisecond);

void BM_CommandRoundTrip(benchmark::State& state) {
    Link link({});
    const uint8_t packet[] = {0x01, 0x80, 0x03, 0x01, 0x20, 0xD0, 0x7F, 0x8D};
    uint8_t reply[CALDROVY_REPLY_SIZE];
    for (auto _ : state)
        if (DvcCommand(link.port, sizeof packet, packet, reply) != 0)
            state.SkipWithError("command failed");
}
BENCHMARK(BM_CommandRoundTrip)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

#include "platform/base/Clock.h"

#include <chrono>
#include <thread>

uint64_t SystemClock::NowMs() {
    using namespace std::chrono;
    return uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SystemClock::Sleep(DWORD ms) {
    if (ms == 0)
        std::this_thread::yield();
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void ManualClock::Set(uint64_t ms) {
    uint64_t cur = m_now.load();
    while (ms > cur && !m_now.compare_exchange_weak(cur, ms)) {
    }
}

namespace {
SystemClock g_system;
std::atomic<Clock*> g_installed{nullptr};
} // namespace

Clock& GetClock() {
    Clock* c = g_installed.load();
    return c ? *c : g_system;
}

Clock* SetClock(Clock* clock) {
    return g_installed.exchange(clock);
}

DWORD GetTickCount() {
    return DWORD(GetClock().NowMs() & 0xFFFFFFFFu);
}
ULONGLONG GetTickCount64() {
    return GetClock().NowMs();
}

void Sleep(DWORD ms) {
    GetClock().Sleep(ms);
}

#include "platform/base/Sync.h"

#include <chrono>

void Event::Set() {
    {
        std::lock_guard<std::mutex> g(m_mutex);
        m_set = true;
    }
    if (m_manual)
        m_cv.notify_all();
    else
        m_cv.notify_one();
}

void Event::Reset() {
    std::lock_guard<std::mutex> g(m_mutex);
    m_set = false;
}

bool Event::Wait(DWORD ms) {
    std::unique_lock<std::mutex> lk(m_mutex);
    const auto ready = [this] { return m_set; };
    bool ok;
    if (ms == INFINITE) {
        m_cv.wait(lk, ready);
        ok = true;
    } else {
        ok = m_cv.wait_for(lk, std::chrono::milliseconds(ms), ready);
    }
    if (ok && !m_manual)
        m_set = false;
    return ok;
}

bool Event::IsSet() const {
    std::lock_guard<std::mutex> g(m_mutex);
    return m_set;
}

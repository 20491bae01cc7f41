#include "platform/base/Thread.h"

#include <chrono>
#include <system_error>

CWorkerThread::~CWorkerThread() {
    RequestStop();
    Join(INFINITE);
}

bool CWorkerThread::Start(Body body) {
    if (m_thread.joinable() || !body)
        return false;
    m_stop = std::stop_source();
    m_shared = std::make_shared<Shared>();
    auto shared = m_shared;
    auto token = m_stop.get_token();
    try {
        m_thread = std::thread([shared, token, body = std::move(body)]() {
            try {
                body(token);
            } catch (...) {
                // Nothing may leave a thread; the owner sees the thread as finished.
            }
            std::lock_guard<std::mutex> g(shared->mutex);
            shared->done = true;
            shared->cv.notify_all();
        });
    } catch (const std::system_error&) {
        m_shared.reset();
        return false;
    }
    return true;
}

void CWorkerThread::RequestStop() {
    m_stop.request_stop();
}

bool CWorkerThread::StopRequested() const {
    return m_stop.stop_requested();
}

bool CWorkerThread::Join(DWORD ms) {
    if (!m_thread.joinable())
        return true;
    {
        std::unique_lock<std::mutex> lk(m_shared->mutex);
        const auto done = [this] { return m_shared->done; };
        if (ms == INFINITE)
            m_shared->cv.wait(lk, done);
        else if (!m_shared->cv.wait_for(lk, std::chrono::milliseconds(ms), done))
            return false;
    }
    m_thread.join();
    return true;
}

bool CWorkerThread::IsRunning() const {
    if (!m_thread.joinable() || !m_shared)
        return false;
    std::lock_guard<std::mutex> g(m_shared->mutex);
    return !m_shared->done;
}

bool CWorkerThread::WaitForStop(const std::stop_token& token, DWORD ms) {
    std::mutex m;
    std::condition_variable_any cv;
    std::unique_lock<std::mutex> lk(m);
    // The predicate never holds: the waits end on a stop request or the time-out alone.
    if (ms == INFINITE)
        cv.wait(lk, token, [] { return false; });
    else
        cv.wait_for(lk, token, std::chrono::milliseconds(ms), [] { return false; });
    return token.stop_requested();
}

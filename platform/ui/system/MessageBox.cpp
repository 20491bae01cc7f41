#include "platform/ui/system/MessageBox.h"

#include <atomic>
#include <cstdio>

namespace {

class StandardErrorSink : public MessageBoxSink {
public:
    int Show(const MessageBoxRequest& r) override
    {
        std::fprintf(stderr, "[%s] %s\n", r.caption.c_str(), r.text.c_str());
        return FirstButtonOf(r.type);
    }
};

StandardErrorSink g_defaultSink;
std::atomic<MessageBoxSink*> g_sink{nullptr};

} // namespace

MessageBoxSink* SetMessageBoxSink(MessageBoxSink* sink) { return g_sink.exchange(sink); }

int FirstButtonOf(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_ABORTRETRYIGNORE:
        return IDABORT;
    case MB_YESNOCANCEL:
    case MB_YESNO:
        return IDYES;
    case MB_RETRYCANCEL:
        return IDRETRY;
    default:
        return IDOK;
    }
}

int MessageBox(HWND owner, const char* text, const char* caption, UINT type)
{
    MessageBoxRequest r{owner, text ? text : "", caption ? caption : "エラー", type};
    MessageBoxSink* sink = g_sink.load();
    return (sink ? sink : &g_defaultSink)->Show(r);
}

int RecordingMessageBoxSink::Show(const MessageBoxRequest& request)
{
    std::lock_guard<std::mutex> lock(mutex_);
    shown_.push_back(request);
    if (!answers_.empty()) {
        int a = answers_.front();
        answers_.pop_front();
        return a;
    }
    return defaultAnswer_ ? defaultAnswer_ : FirstButtonOf(request.type);
}

void RecordingMessageBoxSink::QueueAnswer(int answer)
{
    std::lock_guard<std::mutex> lock(mutex_);
    answers_.push_back(answer);
}

void RecordingMessageBoxSink::SetDefaultAnswer(int answer)
{
    std::lock_guard<std::mutex> lock(mutex_);
    defaultAnswer_ = answer;
}

std::vector<MessageBoxRequest> RecordingMessageBoxSink::Shown() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return shown_;
}

size_t RecordingMessageBoxSink::Count() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return shown_.size();
}

void RecordingMessageBoxSink::Clear()
{
    std::lock_guard<std::mutex> lock(mutex_);
    shown_.clear();
    answers_.clear();
}

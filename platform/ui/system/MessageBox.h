// Message boxes: the flags and results of the originals. Every box goes through the
// installed sink; tests install a RecordingMessageBoxSink that records what was asked and
// answers as told.
#pragma once

#include "platform/base/WinTypes.h"

#include <deque>
#include <mutex>
#include <string>
#include <vector>

constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x0002;
constexpr UINT MB_YESNOCANCEL = 0x0003;
constexpr UINT MB_YESNO = 0x0004;
constexpr UINT MB_RETRYCANCEL = 0x0005;
constexpr UINT MB_TYPEMASK = 0x000F;
constexpr UINT MB_ICONHAND = 0x0010;
constexpr UINT MB_ICONQUESTION = 0x0020;
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr UINT MB_ICONASTERISK = 0x0040;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_ICONMASK = 0x00F0;
constexpr UINT MB_DEFBUTTON1 = 0x0000;
constexpr UINT MB_DEFBUTTON2 = 0x0100;
constexpr UINT MB_DEFBUTTON3 = 0x0200;
constexpr UINT MB_APPLMODAL = 0x0000;
constexpr UINT MB_SYSTEMMODAL = 0x1000;
constexpr UINT MB_TASKMODAL = 0x2000;
constexpr UINT MB_SETFOREGROUND = 0x10000;
constexpr UINT MB_TOPMOST = 0x40000;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

struct MessageBoxRequest {
    HWND owner = nullptr;
    std::string text;
    std::string caption;
    UINT type = MB_OK;
};

class MessageBoxSink {
public:
    virtual ~MessageBoxSink() = default;
    virtual int Show(const MessageBoxRequest& request) = 0;
};

// Installs the sink every box goes to (none: the default sink, which answers with the
// box's first button and writes the text to standard error). Returns the previous one.
MessageBoxSink* SetMessageBoxSink(MessageBoxSink* sink);

// The first button of a box of the given type (IDOK, IDABORT, IDYES or IDRETRY).
int FirstButtonOf(UINT type);

int MessageBox(HWND owner, const char* text, const char* caption, UINT type);

// Records every request; answers from the queue of answers, then with `defaultAnswer`
// (0: the box's first button). Safe to use from several threads.
class RecordingMessageBoxSink : public MessageBoxSink {
public:
    RecordingMessageBoxSink() : previous_(SetMessageBoxSink(this)) {}
    ~RecordingMessageBoxSink() override { SetMessageBoxSink(previous_); }
    RecordingMessageBoxSink(const RecordingMessageBoxSink&) = delete;
    RecordingMessageBoxSink& operator=(const RecordingMessageBoxSink&) = delete;

    int Show(const MessageBoxRequest& request) override;

    void QueueAnswer(int answer);
    void SetDefaultAnswer(int answer);
    std::vector<MessageBoxRequest> Shown() const;
    size_t Count() const;
    void Clear();

private:
    MessageBoxSink* previous_ = nullptr;
    mutable std::mutex mutex_;
    std::vector<MessageBoxRequest> shown_;
    std::deque<int> answers_;
    int defaultAnswer_ = 0;
};

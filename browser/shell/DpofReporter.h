// What the print-order code tells the user, and how a caller hears of it: the code names
// the message and its icon, the caller shows it (the dialog as a message box, the probe
// tool on its error output, tests by recording it).
#pragma once

#include "platform/base/Files.h"
#include "platform/base/WinTypes.h"

#include <string>

// Texts of the browser's resource bundle.
constexpr UINT kDpofCaptionText = 21012;     // caption of every message
constexpr UINT kDpofWriteFailedText = 20037; // write-protected, full, or the write failed
constexpr UINT kDpofNotReadyText = 20038;    // the card cannot be read
constexpr UINT kDpofReadFailedText = 20014;  // the order file cannot be opened or read
constexpr UINT kDpofTooManyTitle = 21050;    // 1000 pictures or more: yes/no question
constexpr UINT kDpofTooManyText = 21051;
constexpr UINT kDpofNothingText = 21052; // no picture that can be ordered
constexpr UINT kDpofWritingText = 21053; // text of the progress window
constexpr UINT kDpofBadPathText = 21055; // "[ name ]" goes in front of these three
constexpr UINT kDpofLongNameText = 21056;
constexpr UINT kDpofNotJpegText = 21057;

enum class DpofNoticeKind {
    Warning, // exclamation icon
    Error,   // error icon
};

struct DpofNotice {
    UINT textId = 0;
    UINT captionId = kDpofCaptionText;
    DpofNoticeKind kind = DpofNoticeKind::Warning;
    // When set, the text reads "[ fileName ]" followed by the message.
    std::string fileName;
    // What failed underneath, for logs; the user sees the text alone.
    FileError cause = FileError::None;
};

class IDpofReporter {
  public:
    virtual ~IDpofReporter() = default;
    virtual void Report(const DpofNotice& notice) = 0;
};

// The text the user reads: the message of `texts`, with "[ name ]" in front when the
// notice names a file. Empty when the bundle has no such text.
std::string DpofNoticeText(const DpofNotice& notice, HINSTANCE texts);

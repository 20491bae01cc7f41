// Where the clipboard's content lives, provided by the backend: the desktop's clipboard
// for real windows, a per-session store otherwise. Formats are named: standard formats as
// "#<number>" (CF_HDROP is "#15"), registered formats by their registered name.
#pragma once

#include <string>
#include <vector>

struct ClipboardItem {
    std::string format;
    std::string bytes;
};

class ClipboardStore {
  public:
    virtual ~ClipboardStore() = default;
    // This process owns the clipboard with exactly these items from now on.
    virtual bool Offer(const std::vector<ClipboardItem>& items) = 0;
    // Empties the clipboard, whoever owns it.
    virtual void Empty() = 0;
    // The formats on the clipboard now (ours or another program's).
    virtual std::vector<std::string> Formats() = 0;
    virtual bool Read(const std::string& format, std::string* bytes) = 0;
    // Asks that what we own stays on the clipboard after this process ends.
    virtual void Flush() {}
};

// The per-session store of the headless desktop: a file in the user's private instance
// folder, so that processes without a display exchange data too.
ClipboardStore* GetSessionClipboardStore();

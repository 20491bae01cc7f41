// The desktop's clipboard (the CLIPBOARD selection) as the window system's clipboard
// store. A file list (CF_HDROP) is offered to other programs as text/uri-list and
// x-special/gnome-copied-files ("copy" or "cut" after the "Preferred DropEffect" beside
// it) and read back from either; text as UTF-8 text; registered formats as targets of
// their own name. Requests of other programs are answered from the main loop.
#pragma once

#include "platform/ui/system/ClipboardStore.h"

// How our formats are offered to other programs, on the clipboard and in drags: a file
// list as text/uri-list and x-special/gnome-copied-files, text as the UTF-8 text targets,
// registered formats under their own name. `item` is the index of the format offered.
struct SelectionTarget {
    std::string name;
    size_t item;
    int kind;
};
std::vector<SelectionTarget> SelectionTargetsOf(const std::vector<ClipboardItem>& items);
// The bytes another program gets for the target.
std::string SelectionBytes(const std::vector<ClipboardItem>& items, const SelectionTarget& t);
// Our formats (ClipboardStore.h names) among the targets another program offers.
std::vector<std::string> FormatsOfSelectionTargets(const std::vector<std::string>& targets);

class GtkClipboardStore final : public ClipboardStore {
  public:
    GtkClipboardStore() = default;
    ~GtkClipboardStore() override;
    bool Offer(const std::vector<ClipboardItem>& items) override;
    void Empty() override;
    std::vector<std::string> Formats() override;
    bool Read(const std::string& format, std::string* bytes) override;
    void Flush() override;

    // For the clipboard's callbacks.
    std::vector<ClipboardItem> owned_;
    std::vector<SelectionTarget> targets_;
    bool owning_ = false;
};

// Conversions between file lists and the texts other programs exchange (shared with drag
// and drop).
std::string UriListOfDropFiles(const std::string& dropFiles);
std::string GnomeFilesOfDropFiles(const std::string& dropFiles, bool cut);
// A dropped-file block of the local files named by a text/uri-list or gnome list (other
// URIs are left out); empty when no file is named.
std::string DropFilesOfUriText(const std::string& text);

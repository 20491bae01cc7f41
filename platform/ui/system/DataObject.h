// Data offered by a drag (and its drop): a set of formats, each with its bytes, as the
// clipboard keeps them. Files are a dropped-file block under CF_HDROP, text is CF_TEXT
// (UTF-8, NUL-ended), registered formats (RegisterClipboardFormat) carry what their
// writer put there, and the shell's item list is the registered format
// CFSTR_SHELLIDLIST. A format may be offered before its bytes are there (a drag of
// another program over our windows: the bytes come with the drop).
#pragma once

#include "platform/base/WinTypes.h"
#include "platform/ui/system/ClipboardStore.h"

#include <string>
#include <vector>

inline constexpr const char* CFSTR_SHELLIDLIST = "Shell IDList Array";

class DataObject {
  public:
    DataObject() = default;
    // The formats as the clipboard stores them (ClipboardStore.h names).
    explicit DataObject(std::vector<ClipboardItem> items) : items_(std::move(items)) {}

    // A copy of the bytes under `format` (replacing what was there); false for format 0.
    bool Set(UINT format, std::string bytes);
    // A copy of the block's bytes; the block stays the caller's.
    bool SetGlobal(UINT format, HGLOBAL block);
    // Offered, the bytes to come.
    void Promise(UINT format);
    void SetFiles(const std::vector<std::string>& paths);
    void SetText(const std::string& utf8);

    bool Has(UINT format) const;
    // Whether the bytes are there (not only promised).
    bool HasBytes(UINT format) const;
    // The formats in the order they were set.
    std::vector<UINT> Formats() const;
    bool Get(UINT format, std::string* bytes) const;
    // A new movable block with a copy of the bytes (the caller frees it); null when the
    // format is not there or its bytes have not come.
    HGLOBAL GetGlobal(UINT format) const;
    std::vector<std::string> Files() const;
    std::string Text() const;

    const std::vector<ClipboardItem>& Items() const { return items_; }
    const std::vector<std::string>& Promised() const { return promised_; }

  private:
    std::vector<ClipboardItem> items_;
    std::vector<std::string> promised_;
};

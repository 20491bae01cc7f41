#include "platform/ui/system/DataObject.h"

#include "platform/base/Memory.h"
#include "platform/ui/system/Clipboard.h"

#include <algorithm>

bool DataObject::Set(UINT format, std::string bytes) {
    const std::string key = ClipboardFormatKey(format);
    if (key.empty())
        return false;
    promised_.erase(std::remove(promised_.begin(), promised_.end(), key), promised_.end());
    for (ClipboardItem& i : items_)
        if (i.format == key) {
            i.bytes = std::move(bytes);
            return true;
        }
    items_.push_back({key, std::move(bytes)});
    return true;
}

bool DataObject::SetGlobal(UINT format, HGLOBAL block) {
    if (!block)
        return false;
    return Set(format, BytesOfGlobal(block));
}

void DataObject::Promise(UINT format) {
    const std::string key = ClipboardFormatKey(format);
    if (key.empty() || Has(format))
        return;
    promised_.push_back(key);
}

void DataObject::SetFiles(const std::vector<std::string>& paths) {
    HGLOBAL block = MakeDropFilesBlock(paths);
    SetGlobal(CF_HDROP, block);
    GlobalFree(block);
}

void DataObject::SetText(const std::string& utf8) {
    std::string bytes = utf8.substr(0, utf8.find('\0'));
    bytes.push_back('\0');
    Set(CF_TEXT, std::move(bytes));
}

bool DataObject::HasBytes(UINT format) const {
    const std::string key = ClipboardFormatKey(format);
    return !key.empty() && std::any_of(items_.begin(), items_.end(),
                                       [&](const ClipboardItem& i) { return i.format == key; });
}

bool DataObject::Has(UINT format) const {
    const std::string key = ClipboardFormatKey(format);
    return HasBytes(format) || (!key.empty() && std::find(promised_.begin(), promised_.end(), key) != promised_.end());
}

std::vector<UINT> DataObject::Formats() const {
    std::vector<UINT> out;
    for (const ClipboardItem& i : items_)
        if (UINT f = ClipboardFormatOfKey(i.format))
            out.push_back(f);
    for (const std::string& k : promised_)
        if (UINT f = ClipboardFormatOfKey(k))
            out.push_back(f);
    return out;
}

bool DataObject::Get(UINT format, std::string* bytes) const {
    const std::string key = ClipboardFormatKey(format);
    for (const ClipboardItem& i : items_)
        if (!key.empty() && i.format == key) {
            if (bytes)
                *bytes = i.bytes;
            return true;
        }
    return false;
}

HGLOBAL DataObject::GetGlobal(UINT format) const {
    std::string bytes;
    if (!Get(format, &bytes))
        return nullptr;
    return GlobalOfBytes(bytes);
}

std::vector<std::string> DataObject::Files() const {
    std::string bytes;
    if (!Get(CF_HDROP, &bytes))
        return {};
    return ReadDropFilesBlock(bytes.data(), bytes.size());
}

std::string DataObject::Text() const {
    std::string bytes;
    if (!Get(CF_TEXT, &bytes))
        return {};
    return bytes.substr(0, bytes.find('\0'));
}

#include "tools/thumbprobe/ThumbProbe.h"

#include "browser/images/Dib.h"
#include "platform/base/Files.h"

#include <cstring>
#include <sys/stat.h>

ProbeOutcome::~ProbeOutcome() {
    if (thumbnail)
        DibFree(thumbnail);
}

CThumbProbe::CThumbProbe() = default;

void CThumbProbe::Probe(const std::string& path, int cellWidth, int cellHeight, ProbeOutcome& out) {
    out.info = ThumbItemInfo{};
    out.info.kind = kKindOther;
    ScanRequest request;
    request.folder = ParentFolder(path);
    request.cellWidth = cellWidth;
    request.cellHeight = cellHeight;
    DWORD attributes = INVALID_FILE_ATTRIBUTES;
    struct stat st {};
    if (stat(path.c_str(), &st) == 0)
        attributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
    out.result = m_engine.MakeItem(LastComponent(path), attributes, &request);
    if (out.result != kItemMade) {
        m_engine.ResetItemInfo();
        return;
    }
    m_engine.GetItemInfo(out.info);
    m_engine.ResetItemInfo();
    out.thumbnail = out.info.thumbnail; // the outcome owns it from here
    out.info.thumbnail = nullptr;
    CDib dib;
    if (out.thumbnail && dib.Attach(out.thumbnail)) {
        out.thumbWidth = dib.GetWidth();
        out.thumbHeight = dib.GetHeight();
        dib.Detach();
    }
}

bool WriteBitmapFile(const std::string& path, HGLOBAL dib) {
    if (!DibValidateHandle(dib))
        return false;
    CDib d;
    if (!d.Attach(dib))
        return false;
    const BITMAPINFOHEADER* h = d.GetHeader();
    const DWORD table = DibGetPaletteSize(h);
    const DWORD pixels = d.GetStride() * DWORD(d.GetHeight());
    BITMAPFILEHEADER fh{};
    fh.bfType = 0x4D42;
    fh.bfOffBits = DWORD(sizeof fh) + h->biSize + table;
    fh.bfSize = fh.bfOffBits + pixels;
    std::vector<uint8_t> bytes(sizeof fh);
    std::memcpy(bytes.data(), &fh, sizeof fh);
    const auto* body = reinterpret_cast<const uint8_t*>(h);
    bytes.insert(bytes.end(), body, body + h->biSize + table + pixels);
    d.Detach();
    return ReplaceFileAtomically(path, bytes) == FileError::None;
}

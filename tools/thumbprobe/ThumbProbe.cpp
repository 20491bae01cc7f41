#include "tools/thumbprobe/ThumbProbe.h"

#include "browser/images/Dib.h"
#include "platform/base/Files.h"

#include <cstring>
#include <sys/stat.h>

ProbeOutcome::~ProbeOutcome() {
    if (thumbnail)
        DibFree(thumbnail);
}

CThumbProbe::CThumbProbe() : m_loaders(CreateLoaders()) {}

void CThumbProbe::Probe(const std::string& path, int cellWidth, int cellHeight, ProbeOutcome& out) {
    out.info = ThumbItemInfo{};
    out.info.kind = kKindOther;
    const std::string name = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
    struct stat st {};
    if (name == "." || name == ".." || (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))) {
        out.result = kProbeSkipped;
        return;
    }
    CImageFile file;
    if (!file.Open(path)) {
        out.result = kProbeCannotOpen;
        return;
    }
    CImageLoader* loader = nullptr;
    for (auto& candidate : m_loaders) {
        if (!file.SeekToBegin())
            break;
        if (candidate->IsMine(file, nullptr)) {
            loader = candidate.get();
            break;
        }
    }
    if (!loader) {
        out.result = kProbeNoLoader;
        return;
    }
    file.SeekToBegin();
    out.info.enlarge = 0;
    if (loader->Load(file, out.info) != 0) {
        loader->Free();
        out.result = kProbeLoadFailed;
        return;
    }
    if (out.info.kind == kKindOther) {
        loader->Free();
        out.result = kProbeMade;
        return;
    }
    // A thumbnail that cannot be fitted or made is a failed item, not a black one.
    RECT fit{};
    HGLOBAL thumb = nullptr;
    if (CalcFitRect(&fit, cellWidth, cellHeight, out.info.width, out.info.height, out.info.enlarge) == 0)
        thumb = DibCreate(fit.right - fit.left, fit.bottom - fit.top, 24);
    if (thumb && loader->MakeThumb(thumb, cellWidth, cellHeight, 0, out.info) == 0) {
        out.thumbnail = thumb;
        out.thumbWidth = fit.right - fit.left;
        out.thumbHeight = fit.bottom - fit.top;
        out.result = kProbeMade;
    } else {
        if (thumb)
            DibFree(thumb);
        out.result = kProbeLoadFailed;
    }
    loader->Free();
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

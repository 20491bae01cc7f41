#include "browser/images/ImageFiles.h"

#include "browser/images/Dib.h"
#include "browser/images/ImageMessages.h"

#include "platform/base/Memory.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr size_t kFileHeaderBytes = sizeof(BITMAPFILEHEADER);
constexpr size_t kInfoHeaderBytes = sizeof(BITMAPINFOHEADER);
// A .bmp file's picture cannot be larger than its 32-bit image size field allows.
constexpr size_t kMaxBmpFileBytes = size_t(UINT32_MAX) + 2048;
constexpr int kMaxNameTries = 100000;

uint64_t StrideOf(const BITMAPINFOHEADER& h) {
    return ((uint64_t(uint32_t(h.biWidth)) * h.biBitCount + 31) & ~uint64_t(31)) / 8;
}

// Header, table and pixel sizes of a packed bitmap that DibValidate accepted.
struct Layout {
    uint64_t headerAndTable = 0;
    uint64_t image = 0;
};

Layout LayoutOf(const BITMAPINFOHEADER& h) {
    return {uint64_t(h.biSize) + DibGetPaletteSize(&h), StrideOf(h) * uint64_t(h.biHeight)};
}

} // namespace

namespace {

// Exactly `count` bytes at `offset`; false when the file ends or cannot be read.
bool ReadAt(int fd, void* into, uint64_t count, uint64_t offset) {
    auto* p = static_cast<uint8_t*>(into);
    while (count > 0) {
        const size_t chunk = count > (size_t(1) << 30) ? size_t(1) << 30 : size_t(count);
        const ssize_t n = pread(fd, p, chunk, off_t(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        offset += uint64_t(n);
        count -= uint64_t(n);
    }
    return true;
}

struct FileCloser {
    int fd;
    ~FileCloser() {
        if (fd >= 0)
            close(fd);
    }
};

} // namespace

// The headers are read first and checked against the file's size; the rest of the file goes
// straight into the packed bitmap it becomes, so a picture costs its own size once.
HGLOBAL DibLoadBmpFile(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    const FileCloser closer{fd};
    struct stat st {};
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || uint64_t(st.st_size) > kMaxBmpFileBytes) {
        ShowStringMessage(IDS_FILE_ACCESS_ERROR);
        return nullptr;
    }
    const uint64_t fileBytes = uint64_t(st.st_size);
    if (fileBytes < kFileHeaderBytes + kInfoHeaderBytes)
        return nullptr;
    uint8_t headers[kFileHeaderBytes + kInfoHeaderBytes];
    if (!ReadAt(fd, headers, sizeof headers, 0)) {
        ShowStringMessage(IDS_FILE_ACCESS_ERROR);
        return nullptr;
    }
    BITMAPFILEHEADER fh;
    std::memcpy(&fh, headers, sizeof fh);
    BITMAPINFOHEADER h;
    std::memcpy(&h, headers + kFileHeaderBytes, sizeof h);
    if (h.biCompression != BI_RGB || h.biHeight <= 0 || h.biWidth <= 0 || h.biSize < kInfoHeaderBytes)
        return nullptr;
    if (h.biClrUsed == 0 && h.biBitCount <= 8)
        h.biClrUsed = DibGetColorCount(&h);
    const uint64_t stride = StrideOf(h);
    if (h.biSizeImage == 0 && stride * uint64_t(h.biHeight) <= UINT32_MAX)
        h.biSizeImage = DWORD(stride * uint64_t(h.biHeight));
    const Layout layout = LayoutOf(h);
    const uint64_t tableEnd = kFileHeaderBytes + layout.headerAndTable;
    if (tableEnd > fileBytes)
        return nullptr;
    // The pixels start where the file header says, which may leave a gap after the table;
    // an offset that points into the header or table is taken as "right after the table".
    const uint64_t pixels = fh.bfOffBits >= tableEnd ? fh.bfOffBits : tableEnd;
    if (pixels > fileBytes || layout.image > fileBytes - pixels)
        return nullptr;

    const uint64_t blockBytes = layout.headerAndTable + layout.image;
    HGLOBAL dib = GlobalAlloc(GHND, size_t(blockBytes));
    auto* p = static_cast<uint8_t*>(GlobalLock(dib));
    if (!p) {
        if (dib)
            GlobalFree(dib);
        ShowStringMessage(IDS_NO_MEMORY);
        return nullptr;
    }
    std::memcpy(p, &h, sizeof h);
    const bool read =
        ReadAt(fd, p + kInfoHeaderBytes, layout.headerAndTable - kInfoHeaderBytes, kFileHeaderBytes + kInfoHeaderBytes) &&
        ReadAt(fd, p + layout.headerAndTable, layout.image, pixels);
    const bool valid = read && DibValidate(p, size_t(blockBytes));
    GlobalUnlock(dib);
    if (!valid) {
        GlobalFree(dib);
        if (!read)
            ShowStringMessage(IDS_FILE_ACCESS_ERROR); // it shrank while being read
        return nullptr;
    }
    return dib;
}

bool BuildBmpFileBytes(HGLOBAL dib, std::vector<uint8_t>& out) {
    const size_t size = GlobalSize(dib);
    const auto* p = static_cast<const uint8_t*>(GlobalLock(dib));
    if (!p)
        return false;
    bool ok = DibValidate(p, size);
    if (ok) {
        BITMAPINFOHEADER h;
        std::memcpy(&h, p, sizeof h);
        const Layout layout = LayoutOf(h);
        // The file states the real image size, whatever the header said.
        h.biSizeImage = DWORD(layout.image);
        const uint64_t total = kFileHeaderBytes + layout.headerAndTable + layout.image;
        ok = total <= UINT32_MAX;
        if (ok) {
            out.resize(size_t(total));
            BITMAPFILEHEADER fh{0x4D42, DWORD(total), 0, 0, DWORD(kFileHeaderBytes + layout.headerAndTable)};
            std::memcpy(out.data(), &fh, kFileHeaderBytes);
            std::memcpy(out.data() + kFileHeaderBytes, p, size_t(layout.headerAndTable + layout.image));
            std::memcpy(out.data() + kFileHeaderBytes, &h, sizeof h);
        }
    }
    GlobalUnlock(dib);
    return ok;
}

FileError ReserveFreeFileName(const std::string& path, const char* extension, std::string& finalPath) {
    const std::string stem = path.size() >= 4 ? path.substr(0, path.size() - 4) : path;
    std::string candidate = path;
    for (int n = 1; n <= kMaxNameTries; ++n) {
        // "x": create only when the name is free, so an existing file is never touched.
        FILE* f = std::fopen(candidate.c_str(), "wbx");
        if (f) {
            std::fclose(f);
            finalPath = candidate;
            return FileError::None;
        }
        const FileError e = FileErrorFromErrnoForPath(errno, candidate);
        if (e != FileError::Exists)
            return e;
        candidate = stem + "(" + std::to_string(n) + ")" + extension;
    }
    return FileError::Exists;
}

void RemoveOwnFile(const std::string& path) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
}

BOOL DibSaveBmpFile(const std::string& path, HGLOBAL dib, BOOL overwrite, std::string* finalPath) {
    std::vector<uint8_t> bytes;
    if (!BuildBmpFileBytes(dib, bytes)) {
        ShowStringMessage(IDS_FILE_ACCESS_ERROR);
        return 0;
    }
    std::string target = path;
    bool reserved = false;
    if (!overwrite) {
        if (ReserveFreeFileName(path, ".bmp", target) != FileError::None) {
            ShowStringMessage(IDS_FILE_ACCESS_ERROR);
            return 0;
        }
        reserved = true;
    }
    // Written beside the target and renamed over it only when complete.
    const FileError e = ReplaceFileAtomically(target, bytes);
    if (e != FileError::None) {
        if (reserved)
            RemoveOwnFile(target);
        ShowStringMessage(e == FileError::DiskFull ? IDS_DISK_FULL : IDS_FILE_ACCESS_ERROR);
        return 0;
    }
    if (finalPath)
        *finalPath = target;
    return 1;
}

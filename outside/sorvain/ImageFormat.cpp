#include "outside/sorvain/ImageFormat.h"

#include "outside/include/Sorvain.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace sorvain {

namespace {

constexpr WORD kTagExifIfd = 0x8769;
constexpr WORD kTagExifVersion = 0x9000;
constexpr int kMaxIfdEntries = 1024;
constexpr int kMaxMarkers = 256;

// A TIFF structure inside the source, starting at `base`.
class Tiff {
  public:
    Tiff(const ByteSource& src, uint64_t base, uint64_t size) : src_(src), base_(base), size_(size) {}

    bool ReadHeader(bool& bigEndian, uint32_t& ifd0) {
        BYTE h[8];
        if (!Read(0, h, 8))
            return false;
        if (h[0] == 'I' && h[1] == 'I')
            big_ = false;
        else if (h[0] == 'M' && h[1] == 'M')
            big_ = true;
        else
            return false;
        if (U16(h + 2) != 42)
            return false;
        bigEndian = big_;
        ifd0 = U32(h + 4);
        return true;
    }

    // The entry of `tag` in the IFD at `ifd`: its type, count and 4-byte value field.
    bool FindEntry(uint32_t ifd, WORD tag, WORD& type, uint32_t& count, BYTE value[4]) {
        BYTE n[2];
        if (!Read(ifd, n, 2))
            return false;
        const int entries = U16(n);
        if (entries > kMaxIfdEntries)
            return false;
        for (int i = 0; i < entries; ++i) {
            BYTE e[12];
            if (!Read(uint64_t(ifd) + 2 + 12 * uint64_t(i), e, 12))
                return false;
            if (U16(e) == tag) {
                type = U16(e + 2);
                count = U32(e + 4);
                std::memcpy(value, e + 8, 4);
                return true;
            }
        }
        return false;
    }

    uint32_t U32(const BYTE* p) const {
        return big_ ? (uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3])
                    : (uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]);
    }
    WORD U16(const BYTE* p) const { return big_ ? WORD(p[0] << 8 | p[1]) : WORD(p[1] << 8 | p[0]); }

  private:
    bool Read(uint64_t offset, void* out, size_t n) {
        if (offset > size_ || n > size_ - offset)
            return false;
        return src_.read(base_ + offset, out, n);
    }

    const ByteSource& src_;
    uint64_t base_;
    uint64_t size_;
    bool big_ = false;
};

enum class ExifKind { None, Version1, Version2 };

// Whether the TIFF structure carries Exif data, and of which version.
ExifKind ExifOf(Tiff& tiff, bool requireExifIfd) {
    bool big = false;
    uint32_t ifd0 = 0;
    if (!tiff.ReadHeader(big, ifd0))
        return ExifKind::None;
    WORD type = 0;
    uint32_t count = 0;
    BYTE value[4];
    if (!tiff.FindEntry(ifd0, kTagExifIfd, type, count, value))
        return requireExifIfd ? ExifKind::None : ExifKind::Version2;
    const uint32_t exifIfd = tiff.U32(value);
    // Version: four ASCII digits stored in the value field, "0100" .. "0232".
    if (tiff.FindEntry(exifIfd, kTagExifVersion, type, count, value) && count == 4 && value[0] == '0' &&
        value[1] == '1')
        return ExifKind::Version1;
    return ExifKind::Version2;
}

WORD ProbeJpeg(const ByteSource& src) {
    uint64_t pos = 2;
    WORD jfif = 0;
    for (int markers = 0; markers < kMaxMarkers; ++markers) {
        BYTE m[4];
        if (pos > src.size || src.size - pos < 4 || !src.read(pos, m, 4))
            break;
        if (m[0] != 0xFF)
            break;
        if (m[1] == 0xFF) { // fill byte before a marker
            ++pos;
            continue;
        }
        const BYTE code = m[1];
        if (code == 0xD9 || code == 0xDA) // end of image, start of scan: no more headers
            break;
        if (code == 0x01 || (code >= 0xD0 && code <= 0xD7)) { // markers without a length
            pos += 2;
            continue;
        }
        const uint32_t length = uint32_t(m[2]) << 8 | m[3];
        if (length < 2 || uint64_t(length) > src.size - pos - 2)
            break;
        const uint64_t payload = pos + 4;
        const uint32_t payloadSize = length - 2;
        if (code == 0xE1 && payloadSize >= 6 + 8) {
            BYTE id[6];
            if (src.read(payload, id, 6) && std::memcmp(id, "Exif\0\0", 6) == 0) {
                Tiff tiff(src, payload + 6, payloadSize - 6);
                const ExifKind kind = ExifOf(tiff, false);
                if (kind == ExifKind::Version1)
                    return kImageFormatExif1Jpeg;
                if (kind == ExifKind::Version2)
                    return kImageFormatExif2Jpeg;
            }
        } else if (code == 0xE0 && payloadSize >= 7 && !jfif) {
            BYTE id[7];
            if (src.read(payload, id, 7) && std::memcmp(id, "JFIF\0", 5) == 0)
                jfif = (id[5] > 1 || (id[5] == 1 && id[6] >= 2)) ? kImageFormatJfif102 : kImageFormatJfif100;
        }
        pos = payload + payloadSize;
    }
    return jfif ? jfif : kImageFormatPlainJpeg;
}

} // namespace

WORD ProbeBytes(const ByteSource& src) {
    BYTE head[4];
    if (src.size < 4 || !src.read(0, head, 4))
        return src.size < 4 ? kImageFormatUnknown : kImageFormatUnreadable;
    if (head[0] == 0xFF && head[1] == 0xD8)
        return ProbeJpeg(src);
    if ((head[0] == 'I' && head[1] == 'I') || (head[0] == 'M' && head[1] == 'M')) {
        Tiff tiff(src, 0, src.size);
        if (ExifOf(tiff, true) != ExifKind::None)
            return head[0] == 'I' ? kImageFormatExif2TiffLE : kImageFormatExif2TiffBE;
    }
    return kImageFormatUnknown;
}

WORD ProbeFile(const char* path) {
    if (!path)
        return kImageFormatUnreadable;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return kImageFormatUnreadable;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return kImageFormatUnreadable;
    }
    ByteSource src;
    src.size = uint64_t(st.st_size);
    src.read = [fd](uint64_t offset, void* out, size_t n) {
        size_t done = 0;
        while (done < n) {
            const ssize_t r = ::pread(fd, static_cast<BYTE*>(out) + done, n - done, off_t(offset + done));
            if (r <= 0)
                return false;
            done += size_t(r);
        }
        return true;
    };
    const WORD code = ProbeBytes(src);
    ::close(fd);
    return code;
}

} // namespace sorvain

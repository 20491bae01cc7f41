#include "browser/camera/DvInfoFile.h"

#include "platform/base/Files.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kHeaderSize = 16;
// The file can hold no more than the records the reader takes, each at its largest.
constexpr size_t kMaxFileSize = kHeaderSize + size_t(DV_INFO_MAX_RECORDS) * (28 + 2 * DV_INFO_MAX_TEXT);

class Reader {
  public:
    explicit Reader(const std::vector<uint8_t>& bytes) : m_bytes(bytes) {}
    bool Take(void* out, size_t count) {
        if (m_bytes.size() - m_pos < count)
            return false;
        std::memcpy(out, m_bytes.data() + m_pos, count);
        m_pos += count;
        return true;
    }
    bool U32(uint32_t& v) {
        uint8_t b[4];
        if (!Take(b, 4))
            return false;
        v = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
        return true;
    }
    bool U16(uint16_t& v) {
        uint8_t b[2];
        if (!Take(b, 2))
            return false;
        v = uint16_t(b[0] | b[1] << 8);
        return true;
    }
    bool Text(std::string& s) {
        uint32_t n = 0;
        if (!U32(n) || n > DV_INFO_MAX_TEXT || m_bytes.size() - m_pos < n)
            return false;
        s.assign(reinterpret_cast<const char*>(m_bytes.data() + m_pos), n);
        m_pos += n;
        return true;
    }

  private:
    const std::vector<uint8_t>& m_bytes;
    size_t m_pos = 0;
};

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}
void PutU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

} // namespace

DvInfoRead ReadDvInfoFile(const std::string& path, std::vector<DvStillRecord>& out) {
    if (!PathExists(path))
        return DvInfoRead::Missing;
    std::vector<uint8_t> bytes;
    if (ReadFileBytes(path, bytes, kMaxFileSize) != FileError::None)
        return DvInfoRead::Foreign;
    Reader r(bytes);
    char magic[4], version[4];
    uint32_t firstCount = 0, count = 0;
    if (!r.Take(magic, 4) || !r.Take(version, 4) || !r.U32(firstCount) || !r.U32(count))
        return DvInfoRead::Foreign;
    const bool current = std::memcmp(magic, "DVPF", 4) == 0 && std::memcmp(version, "2.00", 4) == 0;
    const bool older = std::memcmp(magic, "PXWL", 4) == 0 &&
                       (uint32_t(uint8_t(version[0])) | uint32_t(uint8_t(version[1])) << 8 |
                        uint32_t(uint8_t(version[2])) << 16 | uint32_t(uint8_t(version[3])) << 24) == 1050;
    if ((!current && !older) || count == 0)
        return DvInfoRead::Foreign;
    if (count > DV_INFO_MAX_RECORDS)
        count = DV_INFO_MAX_RECORDS;
    for (uint32_t i = 0; i < count; ++i) {
        DvStillRecord rec;
        uint32_t position = 0, kind = 0;
        if (!r.U32(position) || !r.U32(rec.date) || !r.U32(rec.time) || !r.U32(kind) || !r.U16(rec.flags) ||
            !r.U16(rec.aspect) || !r.Text(rec.name) || !r.Text(rec.path))
            break;
        rec.position = int32_t(position);
        rec.kind = int32_t(kind);
        if (!(rec.flags & DV_STILL_CURRENT_FORMAT))
            rec.position &= 0xFF;
        rec.state = 0;
        out.push_back(std::move(rec));
    }
    return DvInfoRead::Read;
}

bool WriteDvInfoFile(const std::string& path, const std::vector<DvStillRecord>& records) {
    std::vector<uint8_t> out;
    const uint32_t count = uint32_t(std::min<size_t>(records.size(), DV_INFO_MAX_RECORDS));
    out.insert(out.end(), {'D', 'V', 'P', 'F', '2', '.', '0', '0'});
    PutU32(out, count);
    PutU32(out, count);
    for (uint32_t i = 0; i < count; ++i) {
        const DvStillRecord& rec = records[i];
        if (rec.name.size() > DV_INFO_MAX_TEXT || rec.path.size() > DV_INFO_MAX_TEXT)
            return false;
        PutU32(out, uint32_t(rec.position));
        PutU32(out, rec.date);
        PutU32(out, rec.time);
        PutU32(out, uint32_t(rec.kind));
        PutU16(out, rec.flags);
        PutU16(out, rec.aspect);
        PutU32(out, uint32_t(rec.name.size()));
        out.insert(out.end(), rec.name.begin(), rec.name.end());
        PutU32(out, uint32_t(rec.path.size()));
        out.insert(out.end(), rec.path.begin(), rec.path.end());
    }
    return ReplaceFileAtomically(path, out) == FileError::None;
}

#include "platform/resources/BundleFormat.h"

#include <array>
#include <cstring>

namespace bundle_format {

namespace {

class Writer {
  public:
    void U8(uint8_t v) { out_.push_back(v); }
    void U16(uint16_t v) {
        U8(uint8_t(v));
        U8(uint8_t(v >> 8));
    }
    void U32(uint32_t v) {
        U16(uint16_t(v));
        U16(uint16_t(v >> 16));
    }
    void I16(int16_t v) { U16(uint16_t(v)); }
    void I32(int32_t v) { U32(uint32_t(v)); }
    // Texts longer than a u16 count can say are cut at a character boundary.
    void Text(const std::string& s) {
        size_t n = s.size();
        if (n > 0xFFFF) {
            n = 0xFFFF;
            while (n > 0 && (uint8_t(s[n]) & 0xC0) == 0x80)
                --n;
        }
        U16(uint16_t(n));
        out_.insert(out_.end(), s.begin(), s.begin() + std::ptrdiff_t(n));
    }
    void Bytes(const std::vector<uint8_t>& b) { out_.insert(out_.end(), b.begin(), b.end()); }
    std::vector<uint8_t> Take() { return std::move(out_); }

  private:
    std::vector<uint8_t> out_;
};

// Every read is checked against the end; the first failure sticks and names what was
// being read.
class Reader {
  public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool ok() const { return ok_; }
    size_t left() const { return ok_ ? size_ - pos_ : 0; }
    const std::string& what() const { return what_; }

    bool Need(size_t n, const char* what) {
        if (!ok_)
            return false;
        if (size_ - pos_ < n) {
            ok_ = false;
            what_ = std::string("data ends inside ") + what;
        }
        return ok_;
    }
    void Fail(const std::string& why) {
        if (ok_) {
            ok_ = false;
            what_ = why;
        }
    }
    uint8_t U8(const char* what) {
        if (!Need(1, what))
            return 0;
        return data_[pos_++];
    }
    uint16_t U16(const char* what) {
        if (!Need(2, what))
            return 0;
        uint16_t v = uint16_t(data_[pos_] | (data_[pos_ + 1] << 8));
        pos_ += 2;
        return v;
    }
    uint32_t U32(const char* what) {
        if (!Need(4, what))
            return 0;
        uint32_t v = uint32_t(data_[pos_]) | (uint32_t(data_[pos_ + 1]) << 8) |
                     (uint32_t(data_[pos_ + 2]) << 16) | (uint32_t(data_[pos_ + 3]) << 24);
        pos_ += 4;
        return v;
    }
    int16_t I16(const char* what) { return int16_t(U16(what)); }
    int32_t I32(const char* what) { return int32_t(U32(what)); }
    std::string Text(const char* what) {
        uint16_t n = U16(what);
        if (!Need(n, what))
            return {};
        std::string s(reinterpret_cast<const char*>(data_ + pos_), n);
        pos_ += n;
        return s;
    }
    const uint8_t* Skip(size_t n, const char* what) {
        if (!Need(n, what))
            return nullptr;
        const uint8_t* p = data_ + pos_;
        pos_ += n;
        return p;
    }
    bool AtEnd(const char* what) {
        if (ok_ && pos_ != size_)
            Fail(std::to_string(size_ - pos_) + " stray bytes after " + what);
        return ok_;
    }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    bool ok_ = true;
    std::string what_;
};

void EncodeItems(Writer& w, const std::vector<MenuItem>& items) {
    w.U16(uint16_t(items.size()));
    for (const MenuItem& item : items) {
        w.U32(item.flags);
        w.U32(item.id);
        w.Text(item.text);
        if (item.IsPopup())
            EncodeItems(w, item.items);
    }
}

bool DecodeItems(Reader& r, std::vector<MenuItem>& items, int depth) {
    if (depth > kMaxMenuDepth) {
        r.Fail("menu nested deeper than " + std::to_string(kMaxMenuDepth) + " levels");
        return false;
    }
    uint16_t count = r.U16("menu item count");
    // Each item takes at least 10 bytes: a count larger than the rest can hold is corrupt.
    if (r.ok() && size_t(count) * 10 > r.left()) {
        r.Fail("menu item count larger than its data");
        return false;
    }
    items.reserve(count);
    for (uint16_t i = 0; i < count && r.ok(); ++i) {
        MenuItem item;
        item.flags = r.U32("menu item flags");
        item.id = r.U32("menu item id");
        item.text = r.Text("menu item text");
        if (r.ok() && item.IsPopup())
            DecodeItems(r, item.items, depth + 1);
        items.push_back(std::move(item));
    }
    return r.ok();
}

// The tables of the CRC-32 of zip and PNG (reflected, 0xEDB88320), eight bytes a step: table 0
// is the byte-at-a-time table, table k that of a byte followed by k zero bytes.
using CrcTables = std::array<std::array<uint32_t, 256>, 8>;
constexpr CrcTables MakeCrcTables() {
    CrcTables t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[0][i] = c;
    }
    for (size_t k = 1; k < 8; ++k)
        for (uint32_t i = 0; i < 256; ++i)
            t[k][i] = t[0][t[k - 1][i] & 0xFF] ^ (t[k - 1][i] >> 8);
    return t;
}
constexpr CrcTables kCrcTables = MakeCrcTables();

} // namespace

uint32_t Crc32(const uint8_t* data, size_t size) {
    // The resource bundles are checked whole at every start: eight bytes a step.
    const auto& t = kCrcTables;
    uint32_t c = 0xFFFFFFFFu;
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        const uint32_t lo = c ^ (uint32_t(data[i]) | uint32_t(data[i + 1]) << 8 |
                                 uint32_t(data[i + 2]) << 16 | uint32_t(data[i + 3]) << 24);
        c = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^
            t[3][data[i + 4]] ^ t[2][data[i + 5]] ^ t[1][data[i + 6]] ^ t[0][data[i + 7]];
    }
    for (; i < size; ++i)
        c = t[0][(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::vector<uint8_t> EncodeMenu(const MenuTemplate& menu) {
    Writer w;
    EncodeItems(w, menu.items);
    return w.Take();
}

bool DecodeMenu(const uint8_t* data, size_t size, MenuTemplate& menu, std::string& error) {
    Reader r(data, size);
    menu = {};
    DecodeItems(r, menu.items, 1);
    if (!r.AtEnd("the menu")) {
        error = r.what();
        return false;
    }
    return true;
}

std::vector<uint8_t> EncodeDialog(const DialogTemplate& d) {
    Writer w;
    w.U32(d.style);
    w.U32(d.exStyle);
    w.I16(d.x);
    w.I16(d.y);
    w.I16(d.cx);
    w.I16(d.cy);
    w.Text(d.caption);
    w.U16(d.pointSize);
    w.Text(d.fontName);
    w.U16(uint16_t(d.controls.size()));
    for (const DialogControl& c : d.controls) {
        w.Text(c.className);
        w.I32(c.id);
        w.I16(c.x);
        w.I16(c.y);
        w.I16(c.cx);
        w.I16(c.cy);
        w.U32(c.style);
        w.U32(c.exStyle);
        w.Text(c.text);
        w.U16(uint16_t(c.items.size()));
        for (const std::string& item : c.items)
            w.Text(item);
    }
    return w.Take();
}

bool DecodeDialog(const uint8_t* data, size_t size, DialogTemplate& d, std::string& error) {
    Reader r(data, size);
    d = {};
    d.style = r.U32("dialog style");
    d.exStyle = r.U32("dialog extended style");
    d.x = r.I16("dialog rectangle");
    d.y = r.I16("dialog rectangle");
    d.cx = r.I16("dialog rectangle");
    d.cy = r.I16("dialog rectangle");
    d.caption = r.Text("dialog caption");
    d.pointSize = r.U16("dialog font size");
    d.fontName = r.Text("dialog font name");
    uint16_t count = r.U16("dialog control count");
    // The smallest control takes 26 bytes: class and text counts, id, rectangle, the two
    // styles and the entry count.
    if (r.ok() && size_t(count) * 26 > r.left())
        r.Fail("dialog control count larger than its data");
    for (uint16_t i = 0; i < count && r.ok(); ++i) {
        DialogControl c;
        c.className = r.Text("control class");
        c.id = r.I32("control id");
        c.x = r.I16("control rectangle");
        c.y = r.I16("control rectangle");
        c.cx = r.I16("control rectangle");
        c.cy = r.I16("control rectangle");
        c.style = r.U32("control style");
        c.exStyle = r.U32("control extended style");
        c.text = r.Text("control text");
        uint16_t items = r.U16("control entry count");
        if (r.ok() && size_t(items) * 2 > r.left())
            r.Fail("control entry count larger than its data");
        for (uint16_t k = 0; k < items && r.ok(); ++k)
            c.items.push_back(r.Text("control entry"));
        d.controls.push_back(std::move(c));
    }
    if (!r.AtEnd("the dialog")) {
        error = r.what();
        return false;
    }
    return true;
}

std::vector<uint8_t> EncodeAccelerators(const AcceleratorTable& table) {
    Writer w;
    w.U16(uint16_t(table.entries.size()));
    for (const ACCEL& a : table.entries) {
        w.U8(a.fVirt);
        w.U16(a.key);
        w.U16(a.cmd);
    }
    return w.Take();
}

bool DecodeAccelerators(const uint8_t* data, size_t size, AcceleratorTable& table, std::string& error) {
    Reader r(data, size);
    table = {};
    uint16_t count = r.U16("accelerator count");
    if (r.ok() && size_t(count) * 5 != r.left())
        r.Fail("accelerator count does not match its data");
    for (uint16_t i = 0; i < count && r.ok(); ++i) {
        ACCEL a;
        a.fVirt = r.U8("accelerator flags");
        a.key = r.U16("accelerator key");
        a.cmd = r.U16("accelerator command");
        table.entries.push_back(a);
    }
    if (!r.AtEnd("the accelerators")) {
        error = r.what();
        return false;
    }
    return true;
}

std::vector<uint8_t> EncodeIcon(const IconResource& icon) {
    Writer w;
    w.U16(uint16_t(icon.images.size()));
    for (const IconImage& img : icon.images) {
        w.I16(int16_t(img.hotSpot.x));
        w.I16(int16_t(img.hotSpot.y));
        w.U32(uint32_t(img.packedBitmap.size()));
        w.Bytes(img.packedBitmap);
    }
    return w.Take();
}

bool DecodeIcon(const uint8_t* data, size_t size, bool isCursor, IconResource& icon, std::string& error) {
    Reader r(data, size);
    icon = {};
    icon.isCursor = isCursor;
    uint16_t count = r.U16("picture count");
    if (r.ok() && count == 0)
        r.Fail("an icon without pictures");
    for (uint16_t i = 0; i < count && r.ok(); ++i) {
        IconImage img;
        img.hotSpot.x = r.I16("hot spot");
        img.hotSpot.y = r.I16("hot spot");
        uint32_t n = r.U32("picture size");
        const uint8_t* p = r.Skip(n, "picture");
        if (!p)
            break;
        size_t needed = 0;
        std::string why;
        if (!CheckPackedBitmap(p, n, needed, why)) {
            r.Fail("picture: " + why);
            break;
        }
        BITMAPINFOHEADER h;
        std::memcpy(&h, p, sizeof h);
        if (h.biBitCount != 32 || h.biCompression != BI_RGB) {
            r.Fail("picture is not a plain 32-bit bitmap");
            break;
        }
        if (img.hotSpot.x < 0 || img.hotSpot.y < 0 || img.hotSpot.x >= h.biWidth ||
            img.hotSpot.y >= h.biHeight) {
            r.Fail("hot spot outside the picture");
            break;
        }
        img.width = h.biWidth;
        img.height = h.biHeight;
        img.packedBitmap.assign(p, p + needed);
        icon.images.push_back(std::move(img));
    }
    if (!r.AtEnd("the pictures")) {
        error = r.what();
        return false;
    }
    return true;
}

size_t RowStride(LONG width, WORD bitCount) {
    if (width <= 0 || width > 0x7FFF || bitCount == 0 || bitCount > 32)
        return 0;
    return ((size_t(width) * bitCount + 31) / 32) * 4;
}

bool CheckPackedBitmap(const uint8_t* data, size_t size, size_t& bytes, std::string& error) {
    if (size < sizeof(BITMAPINFOHEADER)) {
        error = "bitmap shorter than its header";
        return false;
    }
    BITMAPINFOHEADER h;
    std::memcpy(&h, data, sizeof h);
    if (h.biSize != sizeof(BITMAPINFOHEADER)) {
        error = "bitmap header of an unknown size";
        return false;
    }
    if (h.biWidth <= 0 || h.biWidth > 0x7FFF || h.biHeight <= 0 || h.biHeight > 0x7FFF) {
        error = "bitmap size out of range (rows must be stored bottom-up)";
        return false;
    }
    if (h.biPlanes != 1) {
        error = "bitmap with more than one plane";
        return false;
    }
    const WORD bits = h.biBitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
        error = "bitmap depth of " + std::to_string(bits) + " bits";
        return false;
    }
    size_t masks = 0;
    if (h.biCompression == BI_BITFIELDS && (bits == 16 || bits == 32))
        masks = 12;
    else if (h.biCompression != BI_RGB) {
        error = "compressed bitmap";
        return false;
    }
    size_t colours = h.biClrUsed;
    if (bits <= 8) {
        const size_t most = size_t(1) << bits;
        if (colours == 0)
            colours = most;
        if (colours > most) {
            error = "colour table larger than the depth allows";
            return false;
        }
    } else if (colours > 256) {
        error = "colour table larger than 256 entries";
        return false;
    }
    const size_t stride = RowStride(h.biWidth, bits);
    const size_t pixels = stride * size_t(h.biHeight);
    bytes = sizeof h + masks + colours * 4 + pixels;
    if (h.biSizeImage != 0 && h.biSizeImage != pixels) {
        error = "bitmap image size disagrees with its width and height";
        return false;
    }
    if (size < bytes) {
        error = "bitmap data ends before its last row";
        return false;
    }
    return true;
}

} // namespace bundle_format

#include "PreviewPicture.h"

#include "outside/include/Ulmeric32.h"
#include "platform/base/Library.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

bool IsDvStillName(const std::string& path) {
    if (path.size() < 4)
        return false;
    std::string tail = path.substr(path.size() - 4);
    for (char& c : tail)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return tail == ".dvf";
}

uint32_t Le32(const BYTE* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// A DV still through the decoder's full-frame shape: a bottom-up 24-bit packed bitmap.
GdkPixbuf* LoadDvStill(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "the file cannot be opened";
        return nullptr;
    }
    const std::vector<BYTE> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    HMODULE decoder = LoadLibrary("Ulmeric32");
    auto decode = decoder ? reinterpret_cast<DvcdecProc>(GetProcAddress(decoder, "dvcdec")) : nullptr;
    if (!decode) {
        error = "the DV still decoder is missing";
        if (decoder)
            FreeLibrary(decoder);
        return nullptr;
    }
    std::vector<BYTE> out(DV_OUTPUT_BYTES);
    DvDecodeRecord record;
    record.source = file.data();
    record.sourceLength = file.size();
    record.destination = out.data();
    record.destinationLength = out.size();
    record.flags = DV_MODE_FULL;
    const SHORT result = decode(&record);
    FreeLibrary(decoder);
    if (result != DV_OK) {
        error = "the DV still cannot be decoded";
        return nullptr;
    }
    // The 40-byte header gives the size; rows are padded to 4 bytes.
    const int width = int(Le32(out.data() + 4));
    const int height = int(Le32(out.data() + 8));
    const size_t stride = (size_t(width) * 3 + 3) & ~size_t(3);
    if (width <= 0 || height <= 0 || 40 + stride * size_t(height) > out.size()) {
        error = "the DV still has no picture";
        return nullptr;
    }
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, width, height);
    guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
    const int rowstride = gdk_pixbuf_get_rowstride(pixbuf);
    for (int y = 0; y < height; ++y) {
        const BYTE* src = out.data() + 40 + stride * size_t(height - 1 - y);
        guchar* dst = pixels + size_t(y) * size_t(rowstride);
        for (int x = 0; x < width; ++x) {
            dst[3 * x] = src[3 * x + 2];
            dst[3 * x + 1] = src[3 * x + 1];
            dst[3 * x + 2] = src[3 * x];
        }
    }
    return pixbuf;
}

} // namespace

GdkPixbuf* LoadPreviewPicture(const std::string& path, std::string& error) {
    if (IsDvStillName(path))
        return LoadDvStill(path, error);
    GError* failure = nullptr;
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file(path.c_str(), &failure);
    if (!pixbuf) {
        error = failure ? failure->message : "the file cannot be read";
        if (failure)
            g_error_free(failure);
        return nullptr;
    }
    // Pictures from cameras are shown upright.
    GdkPixbuf* upright = gdk_pixbuf_apply_embedded_orientation(pixbuf);
    g_object_unref(pixbuf);
    return upright;
}

#include "outside/trellic/BmpFile.h"

#include <cstring>

namespace trellic {

bool PackedFromBmpFile(const std::vector<BYTE>& file, std::vector<BYTE>& packed) {
    if (file.size() < sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) || file[0] != 'B' || file[1] != 'M')
        return false;
    BITMAPFILEHEADER fh;
    std::memcpy(&fh, file.data(), sizeof fh);
    BITMAPINFOHEADER h;
    std::memcpy(&h, file.data() + sizeof fh, sizeof h);
    const uint64_t infoEnd = sizeof fh + uint64_t(h.biSize);
    if (h.biSize < 40 || infoEnd > file.size() || h.biWidth <= 0 || h.biHeight <= 0 ||
        h.biCompression != BI_RGB)
        return false;
    const int bpp = h.biBitCount;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return false;
    const uint64_t colours = h.biClrUsed ? h.biClrUsed : (bpp <= 8 ? (1u << bpp) : 0);
    if (colours > 256 && bpp <= 8)
        return false;
    const uint64_t tableEnd = infoEnd + 4 * colours;
    const uint64_t stride = imagecodec::DibStride(h.biWidth, bpp);
    const uint64_t image = stride * uint64_t(h.biHeight);
    // The pixels start at the offset the file header gives, which may leave a gap after the
    // table; they must not overlap it and must end inside the file.
    if (tableEnd > file.size() || fh.bfOffBits < tableEnd || fh.bfOffBits > file.size() ||
        image > file.size() - fh.bfOffBits)
        return false;
    BITMAPINFOHEADER out = h;
    out.biSize = 40;
    out.biSizeImage = DWORD(image);
    packed.resize(size_t(40 + 4 * colours + image));
    std::memcpy(packed.data(), &out, 40);
    std::memcpy(packed.data() + 40, file.data() + infoEnd, size_t(4 * colours));
    std::memcpy(packed.data() + 40 + 4 * colours, file.data() + fh.bfOffBits, size_t(image));
    return true;
}

std::vector<BYTE> BmpFileOf(const imagecodec::DibView& view) {
    const size_t stride = imagecodec::DibStride(view.width, 24);
    const size_t image = stride * size_t(view.height);
    std::vector<BYTE> file(14 + 40 + image, 0);
    BITMAPFILEHEADER fh{0x4D42, DWORD(file.size()), 0, 0, 54};
    BITMAPINFOHEADER h{40, view.width, view.height, 1, 24, BI_RGB, DWORD(image), 0, 0, 0, 0};
    std::memcpy(file.data(), &fh, 14);
    std::memcpy(file.data() + 14, &h, 40);
    for (int y = 0; y < view.height; ++y)
        imagecodec::DibRowToBgr(view, y, file.data() + 54 + size_t(view.height - 1 - y) * stride);
    return file;
}

} // namespace trellic

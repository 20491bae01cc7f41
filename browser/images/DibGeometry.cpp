#include "browser/images/Dib.h"

int CalcFitRect(RECT* out, int32_t boxWidth, int32_t boxHeight, int32_t imageWidth, int32_t imageHeight,
                BOOL alwaysScale) {
    if (!out || boxWidth == 0 || boxHeight == 0 || imageWidth == 0 || imageHeight == 0)
        return 1;
    int64_t width = imageWidth;
    int64_t height = imageHeight;
    if (imageWidth > boxWidth || imageHeight > boxHeight || alwaysScale) {
        const double ratioX = double(boxWidth) / double(imageWidth);
        const double ratioY = double(boxHeight) / double(imageHeight);
        const double scale = ratioY < ratioX ? ratioY : ratioX;
        width = int64_t(double(imageWidth) * scale);
        height = int64_t(double(imageHeight) * scale);
    }
    if (width > boxWidth)
        width = boxWidth;
    if (height > boxHeight)
        height = boxHeight;
    int64_t left = (int64_t(boxWidth) - width) / 2;
    int64_t top = (int64_t(boxHeight) - height) / 2;
    if (left < 0)
        left = 0;
    if (top < 0)
        top = 0;
    out->left = LONG(left);
    out->top = LONG(top);
    out->right = LONG(left + width);
    out->bottom = LONG(top + height);
    return 0;
}

namespace {

// One axis of ClipBlitRects: destination start, source offset and length.
void clip_axis(int64_t pos, int64_t areaLen, int64_t placedLen, int32_t& dest, int32_t& offset,
               int32_t& len) {
    int64_t d, o, l;
    if (pos < 0) {
        d = 0;
        o = -pos;
        l = placedLen + pos;
    } else {
        d = pos;
        o = 0;
        l = placedLen;
    }
    if (areaLen < pos + placedLen)
        l -= pos + placedLen - areaLen;
    dest = int32_t(d);
    offset = int32_t(o);
    len = int32_t(l);
}

} // namespace

int ClipBlitRects(const BlitRequest& request, DibClip* out) {
    if (!out)
        return 0;
    const int64_t wA = int64_t(request.area.right) - request.area.left;
    const int64_t hA = int64_t(request.area.bottom) - request.area.top;
    const int64_t wB = int64_t(request.placed.right) - request.placed.left;
    const int64_t hB = int64_t(request.placed.bottom) - request.placed.top;
    const int64_t x = request.x, y = request.y;
    if (wA <= 0 || hA <= 0 || wB <= 0 || hB <= 0 || x >= wA || y >= hA || x + wB <= 0 || y + hB <= 0) {
        *out = DibClip{};
        return 0;
    }
    clip_axis(x, wA, wB, out->destX, out->srcX, out->width);
    clip_axis(y, hA, hB, out->destY, out->srcY, out->height);
    return 1;
}

int SetClipRects(int32_t x, int32_t y, const CDib& destination, const SIZE* destinationSize,
                 const CDib& source, const SIZE* sourceSize, DibClip* out) {
    BlitRequest r;
    r.x = x;
    r.y = y;
    r.area.right = destinationSize ? destinationSize->cx : destination.GetWidth();
    r.area.bottom = destinationSize ? destinationSize->cy : destination.GetHeight();
    r.placed.right = sourceSize ? sourceSize->cx : source.GetWidth();
    r.placed.bottom = sourceSize ? sourceSize->cy : source.GetHeight();
    return ClipBlitRects(r, out);
}

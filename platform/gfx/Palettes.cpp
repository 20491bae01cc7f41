#include "platform/gfx/Palettes.h"

#include "platform/gfx/DeviceContext.h"

#include <algorithm>
#include <utility>

using namespace gfx;

namespace {
Palette* findPalette(HPALETTE h) {
    return HandleTable::instance().get<Palette>(h, ObjectKind::Palette);
}
} // namespace

HPALETTE CreatePalette(const LOGPALETTE* palette) {
    if (!palette || palette->palNumEntries == 0 || palette->palNumEntries > 256)
        return nullptr;
    auto* p = new Palette;
    p->entries.assign(palette->palPalEntry, palette->palPalEntry + palette->palNumEntries);
    return toHandle<HPALETTE>(p);
}

HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL) {
    DeviceContext* dc = findDc(hdc);
    Palette* p = findPalette(palette);
    if (!dc || !p)
        return nullptr;
    auto lock = HandleTable::instance().selectionLock();
    Palette* next = p == stockPalette() ? nullptr : p;
    Palette* previous = std::exchange(dc->attrs().palette, next);
    HandleTable::countSelection(next, +1);
    HandleTable::countSelection(previous, -1);
    HPALETTE previousHandle = (previous ? previous : stockPalette())->handleAs<HPALETTE>();
    lock.unlock();
    HandleTable::instance().collectPending();
    return previousHandle;
}

UINT RealizePalette(HDC hdc) {
    return findDc(hdc) ? 0 : GDI_ERROR;
}

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* out) {
    Palette* p = findPalette(palette);
    if (!p)
        return 0;
    if (!out)
        return UINT(p->entries.size());
    if (start >= p->entries.size())
        return 0;
    const UINT n = std::min<UINT>(count, UINT(p->entries.size()) - start);
    std::copy(p->entries.begin() + start, p->entries.begin() + start + n, out);
    return n;
}

UINT SetDIBColorTable(HDC hdc, UINT start, UINT count, const RGBQUAD* colors) {
    DeviceContext* dc = findDc(hdc);
    if (!dc || dc->type() != DeviceContext::Type::Memory || !dc->attrs().bitmap)
        return 0;
    return dc->attrs().bitmap->setColors(start, count, colors);
}

UINT GetDIBColorTable(HDC hdc, UINT start, UINT count, RGBQUAD* out) {
    DeviceContext* dc = findDc(hdc);
    if (!dc || !out || dc->type() != DeviceContext::Type::Memory || !dc->attrs().bitmap)
        return 0;
    const auto& colors = dc->attrs().bitmap->sectionColors();
    if (!dc->attrs().bitmap->isSection() || start >= colors.size())
        return 0;
    const UINT n = std::min<UINT>(count, UINT(colors.size()) - start);
    std::copy(colors.begin() + start, colors.begin() + start + n, out);
    return n;
}

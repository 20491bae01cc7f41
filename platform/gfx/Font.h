#pragma once

#include "platform/gfx/GdiDefs.h"
#include "platform/gfx/HandleTable.h"

namespace gfx {

class Font : public GdiObject {
  public:
    explicit Font(const LOGFONT& lf) : GdiObject(ObjectKind::Font), logFont(lf) {}
    LOGFONT logFont;
};

} // namespace gfx

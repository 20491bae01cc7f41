#include "browser/shell/FolderDropSource.h"

#include "platform/ui/system/Window.h"

SCODE CFolderDropSource::QueryContinueDrag(BOOL escapePressed, DWORD keyState) {
    const SCODE answer = COleDropSource::QueryContinueDrag(escapePressed, keyState);
    POINT p{};
    ::GetCursorPos(&p);
    const RECT square{m_start.x - 3, m_start.y - 3, m_start.x + 4, m_start.y + 4};
    if (p.x < square.left || p.x >= square.right || p.y < square.top || p.y >= square.bottom)
        m_moved = TRUE;
    if (answer == DRAGDROP_S_DROP && !m_moved)
        return DRAGDROP_S_CANCEL;
    return answer;
}

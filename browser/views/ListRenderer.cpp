#include "browser/views/ListRenderer.h"

IMPLEMENT_DYNCREATE(CListRenderer, CObject)

BOOL CListRenderer::Attach(COwnerDrawListCtrl* list) {
    m_list = list;
    return TRUE;
}

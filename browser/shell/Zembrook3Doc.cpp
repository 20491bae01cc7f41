#include "browser/shell/Zembrook3Doc.h"

IMPLEMENT_DYNCREATE(CZembrook3Doc, CDocument)

BOOL CZembrook3Doc::OnNewDocument() {
    return CDocument::OnNewDocument();
}

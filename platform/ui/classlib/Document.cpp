#include "platform/ui/classlib/Document.h"

#include "platform/ui/classlib/DocTemplate.h"
#include "platform/ui/classlib/FrameWnd.h"
#include "platform/ui/classlib/View.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

CDocument::~CDocument() {
    for (CView* v : m_views)
        v->m_pDocument = nullptr;
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);
}

BOOL CDocument::OnNewDocument() {
    DeleteContents();
    m_strPathName.clear();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(const char*) {
    DeleteContents();
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::OnCloseDocument() {
    // Closing the frames destroys the views, which leave the list themselves.
    std::vector<CView*> views = m_views;
    for (CView* v : views) {
        if (CFrameWnd* f = v->GetParentFrame())
            f->DestroyWindow();
    }
    DeleteContents();
    if (m_bAutoDelete)
        delete this;
}

void CDocument::SetTitle(const char* title) {
    m_strTitle = title ? title : "";
}

void CDocument::SetPathName(const char* path, BOOL) {
    m_strPathName = path ? path : "";
    std::string name = m_strPathName.substr(m_strPathName.rfind('/') + 1);
    SetTitle(name.c_str());
}

void CDocument::AddView(CView* view) {
    if (std::find(m_views.begin(), m_views.end(), view) == m_views.end())
        m_views.push_back(view);
    view->m_pDocument = this;
}

void CDocument::RemoveView(CView* view) {
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
    view->m_pDocument = nullptr;
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, CObject* hintObject) {
    std::vector<CView*> views = m_views;
    for (CView* v : views)
        if (v != sender)
            v->OnUpdate(sender, hint, hintObject);
}

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocTemplate && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

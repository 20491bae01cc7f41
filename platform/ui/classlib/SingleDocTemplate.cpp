#include "platform/ui/classlib/SingleDocTemplate.h"

#include "platform/ui/classlib/Document.h"
#include "platform/ui/classlib/FrameWnd.h"
#include "platform/ui/classlib/WinApp.h"

IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)

CDocument* CSingleDocTemplate::OpenDocumentFile(const char* pathName, BOOL makeVisible) {
    CDocument* doc = m_docs.empty() ? nullptr : m_docs.front();
    CFrameWnd* frame = nullptr;
    bool newDoc = false, newFrame = false;
    if (doc) {
        // One document at a time: it is reused for the next one.
        if (!doc->SaveModified())
            return nullptr;
        for (CView* v : doc->GetViews())
            if ((frame = v->GetParentFrame()) != nullptr)
                break;
    } else {
        doc = CreateNewDocument();
        if (!doc)
            return nullptr;
        newDoc = true;
    }
    auto dropNew = [&]() {
        if (newFrame && frame)
            frame->DestroyWindow();
        if (newDoc) {
            RemoveDocument(doc);
            delete doc;
        }
    };
    if (!frame) {
        frame = CreateNewFrame(doc, nullptr);
        if (!frame) {
            dropNew();
            return nullptr;
        }
        newFrame = true;
    }
    if (!pathName) {
        doc->SetTitle("無題");
        if (!doc->OnNewDocument()) {
            dropNew();
            return nullptr;
        }
    } else {
        if (!doc->OnOpenDocument(pathName)) {
            dropNew();
            return nullptr;
        }
        doc->SetPathName(pathName);
    }
    CWinApp* app = AfxGetApp();
    if (newFrame && app && !app->m_pMainWnd)
        app->m_pMainWnd = frame;
    InitialUpdateFrame(frame, doc, makeVisible);
    return doc;
}

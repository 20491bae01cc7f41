// The template of a single-document application: one document, one frame, reused for
// each new or opened document.
#pragma once

#include "platform/ui/classlib/DocTemplate.h"

class CSingleDocTemplate : public CDocTemplate {
    DECLARE_DYNAMIC(CSingleDocTemplate)
  public:
    using CDocTemplate::CDocTemplate;
    CDocument* OpenDocumentFile(const char* pathName, BOOL makeVisible = TRUE) override;
};

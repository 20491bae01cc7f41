// CZembrook3Doc: the browser's document. It keeps nothing: the frame and its view need one
// to exist.
#pragma once

#include "platform/ui/classlib/Document.h"

class CZembrook3Doc : public CDocument {
    DECLARE_DYNCREATE(CZembrook3Doc)

  public:
    BOOL OnNewDocument() override;
};

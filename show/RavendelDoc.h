// CRavendelDoc: the slide-show program's document. The slides live in the view; the
// document holds nothing and nothing is saved.
#pragma once

#include "platform/ui/classlib/Document.h"

class CRavendelDoc : public CDocument {
    DECLARE_DYNCREATE(CRavendelDoc)
};

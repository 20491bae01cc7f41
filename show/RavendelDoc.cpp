#include "show/RavendelDoc.h"

IMPLEMENT_DYNCREATE(CRavendelDoc, CDocument)

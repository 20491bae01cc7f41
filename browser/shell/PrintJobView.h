// What printing needs from the view whose items it prints: its item store, the filter it
// shows, a way to make its list show the store again, the window it prints for, and the
// routine that opens the print preview. The thumbnail view implements it; tests give a
// small view of their own.
#pragma once

#include "platform/ui/classlib/View.h"

class CItemStore;
struct CPrintPreviewState;
struct CRuntimeClass;
struct PrintJobParams;

class IPrintJobView {
  public:
    virtual ~IPrintJobView() = default;

    virtual CItemStore* GetItemStore() = 0;
    // The filter kind the view shows now (kFilterAll ...).
    virtual int GetFilterKind() = 0;
    // The list control recomputes its scroll bar and redraws after the store's shown list
    // was rebuilt.
    virtual void RefreshList() = 0;
    // The view window itself: the parent of the status dialog, the preview's print view.
    virtual CView* GetPrintView() = 0;
    // Opens the print preview with the preview class, its state and the parameters
    // (normally OpenCustomPreview). FALSE when it could not; the caller then deletes the
    // state.
    virtual BOOL DoCustomPreview(const CRuntimeClass* previewClass, CPrintPreviewState* state,
                                 const PrintJobParams* params) = 0;
};

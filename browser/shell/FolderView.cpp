#include "browser/shell/FolderView.h"

namespace {
IFolderView* g_view = nullptr; // user-interface thread only
}

void SetMainFolderView(IFolderView* view) {
    g_view = view;
}

IFolderView* GetMainFolderView() {
    return g_view;
}

// Marlquin, the browser.
#include "browser/shell/MarlquinApp.h"
#include "platform/ui/dialogs/FileOperationDialogs.h"

namespace {
CMarlquinApp theApp;
}

int main(int argc, char** argv) {
    // Copies, moves and deletions ask and show their progress in the program's windows.
    CFileOperationDialogs fileOperationDialogs;
    return AfxWinMain(argc, argv);
}

// Marlquin, the browser.
#include "browser/shell/MarlquinApp.h"
#include "platform/base/Paths.h"
#include "platform/base/ShellAssociations.h"
#include "platform/ui/dialogs/FileOperationDialogs.h"

namespace {
CMarlquinApp theApp;
}

int main(int argc, char** argv) {
    // Copies, moves and deletions ask and show their progress in the program's windows.
    CFileOperationDialogs fileOperationDialogs;
    // The camera's still files open in the preview program beside the browser.
    if (!HasOpenCommand(".dvf"))
        SetOpenCommand(".dvf", GetExecutableFolder() + "/Hollisard");
    return AfxWinMain(argc, argv);
}

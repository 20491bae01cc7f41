#include "platform/resources/startup/ResourceLibraries.h"

#include "platform/resources/Resources.h"
#include "platform/ui/MessageBox.h"

std::string ResourceLibraryMissingText(const char* libraryName) {
    return std::string("Not Found ") + (libraryName ? libraryName : "");
}

HINSTANCE BindResourceLibrary(const char* libraryName, UINT type) {
    HINSTANCE module = LoadResourceLibrary(libraryName);
    if (!module)
        AfxMessageBox(ResourceLibraryMissingText(libraryName).c_str(), type);
    return module;
}

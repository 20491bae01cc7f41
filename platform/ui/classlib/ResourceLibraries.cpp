#include "platform/ui/classlib/ResourceLibraries.h"

#include "platform/resources/Resources.h"
#include "platform/ui/classlib/AppMessageBox.h"

#include <cstdio>

std::string ResourceLibraryMissingText(const char* libraryName) {
    return std::string("Not Found ") + (libraryName ? libraryName : "");
}

HINSTANCE BindResourceLibrary(const char* libraryName, UINT type) {
    HINSTANCE module = LoadResourceLibrary(libraryName);
    if (!module) {
        // The box says only what the user can act on; why the file was refused goes to
        // the trace output.
        std::fprintf(stderr, "%s\n", LastResourceLibraryError().c_str());
        AfxMessageBox(ResourceLibraryMissingText(libraryName).c_str(), type);
    }
    return module;
}

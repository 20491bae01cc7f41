// Marlquin, the browser.
#include "browser/shell/MarlquinApp.h"

namespace {
CMarlquinApp theApp;
}

int main(int argc, char** argv) {
    return AfxWinMain(argc, argv);
}

// Ravendel, the slide-show program.
#include "show/RavendelApp.h"

namespace {
CRavendelApp theApp;
}

int main(int argc, char** argv) {
    return AfxWinMain(argc, argv);
}

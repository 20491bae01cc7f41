#include "browser/views/tests/ViewDialogsFixture.h"

namespace viewdlg_test {

BEGIN_MESSAGE_MAP(CTestFrame, CFrameWnd)
ON_COMMAND(kCmdShowFound, OnShowFound)
END_MESSAGE_MAP()

} // namespace viewdlg_test

// GIO's MIME and application databases and the font library keep what they load on first
// use for the life of the process.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libgio-2.0.so\nleak:libfontconfig.so\nleak:libpango\n";
}

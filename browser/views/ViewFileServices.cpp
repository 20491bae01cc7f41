#include "browser/views/ViewFileServices.h"

#include "browser/images/PathUtil.h"
#include "platform/base/FileOperation.h"
#include "platform/base/Files.h"

#include <atomic>

namespace {

// The platform's engine and the file's own times, for a view without a main frame.
class CPlainViewFileServices : public IViewFileServices {
  public:
    int Rename(const std::string& from, const std::string& to) override {
        const std::string source = from + '\0';
        const std::string target = to + '\0';
        SHFILEOPSTRUCTA op;
        op.wFunc = FO_RENAME;
        op.pFrom = source.c_str();
        op.pTo = target.c_str();
        op.fFlags = FOF_MULTIDESTFILES | FOF_ALLOWUNDO;
        const int result = SHFileOperationA(&op);
        return op.fAnyOperationsAborted ? 1 : result;
    }
    BOOL GetFileTimes(const std::string& path, FILETIME* creation, FILETIME* lastWrite) override {
        if (path.empty() || !PathExists(path))
            return FALSE;
        ::GetFileTimes(path, creation, nullptr, lastWrite);
        return TRUE;
    }
};

CPlainViewFileServices g_plain;
std::atomic<IViewFileServices*> g_installed{nullptr};

} // namespace

IViewFileServices* SetViewFileServices(IViewFileServices* services) {
    return g_installed.exchange(services);
}

IViewFileServices& GetViewFileServices() {
    IViewFileServices* s = g_installed.load();
    return s ? *s : g_plain;
}

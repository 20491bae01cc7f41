#include "platform/base/FileOperationUi.h"

#include <atomic>
#include <cstdio>

namespace {
std::atomic<IFileOperationUi*> g_installed{nullptr};
constexpr uint64_t kFileWeight = 64 * 1024;
} // namespace

int FileOperationProgress::Percent() const {
    const long double total = (long double)bytesTotal + (long double)filesTotal * kFileWeight;
    if (total <= 0)
        return 0;
    const long double done = (long double)bytesDone + (long double)filesDone * kFileWeight;
    const int p = int(done * 100 / total);
    return p < 0 ? 0 : p > 100 ? 100 : p;
}

void NoFileOperationUi::ShowError(HWND, const FileOperationFailure& failure) {
    std::fprintf(stderr, "%s\n", failure.text.c_str());
}

IFileOperationUi* SetFileOperationUi(IFileOperationUi* ui) {
    return g_installed.exchange(ui);
}

IFileOperationUi& GetFileOperationUi() {
    static NoFileOperationUi none;
    IFileOperationUi* ui = g_installed.load();
    return ui ? *ui : none;
}

#include "browser/views/ViewTransfer.h"

#include <atomic>

namespace {
std::atomic<IViewTransfer*> g_transfer{nullptr};
} // namespace

IViewTransfer* SetViewTransfer(IViewTransfer* transfer) {
    return g_transfer.exchange(transfer);
}

IViewTransfer* GetViewTransfer() {
    return g_transfer.load();
}

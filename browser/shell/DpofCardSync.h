// Keeps a card's print order in step with its files: the jobs of pictures that are no
// longer on the card are removed and the order is written back (without a progress
// window) when any were. Pictures off the card are left as they are.
#pragma once

#include "browser/shell/DpofReporter.h"
#include "browser/shell/PrintOrderSync.h"
#include "platform/base/WinTypes.h"

#include <functional>
#include <string>

class CPrintOrder;

enum class DpofSyncResult {
    NoCard,    // no card folder given and none found
    NoOrder,   // the card has no order file
    InStep,    // every picture is there; nothing written
    Rewritten, // jobs were removed and the order written back
    Failed,    // the order could not be read or written (reported)
};

class CDpofCardSync : public IPrintOrderSync {
  public:
    // The card folder to use when a caller names none; by default a one-shot scan of the
    // drive monitor ("" when it finds no card).
    using CardLocator = std::function<std::string()>;

    // `texts` is the bundle the order's lines come from; `reporter` (optional) hears of
    // failures.
    explicit CDpofCardSync(HINSTANCE texts, IDpofReporter* reporter = nullptr);

    void SyncWithCard(const std::string& cardFolder) override { Sync(cardFolder); }
    // The same with its outcome. A folder that no longer exists stands for the card that
    // holds its nearest remaining parent. With `order` given and holding the jobs of that card (as
    // after the dialog wrote them), those are purged instead of reading the file again.
    DpofSyncResult Sync(const std::string& cardFolder, CPrintOrder* order = nullptr);

    void SetCardLocator(CardLocator locator) { m_locator = std::move(locator); }
    // For tests: the format probe of the orders this object reads.
    void SetFormatProbe(std::function<WORD(const std::string&)> probe) { m_probe = std::move(probe); }

  private:
    HINSTANCE m_texts = nullptr;
    IDpofReporter* m_reporter = nullptr;
    CardLocator m_locator;
    std::function<WORD(const std::string&)> m_probe;
};

// A card's print order (MISC/AUTPRINT.MRK): the jobs read from the card, in file order,
// and the changes of the print-order dialog, written back in the DPOF form with a backup
// of the previous file beside it. The new file replaces the old one only when it is
// complete, so a card that fills up, is write-protected, fails or is cancelled keeps its
// previous order.
#pragma once

#include "browser/shell/DpofEntry.h"
#include "browser/shell/DpofProgress.h"
#include "browser/shell/DpofReporter.h"
#include "platform/base/WinTypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CDpofFile;

// At most this many jobs are written, and a quantity is at most this.
constexpr int32_t kDpofMaxJobs = 999;
constexpr int32_t kDpofMaxQuantity = 999;
// The dialog asks before writing an order of this many pictures or more.
constexpr size_t kDpofWarnJobs = 1000;

// Text ids of the job lines in the browser's resource bundle.
constexpr UINT kDpofJobText = 21003;    // "[JOB]"
constexpr UINT kDpofPidText = 21004;    // "PRT PID = " and the job number
constexpr UINT kDpofTypeText = 21005;   // "PRT TYP = STD"
constexpr UINT kDpofQtyText = 21006;    // "PRT QTY = " and the quantity
constexpr UINT kDpofFormatText = 21007; // "IMG FMT = " and the format name
constexpr UINT kDpofSourceText = 21008; // the picture line; the path goes in at kDpofSourceAt
constexpr size_t kDpofSourceAt = 14;

// The format name of a probe code of the picture format library ("" for any other code).
const char* DpofFormatName(WORD probeCode);

enum class DpofWriteResult {
    Written,
    Cancelled, // by the progress window; the previous order is in place
    Failed,    // reported; the previous order is in place
};

class CPrintOrder {
  public:
    // The picture format probe; the picture format library by default.
    using FormatProbe = std::function<WORD(const std::string& path)>;

    CPrintOrder();

    // Reads the order of the card whose root is `cardRoot`. A card without an order file
    // has an empty order. 1, or 0 after a report (the card cannot be read: string 20038;
    // the file cannot be opened or read for another reason: 20014, an error); on 0 the
    // order held before is kept as it was.
    BOOL Read(const std::string& cardRoot, IDpofReporter* reporter);
    // The same from an open file (the lines of a card whose root is `cardRoot`); 0 when the
    // file failed under the reader.
    BOOL ReadFrom(CDpofFile& file, const std::string& cardRoot);

    // Writes the order to the card: the previous file is copied to the backup first, then
    // the new file replaces it once complete. `progress` (optional) follows the jobs and
    // may cancel. A failure is reported with string 20037 (an error).
    DpofWriteResult Write(HINSTANCE texts, IDpofReporter* reporter, IDpofProgress* progress = nullptr);
    // The bytes of the whole file, as Write writes them; false when a text is missing.
    bool Format(HINSTANCE texts, std::string& bytes);

    // Takes the dialog's pictures into the order: an entry of the same path (the whole
    // path, in any case) takes a nonzero quantity or is removed by 0; a new picture with a
    // nonzero quantity is appended. The rest of the order stays as it was.
    void MergeIntoOrder(const std::vector<CDpofEntry>& dialogList);
    // Looks every picture up again and removes the entries whose picture is no longer on
    // the card (not those off the card). The number removed.
    size_t PurgeMissing();

    // The entry of a picture (the path below the card root, any case), or none.
    const CDpofEntry* Find(const std::string& cardPath) const;
    int32_t GetTotal() const;

    const std::string& GetCardRoot() const { return m_cardRoot; }
    void SetCardRoot(const std::string& root) { m_cardRoot = root; }
    std::vector<CDpofEntry>& GetEntries() { return m_entries; }
    const std::vector<CDpofEntry>& GetEntries() const { return m_entries; }
    // 1 when the quantity line of the jobs read came after their picture lines.
    int GetQuantityLast() const { return m_quantityLast; }
    void SetQuantityLast(int last) { m_quantityLast = last ? 1 : 0; }
    void SetFormatProbe(FormatProbe probe) { m_probe = std::move(probe); }
    void Clear();

  private:
    bool FormatJob(HINSTANCE texts, size_t index, std::string& bytes);

    std::string m_cardRoot;
    std::vector<CDpofEntry> m_entries;
    int m_quantityLast = 0;
    FormatProbe m_probe;
};

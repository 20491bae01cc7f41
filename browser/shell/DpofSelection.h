// The pictures the print-order dialog works on: one entry per selected JPEG picture of the
// view, sorted by path without regard to case, each with the quantity the order gives it,
// the picture shown and the running total. The dialog's controls call the operations
// below and show what they leave; the preview draws the thumbnail of PreviewRecord into
// PreviewRect.
#pragma once

#include "browser/shell/DpofEntry.h"
#include "browser/shell/DpofReporter.h"
#include "platform/base/WinTypes.h"

#include <cstdint>
#include <string>
#include <vector>

class CItemInfo;
class CItemStore;
class CPrintOrder;

class CDpofSelection {
  public:
    // Walks the store's shown list in order and takes the selected records. A name that
    // does not end in ".jpg" (any case) is refused with string 21057, one whose base name
    // is too long with 21056, one whose path below the card root cannot go into the file
    // with 21055, each as a warning naming the file; the walk goes on. Every accepted
    // picture takes its quantity from `order` (0 when it has none). The total starts as
    // the order's. The number of pictures taken; the first is shown.
    size_t Build(CItemStore& store, const std::string& folder, const CPrintOrder& order,
                 IDpofReporter* reporter);
    // The same for a list of names in the view's order (without a store).
    size_t Build(const std::vector<std::string>& selectedNames, const std::string& folder,
                 const CPrintOrder& order, IDpofReporter* reporter);

    const std::vector<CDpofEntry>& GetEntries() const { return m_entries; }
    size_t GetCount() const { return m_entries.size(); }
    bool IsEmpty() const { return m_entries.empty(); }
    // The picture shown, -1 when there is none.
    int GetCurrent() const { return m_current; }
    const CDpofEntry* GetCurrentEntry() const;
    int32_t GetQuantity() const; // of the picture shown; 0 without one
    int32_t GetTotal() const { return m_total; }
    // Whether the picture shown is printed (radio "print", the quantity edit enabled).
    bool IsPrinted() const { return GetQuantity() != 0; }

    // Combo box: shows picture `index` (ignored when out of range).
    void Select(int index);
    // Picture spin: a negative step shows the next picture, a positive one the previous
    // one, never past either end.
    void StepPicture(int step);
    // Radio "print": a picture at 0 goes to 1.
    void SetPrint();
    // Radio "do not print": the picture goes to 0.
    void SetDoNotPrint();
    // The quantity edit changed (clamped to 0-999).
    void SetQuantity(int32_t quantity);
    // Quantity spin: a negative step adds 1 up to 999, a positive one takes 1 down to 1.
    void StepQuantity(int step);
    // Every picture takes `quantity` (clamped to 0-999).
    void ApplyToAll(int32_t quantity);

    // The record of the view's store whose thumbnail the preview shows (the selected
    // record of the shown picture's name), or none. Call with the store's lock held.
    CItemInfo* PreviewRecord(CItemStore& store) const;
    // Where a thumbnail of width x height goes in the preview frame: scaled to fit and
    // centred in the largest centred square of the frame. Empty for an empty size.
    static RECT PreviewRect(const RECT& frame, LONG width, LONG height);

  private:
    void Take(const std::string& name, const std::string& folder, const std::string& root,
              const CPrintOrder& order, IDpofReporter* reporter);
    void Finish(const CPrintOrder& order);

    std::vector<CDpofEntry> m_entries;
    int m_current = -1;
    int32_t m_total = 0;
};

// The offering side of data: formats cached as global memory, offered to a drag or put on
// the clipboard.
#pragma once

#include "platform/ui/classlib/CmdTarget.h"
#include "platform/ui/classlib/OleDataObject.h"
#include "platform/ui/system/Rect.h"

class COleDropSource;

class COleDataSource : public CCmdTarget {
  public:
    COleDataSource() = default;
    // The data source owns the block from now on (it is freed here: the bytes are kept).
    // A description that asks for another medium than global memory is refused and the
    // block stays the caller's.
    void CacheGlobalData(CLIPFORMAT format, HGLOBAL block, LPFORMATETC formatEtc = nullptr);
    void Empty();
    // Runs the drag (the press in progress holds the pointer): it begins when the pointer
    // leaves `startRect` (screen coordinates; null: the drag distance around the pointer).
    // The effect the target took; DROPEFFECT_NONE when the drag did not begin, was cancelled
    // or refused.
    DROPEFFECT DoDragDrop(DWORD effects = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK,
                          const RECT* startRect = nullptr, COleDropSource* dropSource = nullptr);
    // Puts every format on the clipboard, this program its owner.
    void SetClipboard();
    // Asks that what this program owns on the clipboard stays after it ends.
    static void FlushClipboard();

    DataObject& Data() { return data_; }

  private:
    DataObject data_;
};

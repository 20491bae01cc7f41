// The receiving side of data: what a drop target is given (and what the clipboard holds,
// through AttachClipboard). Data come as global memory blocks that the caller frees.
#pragma once

#include "platform/ui/classlib/CmdTarget.h"
#include "platform/ui/system/Clipboard.h"
#include "platform/ui/system/DataObject.h"
#include "platform/ui/system/Rect.h"

#include <memory>

using CLIPFORMAT = WORD;
using DROPEFFECT = DWORD;

constexpr DWORD DVASPECT_CONTENT = 1;
constexpr DWORD TYMED_HGLOBAL = 1;

// Which format, in which aspect and medium. Only global memory in the content aspect is
// kept; a description asking for another medium finds nothing.
struct FORMATETC {
    CLIPFORMAT cfFormat = 0;
    void* ptd = nullptr;
    DWORD dwAspect = DVASPECT_CONTENT;
    LONG lindex = -1;
    DWORD tymed = TYMED_HGLOBAL;
};
using LPFORMATETC = FORMATETC*;

class COleDataObject {
  public:
    COleDataObject() = default;
    ~COleDataObject();
    COleDataObject(const COleDataObject&) = delete;
    COleDataObject& operator=(const COleDataObject&) = delete;

    // Looks at `data` (not owned) until Detach or Release.
    void Attach(DataObject* data);
    DataObject* Detach();
    void Release();
    // A copy of what is on the clipboard now (ours or another program's).
    BOOL AttachClipboard();

    BOOL IsDataAvailable(CLIPFORMAT format, LPFORMATETC formatEtc = nullptr) const;
    // A new block with the data (the caller frees it), null when the format is not there
    // or its bytes have not come yet.
    HGLOBAL GetGlobalData(CLIPFORMAT format, LPFORMATETC formatEtc = nullptr) const;
    // The formats offered, in order (BeginEnumFormats/GetNextFormat walk them too).
    void BeginEnumFormats();
    BOOL GetNextFormat(LPFORMATETC formatEtc);

    DataObject* Data() const { return data_; }

  private:
    static bool Kept(const FORMATETC* formatEtc);
    DataObject* data_ = nullptr;
    std::unique_ptr<DataObject> owned_; // the clipboard's copy
    std::vector<UINT> enumerated_;
    size_t next_ = 0;
};

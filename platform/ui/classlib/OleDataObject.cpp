#include "platform/ui/classlib/OleDataObject.h"

#include "platform/ui/system/Clipboard.h"

COleDataObject::~COleDataObject() {
    Release();
}

void COleDataObject::Attach(DataObject* data) {
    Release();
    data_ = data;
}

DataObject* COleDataObject::Detach() {
    DataObject* d = data_;
    data_ = nullptr;
    if (owned_.get() == d)
        owned_.release();
    return d;
}

void COleDataObject::Release() {
    data_ = nullptr;
    owned_.reset();
    enumerated_.clear();
    next_ = 0;
}

BOOL COleDataObject::AttachClipboard() {
    Release();
    if (!OpenClipboard(nullptr))
        return FALSE;
    auto copy = std::make_unique<DataObject>();
    for (UINT f = EnumClipboardFormats(0); f; f = EnumClipboardFormats(f))
        if (HGLOBAL h = GetClipboardData(f))
            copy->SetGlobal(f, h);
    CloseClipboard();
    owned_ = std::move(copy);
    data_ = owned_.get();
    return TRUE;
}

bool COleDataObject::Kept(const FORMATETC* fe) {
    return !fe || ((fe->tymed & TYMED_HGLOBAL) && fe->dwAspect == DVASPECT_CONTENT && fe->lindex == -1);
}

BOOL COleDataObject::IsDataAvailable(CLIPFORMAT format, LPFORMATETC formatEtc) const {
    return data_ && Kept(formatEtc) && data_->Has(format) ? TRUE : FALSE;
}

HGLOBAL COleDataObject::GetGlobalData(CLIPFORMAT format, LPFORMATETC formatEtc) const {
    return data_ && Kept(formatEtc) ? data_->GetGlobal(format) : nullptr;
}

void COleDataObject::BeginEnumFormats() {
    enumerated_ = data_ ? data_->Formats() : std::vector<UINT>{};
    next_ = 0;
}

BOOL COleDataObject::GetNextFormat(LPFORMATETC formatEtc) {
    if (next_ >= enumerated_.size())
        return FALSE;
    if (formatEtc) {
        *formatEtc = FORMATETC{};
        formatEtc->cfFormat = CLIPFORMAT(enumerated_[next_]);
    }
    ++next_;
    return TRUE;
}

#include "browser/shell/DpofDlg.h"

#include "browser/images/DibDraw.h"
#include "browser/images/ItemInfo.h"
#include "browser/shell/DpofCard.h"
#include "browser/shell/DpofCardSync.h"
#include "browser/shell/DpofWriteProgress.h"
#include "browser/views/ItemStore.h"
#include "platform/gfx/Gdi.h"
#include "platform/resources/Resources.h"
#include "platform/ui/classlib/PaintDC.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/system/MessageBox.h"

#include <cstdlib>

BEGIN_MESSAGE_MAP(CDpofDlg, CDialog)
ON_WM_PAINT()
ON_CONTROL(CBN_SELCHANGE, CDpofDlg::kPictureId, OnPictureChange)
ON_NOTIFY(UDN_DELTAPOS, CDpofDlg::kPictureSpinId, OnPictureSpin)
ON_BN_CLICKED(CDpofDlg::kPrintId, OnPrint)
ON_BN_CLICKED(CDpofDlg::kNoPrintId, OnNoPrint)
ON_CONTROL(EN_CHANGE, CDpofDlg::kQuantityId, OnQuantityChange)
ON_NOTIFY(UDN_DELTAPOS, CDpofDlg::kQuantitySpinId, OnQuantitySpin)
ON_BN_CLICKED(CDpofDlg::kApplyAllId, OnApplyToAll)
ON_MESSAGE(WM_CTLCOLORSTATIC, OnCtlColorStatic)
END_MESSAGE_MAP()

CDpofDlg::CDpofDlg(CItemStore& store, std::string viewFolder, CWnd* parent)
    : CDialog(kTemplateId, parent), m_store(store), m_folder(std::move(viewFolder)),
      m_reporter(nullptr, [this] { return MessageOwner(); }) {}

INT_PTR CDpofDlg::ShowForView(CItemStore& store, const std::string& viewFolder, CWnd* owner) {
    CDpofDlg dialog(store, viewFolder, owner);
    return dialog.DoModal();
}

// A box asked for before the dialog is shown (or while it closes) belongs to its owner.
HWND CDpofDlg::MessageOwner() const {
    if (m_hWnd && ::IsWindowVisible(m_hWnd))
        return m_hWnd;
    return ParentFrame();
}

// The top-level window the dialog was opened over (the view's frame when the view opened it).
HWND CDpofDlg::ParentFrame() const {
    HWND parent = m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : nullptr;
    return parent ? ::GetAncestor(parent, GA_ROOT) : nullptr;
}

BOOL CDpofDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_texts = AfxGetResourceHandle();
    m_reporter.SetTexts(m_texts);
    // The card is the one that holds the view's folder; the order is read (and later
    // written and kept in step) there.
    if (!m_order.Read(FindCardRoot(m_folder), &m_reporter)) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    if (m_selection.Build(m_store, m_folder, m_order, &m_reporter) == 0) {
        DpofNotice nothing;
        nothing.textId = kDpofNothingText;
        nothing.kind = DpofNoticeKind::Warning;
        m_reporter.Report(nothing);
        EndDialog(IDCANCEL);
        return TRUE;
    }
    SendDlgItemMessage(kQuantityId, EM_LIMITTEXT, kQuantityChars);
    SendDlgItemMessage(kPictureId, CB_RESETCONTENT);
    for (const CDpofEntry& e : m_selection.GetEntries()) {
        const std::string name = e.GetFileName();
        SendDlgItemMessage(kPictureId, CB_ADDSTRING, 0, LPARAM(reinterpret_cast<uintptr_t>(name.c_str())));
    }
    ShowCurrent();
    return TRUE;
}

void CDpofDlg::ShowCurrent() {
    m_filling = true;
    SendDlgItemMessage(kPictureId, CB_SETCURSEL, WPARAM(intptr_t(m_selection.GetCurrent())));
    const bool printed = m_selection.IsPrinted();
    CheckRadioButton(kPrintId, kNoPrintId, printed ? kPrintId : kNoPrintId);
    SetDlgItemInt(kQuantityId, UINT(m_selection.GetQuantity()), FALSE);
    // The quantity spin goes with the edit: a picture that is not printed has no quantity
    // to step (the "print" radio gives it one).
    ::EnableWindow(::GetDlgItem(m_hWnd, kQuantityId), printed);
    ::EnableWindow(::GetDlgItem(m_hWnd, kQuantitySpinId), printed);
    m_filling = false;
    ShowTotal();
    const RECT frame = PreviewFrame();
    ::InvalidateRect(m_hWnd, &frame, TRUE);
}

void CDpofDlg::ShowTotal() {
    SetDlgItemInt(kTotalId, UINT(m_selection.GetTotal()), TRUE);
}

// The inside of the preview's frame, in the dialog's client coordinates.
RECT CDpofDlg::PreviewFrame() const {
    RECT r{};
    HWND frame = ::GetDlgItem(m_hWnd, kPreviewId);
    if (!frame)
        return r;
    ::GetWindowRect(frame, &r);
    ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&r.left));
    ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&r.right));
    ::InflateRect(&r, -1, -1);
    return r;
}

void CDpofDlg::OnPaint() {
    CPaintDC dc(this);
    const RECT frame = PreviewFrame();
    // The store is shared with the thumbnail worker: its record is read under its lock.
    m_store.Lock();
    if (const CItemInfo* record = m_selection.PreviewRecord(m_store)) {
        const CDibHolder* thumb = record->thumbnail;
        if (thumb && thumb->dib) {
            const RECT at = CDpofSelection::PreviewRect(frame, thumb->width, thumb->height);
            if (at.right > at.left && at.bottom > at.top)
                DrawDibScaled(*thumb, dc, at.left, at.top, at.right - at.left, at.bottom - at.top, 0, 0,
                              thumb->width, thumb->height);
        }
    }
    m_store.Unlock();
}

// The preview frame shows the dialog's drawing through it: only its border is its own.
LRESULT CDpofDlg::OnCtlColorStatic(WPARAM, LPARAM control) {
    if (HandleFromValue(uintptr_t(control)) == ::GetDlgItem(m_hWnd, kPreviewId))
        return LRESULT(reinterpret_cast<uintptr_t>(GetStockObject(NULL_BRUSH)));
    return 0;
}

void CDpofDlg::OnPictureChange() {
    const int index = int(SendDlgItemMessage(kPictureId, CB_GETCURSEL));
    m_selection.Select(index);
    ShowCurrent();
}

void CDpofDlg::OnPictureSpin(NMHDR* header, LRESULT* result) {
    const auto* spin = reinterpret_cast<const NMUPDOWN*>(header);
    m_selection.StepPicture(spin->iDelta);
    ShowCurrent();
    *result = 1; // the spin keeps no position of its own
}

void CDpofDlg::OnPrint() {
    m_selection.SetPrint();
    ShowCurrent();
}

void CDpofDlg::OnNoPrint() {
    m_selection.SetDoNotPrint();
    ShowCurrent();
}

void CDpofDlg::OnQuantityChange() {
    if (m_filling)
        return;
    BOOL translated = FALSE;
    const UINT value = GetDlgItemInt(kQuantityId, &translated, FALSE);
    m_selection.SetQuantity(translated ? int32_t(value) : 0);
    ShowTotal();
}

void CDpofDlg::OnQuantitySpin(NMHDR* header, LRESULT* result) {
    const auto* spin = reinterpret_cast<const NMUPDOWN*>(header);
    *result = 1; // the edit holds the quantity, not the spin
    if (!m_selection.IsPrinted())
        return;
    m_selection.StepQuantity(spin->iDelta);
    m_filling = true;
    SetDlgItemInt(kQuantityId, UINT(m_selection.GetQuantity()), FALSE);
    m_filling = false;
    ShowTotal();
}

void CDpofDlg::OnApplyToAll() {
    BOOL translated = FALSE;
    const UINT value = GetDlgItemInt(kQuantityId, &translated, FALSE);
    m_selection.ApplyToAll(translated ? int32_t(value) : 0);
    ShowCurrent();
}

std::unique_ptr<IDpofProgress> CDpofDlg::CreateWriteProgress() {
    HWND frame = ParentFrame();
    return std::make_unique<CDpofWriteProgress>(m_texts, this, frame ? CWnd::FromHandle(frame) : this);
}

void CDpofDlg::OnCancel() {
    // While the order is written the progress window's button is the one that cancels.
    if (!m_progress)
        CDialog::OnCancel();
}

void CDpofDlg::OnOK() {
    if (m_progress)
        return;
    // The dialog's pictures go into a copy of the order, so that going back to the dialog
    // leaves the order as it was read.
    CPrintOrder merged = m_order;
    merged.MergeIntoOrder(m_selection.GetEntries());
    if (merged.GetEntries().size() >= kDpofWarnJobs) {
        std::string title, text;
        LoadString(m_texts, kDpofTooManyTitle, title);
        LoadString(m_texts, kDpofTooManyText, text);
        if (::MessageBox(m_hWnd, text.c_str(), title.c_str(), MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
            return;
    }
    m_order = std::move(merged);
    m_progress = true;
    EnableWindow(FALSE); // nothing in the dialog changes while its order is written
    {
        std::unique_ptr<IDpofProgress> progress = CreateWriteProgress();
        m_writeResult = m_order.Write(m_texts, &m_reporter, progress.get());
    }
    EnableWindow(TRUE);
    m_progress = false;
    // Only an order that reached the card is kept in step with it: after a cancel or a
    // failure the card holds the previous order, which the dialog's list no longer is.
    if (*m_writeResult == DpofWriteResult::Written)
        CDpofCardSync(m_texts, &m_reporter).Sync(m_order.GetCardRoot(), &m_order);
    EndDialog(*m_writeResult == DpofWriteResult::Written ? IDOK : IDCANCEL);
}

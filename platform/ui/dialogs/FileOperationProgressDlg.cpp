#include "platform/ui/dialogs/FileOperationProgressDlg.h"

#include "platform/base/FileOperation.h"
#include "platform/ui/system/MessageBox.h"

CFileOperationProgressDlg::CFileOperationProgressDlg() : CDialog(&m_frame, nullptr) {}

CFileOperationProgressDlg::~CFileOperationProgressDlg() {
    Close();
}

std::string CFileOperationProgressDlg::ActionOf(UINT function) {
    switch (function) {
    case FO_MOVE:
        return "ファイルを移動しています．．．";
    case FO_COPY:
        return "ファイルをコピーしています．．．";
    case FO_DELETE:
        return "ファイルを削除しています．．．";
    case FO_RENAME:
        return "ファイルの名前を変更しています．．．";
    }
    return "処理しています．．．";
}

std::string CFileOperationProgressDlg::CaptionOf(const FileOperationProgress& p) {
    if (!p.title.empty())
        return p.title;
    switch (p.function) {
    case FO_MOVE:
        return "移動中";
    case FO_COPY:
        return "コピー中";
    case FO_DELETE:
        return "削除中";
    case FO_RENAME:
        return "名前の変更中";
    }
    return "処理中";
}

BOOL CFileOperationProgressDlg::Open(HWND owner, const FileOperationProgress& progress) {
    m_simple = progress.simple;
    m_cancelled = false;
    m_frame = DialogTemplate{};
    m_frame.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
    m_frame.cx = 260;
    m_frame.caption = CaptionOf(progress);
    const DWORD line = SS_LEFTNOWORDWRAP | SS_NOPREFIX;
    int y = 7;
    m_frame.controls.push_back(
        MakeDialogControl("Static", kActionId, line, 7, y, 246, 10, ActionOf(progress.function).c_str()));
    y += 13;
    if (!m_simple) {
        m_frame.controls.push_back(MakeDialogControl("Static", kSourceId, line, 7, y, 246, 10));
        m_frame.controls.push_back(MakeDialogControl("Static", kTargetId, line, 7, y + 12, 246, 10));
        y += 24;
    }
    m_barTop = y;
    m_frame.controls.push_back(
        MakeDialogControl("Button", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 203, y + 15, 50, 14, "キャンセル"));
    m_frame.cy = y + 15 + 14 + 7;
    if (!CreateIndirect(&m_frame, owner ? CWnd::FromHandle(owner) : nullptr))
        return FALSE;
    CenterWindow(owner ? CWnd::FromHandle(owner) : nullptr);
    ShowWindow(SW_SHOWNOACTIVATE);
    Show(progress);
    UpdateWindow();
    return TRUE;
}

BOOL CFileOperationProgressDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The bar is a standard control under the lines, as wide as they are.
    RECT r{7, m_barTop, 253, m_barTop + 10};
    MapDialogRect(&r);
    if (m_bar.Create(WS_CHILD | WS_VISIBLE, r, this, kBarId))
        m_bar.SetRange32(0, 100);
    return TRUE;
}

void CFileOperationProgressDlg::SetText(int id, const std::string& text) {
    if (GetDlgItemText(id) != text)
        SetDlgItemText(id, text.c_str());
}

void CFileOperationProgressDlg::Show(const FileOperationProgress& p) {
    if (!m_simple) {
        SetText(kSourceId, p.source.empty() ? std::string() : "元：　" + p.source);
        SetText(kTargetId, p.target.empty() ? std::string() : "先：　" + p.target);
    }
    if (m_bar.m_hWnd && m_bar.GetPos() != p.Percent())
        m_bar.SetPos(p.Percent());
}

bool CFileOperationProgressDlg::Update(const FileOperationProgress& progress) {
    if (::IsWindow(m_hWnd)) {
        Show(progress);
        PumpWaiting();
    }
    return !m_cancelled;
}

void CFileOperationProgressDlg::Close() {
    if (::IsWindow(m_hWnd))
        DestroyWindow();
}

void CFileOperationProgressDlg::OnCancel() {
    // The operation stops at its next step and then closes the window.
    m_cancelled = true;
    if (HWND cancel = ::GetDlgItem(m_hWnd, IDCANCEL))
        ::EnableWindow(cancel, FALSE);
    SetText(kActionId, "キャンセルしています．．．");
}

// Serves what waits in the queue (the cancel button, painting) without waiting for more.
void CFileOperationProgressDlg::PumpWaiting() {
    MSG msg;
    while (::IsWindow(m_hWnd) && ::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // The program is ending: the operation stops, the outer loop gets the message.
            ::PostQuitMessage(int(msg.wParam));
            m_cancelled = true;
            return;
        }
        if ((msg.hwnd == m_hWnd || ::IsChild(m_hWnd, msg.hwnd)) && CWnd::WalkPreTranslateTree(m_hWnd, &msg))
            continue;
        ::PumpRetrievedMessage(msg);
    }
}

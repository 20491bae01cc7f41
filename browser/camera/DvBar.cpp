#include "browser/camera/DvBar.h"

#include "browser/camera/ConnectDlg.h"
#include "browser/camera/DvChoiceDlg.h"
#include "browser/camera/DvErrorMessages.h"
#include "browser/camera/DvInfoFile.h"
#include "browser/camera/DvStandInProgress.h"
#include "browser/camera/DvTransferDlg.h"
#include "browser/images/DvStillCatalog.h"
#include "browser/skin/PictureModule.h"

#include "platform/base/Clock.h"
#include "platform/base/Files.h"
#include "platform/base/Paths.h"
#include "platform/base/Process.h"
#include "platform/base/Settings.h"
#include "platform/base/Strings.h"
#include "platform/gfx/Gdi.h"
#include "platform/resources/LayoutTable.h"
#include "platform/resources/Resources.h"
#include "platform/ui/classlib/AppMessageBox.h"
#include "platform/ui/classlib/Bitmap.h"
#include "platform/ui/classlib/FrameWnd.h"
#include "platform/ui/classlib/PaintDC.h"
#include "platform/ui/classlib/WinApp.h"
#include "platform/ui/controls/ToolTipControl.h"
#include "platform/ui/system/Beep.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

// Command-table rows the bar sends.
enum : int {
    kRowPlayReverse = 1,
    kRowPlay = 2,
    kRowStop = 3,
    kRowPause = 4,
    kRowPreviousFrame = 5,
    kRowNextFrame = 6,
    kRowRewind = 7,
    kRowFastForward = 8,
    kRowSearchBack = 9,
    kRowSearchForward = 10,
    kRowCameraStill = 31,
    kRowDeckPause = 32,
    kRowCardPrevious = 36,
    kRowCardNext = 37,
    kRowCardShow = 38,
    kRowCardPreviousOther = 39,
    kRowCardNextOther = 40,
    kRowCameraStepBack = 56,
    kRowCameraStepForward = 57,
    kRowCameraStepEnd = 58,
};

constexpr WORD kMsgNoCassette = 10002, kMsgNoCassetteLong = 10003, kMsgPlay = 10010, kMsgReverse = 10011,
               kMsgPaused = 10014, kMsgStopPaused = 10015, kMsgStopped = 10018;

// The progress dialog the still transfer reports to; the library's callback has no context.
IDvProgress* g_transferProgress = nullptr;
void TransferProgress(int32_t done, int32_t total) {
    if (g_transferProgress)
        g_transferProgress->SetProgress(done, total);
}

std::string Extension(const std::string& name) {
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

// Bit of a file's kind in the capture-file masks.
int KindBit(const std::string& name) {
    const std::string ext = Extension(name);
    struct {
        const char* ext;
        int bit;
    } kinds[] = {{".bmp", 1}, {".jpg", 2}, {".dvf", 4}, {".dcf", 8}, {".ttl", 16}, {".asf", 32}};
    for (const auto& k : kinds)
        if (CompareNoCase(ext, k.ext) == 0)
            return k.bit;
    return 0;
}

} // namespace

BEGIN_MESSAGE_MAP(CDvBar, CControlBar)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_TIMER()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_COMMAND_RANGE(CDvBar::kFirstButton, CDvBar::kFirstButton + CDvBar::kButtonCount - 1, OnCommandRange)
END_MESSAGE_MAP()

CDvBar::CDvBar() : m_standInProgress(std::make_unique<CDvStandInProgress>()) {
    m_progress = m_standInProgress.get();
    m_link.SetConnectDialog(std::make_unique<CConnectDlg>());
    m_link.LoadLinkLibrary();
    if (CWinApp* app = AfxGetApp())
        UseSettings(&app->Settings());
}

CDvBar::~CDvBar() {
    if (g_transferProgress == m_progress)
        g_transferProgress = nullptr;
    m_link.ClosePort();
    m_link.FreeLinkLibrary();
    if (m_standInProgress && m_standInProgress->GetSafeHwnd())
        m_standInProgress->DestroyWindow();
}

void CDvBar::UseSettings(SettingsStore* store) {
    m_store = store;
    if (store)
        m_settings = LoadDvSettings(*store);
    else
        m_settings = DvSettings{};
    m_link.SetCompanyId(DV_DEFAULT_COMPANY_ID);
    if (store)
        m_link.LoadLinkSettings(*store);
}

int CDvBar::OnCreate(LPCREATESTRUCT cs) {
    if (CControlBar::OnCreate(cs) == -1)
        return -1;
    struct Pictures {
        UINT n, p, h, d;
    };
    auto pictures = [](int i) -> Pictures {
        if (i == 7)
            return {228, 229, 230, 235};
        if (i == 8)
            return {232, 233, 234, 231};
        int k = i <= 14 ? i : i <= 16 ? i - 2 : i - 2; // 1115, 1116 share 1113, 1114's pictures
        if (i >= 17)
            k = i - 2; // 1117-1121: 260-279
        const UINT base = UINT(200 + 4 * k);
        return {base, base + 1, base + 2, base + 3};
    };
    for (int i = 0; i < kButtonCount; ++i) {
        RECT r = m_frame ? m_frame->LayoutRect(kButtonTable, i) : RECT{};
        if (!m_frame) {
            CLayoutTable table;
            table.Load(GetPictureModule(), kButtonTable);
            r = table.GetRect(i);
        }
        ::OffsetRect(&r, 0, 2);
        CHoverButton& b = m_buttons[size_t(i)];
        if (!b.Create("", 0x5000000B, CRect(r), this, kFirstButton + UINT(i)))
            return -1;
        const Pictures p = pictures(i);
        b.LoadBitmaps(p.n, p.p, p.h, p.d);
        if (i <= 17)
            b.ShowWindow(SW_HIDE);
        b.EnableWindow(FALSE);
    }
    m_toolTip = ::CreateWindowEx(0, TOOLTIPS_CLASS, "", TTS_ALWAYSTIP, 0, 0, 0, 0, GetSafeHwnd(), nullptr,
                                 nullptr, nullptr);
    for (int i = 0; m_toolTip && i < kButtonCount; ++i) {
        std::string text;
        LoadString(kFirstButton + UINT(i), text);
        TOOLINFO ti;
        ti.uFlags = TTF_IDISHWND;
        ti.hwnd = GetSafeHwnd();
        ti.uId = reinterpret_cast<UINT_PTR>(m_buttons[size_t(i)].GetSafeHwnd());
        ti.lpszText = text.data();
        ::SendMessage(m_toolTip, TTM_ADDTOOL, 0, LPARAM(reinterpret_cast<uintptr_t>(&ti)));
    }
    CLayoutTable pictureTable;
    pictureTable.Load(GetPictureModule(), kPictureTable);
    m_statusRect = pictureTable.GetRect(6);
    ::OffsetRect(&m_statusRect, 0, 5);
    RECT caption = pictureTable.GetRect(22);
    ::OffsetRect(&caption, 0, 2);
    if (m_captionButton.Create("", 0x5000000B, CRect(caption), this, kCaptionButton))
        m_captionButton.LoadBitmaps(300, 301, 302, 303);
    if (m_settings.defaultFolder.empty())
        m_settings.defaultFolder = GetDocumentsFolder() + "/ZEMBROOK";
    m_created = true;
    SetTimer(kStartTimer, kStartPeriodMs, nullptr);
    return 0;
}

CSize CDvBar::CalcFixedLayout(BOOL stretch, BOOL horizontal) {
    if (stretch)
        return horizontal ? CSize(32767, m_settings.barHeight) : CSize(m_settings.barWidth, 32767);
    return horizontal ? CSize(32767, m_settings.barHeight) : CSize(m_settings.barWidth, 32767);
}

void CDvBar::OnSize(UINT type, int cx, int cy) {
    CControlBar::OnSize(type, cx, cy);
    if (m_created)
        Invalidate(FALSE);
}

BOOL CDvBar::OnEraseBkgnd(HDC) {
    return TRUE;
}

void CDvBar::OnPaint() {
    CPaintDC dc(this);
    RECT client{};
    GetClientRect(&client);
    const int w = client.right + 2, h = client.bottom + 4;
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP surface = CreateCompatibleBitmap(dc, w, h);
    HGDIOBJ oldSurface = SelectObject(memory, surface);
    HINSTANCE pictures = GetPictureModule();
    auto blit = [&](UINT id, const RECT& to, bool stretch) {
        CBitmap picture;
        if (!picture.LoadBitmap(pictures, id))
            return false;
        const SIZE s = picture.GetSize();
        HDC source = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(source, picture.GetSafeHandle());
        if (stretch)
            StretchBlt(memory, to.left, to.top, to.right - to.left, to.bottom - to.top, source, 0, 0, s.cx,
                       s.cy, SRCCOPY);
        else
            BitBlt(memory, to.left, to.top, s.cx, s.cy, source, 0, 0, SRCCOPY);
        SelectObject(source, old);
        DeleteDC(source);
        return true;
    };
    if (!blit(458, RECT{0, 0, w, h}, true)) {
        HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
        RECT all{0, 0, w, h};
        FillRect(memory, &all, white);
        DeleteObject(white);
    }
    HFONT font = CreateFont(12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, 0, 0, 0, 0,
                            "ＭＳＰゴシック");
    HGDIOBJ oldFont = SelectObject(memory, font);
    SetBkMode(memory, TRANSPARENT);
    std::string text;
    LoadString(m_statusId, text);
    RECT status = m_statusRect;
    DrawText(memory, text.c_str(), -1, &status, DT_WORDBREAK);
    CLayoutTable table;
    table.Load(pictures, kPictureTable);
    if (m_mode == kModeTape)
        blit(161, table.GetRect(1), false);
    else if (m_mode == kModeCamera)
        blit(162, table.GetRect(2), false);
    else if (m_mode == kModeCard) {
        blit(163, table.GetRect(3), false);
        blit(164, table.GetRect(4), false);
        blit(165, table.GetRect(5), false);
    }
    BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
    SelectObject(memory, oldFont);
    DeleteObject(font);
    SelectObject(memory, oldSurface);
    DeleteObject(surface);
    DeleteDC(memory);
}

void CDvBar::SetStatus(UINT id) {
    m_statusId = id;
    RedrawStatus();
}

void CDvBar::RedrawStatus() {
    if (!GetSafeHwnd())
        return;
    InvalidateRect(&m_statusRect, FALSE);
    UpdateWindow();
}

void CDvBar::ShowTitle() {
    if (!m_frame)
        return;
    std::string title;
    LoadString(kTitleString, title);
    m_frame->SetFrameTitle(title + LastComponent(m_settings.defaultFolder));
}

void CDvBar::OnTimer(UINT_PTR id) {
    if (id == kStartTimer) {
        KillTimer(kStartTimer);
        if (m_frame && !m_frame->IsFrameReady()) {
            SetTimer(kStartTimer, kStartPeriodMs, nullptr);
            return;
        }
        Connect();
        m_pollToggle = false;
        std::error_code ec;
        std::filesystem::create_directories(m_settings.defaultFolder, ec);
        if (m_thumb)
            m_thumb->ShowFolder(m_settings.defaultFolder);
        LoadDvInfo();
        ShowTitle();
        return;
    }
    if (id != kPollTimer)
        return;
    if (m_waitingReady)
        PollReady();
    else if (m_mode == kModeTape && m_pollToggle) {
        PollTransport();
        m_pollToggle = false;
    } else {
        PollMode();
        m_pollToggle = true;
    }
}

void CDvBar::StartPoll(UINT ms) {
    if (GetSafeHwnd())
        SetTimer(kPollTimer, ms, nullptr);
}

void CDvBar::Connect() {
    HCURSOR old = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
    for (int attempt = 0; attempt < 2; ++attempt) {
        SetStatus(10000);
        if (!m_link.SearchCamera(m_settings.commName)) {
            if (attempt == 0) {
                SetStatus(10028);
                ReportDvError(0, DV_LINK_LOST);
                // The remembered port did not answer: the second attempt searches them all.
                m_settings.commName.clear();
            } else {
                SetStatus(10001);
            }
            continue;
        }
        DvLinkState st;
        m_link.GetLinkState(st);
        if (st.modelId == 0) {
            ShowDvErrorMessage(DV_NO_MODEL, FALSE);
            if (m_link.Negotiate(1)) {
                m_link.Pause(200);
                m_link.ReadModelId();
                m_link.SendReady();
            }
            m_link.GetLinkState(st);
            if (st.modelId == 0) {
                SetStatus(10028);
                ReportDvError(0, DV_LINK_LOST);
                m_settings.commName.clear();
                // The port stays open otherwise, and the next search could not take it.
                m_link.ClosePort();
                break;
            }
        }
        m_connected = true;
        m_link.GetLinkState(st);
        if (st.capability & 0x8) {
            m_deck = true;
            m_settings.autoCapForm = 1;
            m_settings.captureType = 2;
        } else {
            m_deck = false;
            if (m_settings.captureType == 2)
                m_settings.captureType = 0;
        }
        m_settings.commName = st.portName;
        UpdateButtons();
        StartPoll(kFirstPollMs);
        if (m_waitingReady) {
            BYTE status = 0;
            m_link.CheckConnect(status);
            m_link.Pause(500);
            m_link.SendCommand(kRowStop);
            m_link.Pause(500);
            m_link.CheckConnect(status);
            m_waitingReady = false;
        }
        break;
    }
    ::SetCursor(old ? old : ::LoadCursor(nullptr, IDC_ARROW));
}

void CDvBar::Disconnect() {
    if (GetSafeHwnd())
        KillTimer(kPollTimer);
    m_link.ClosePort();
    m_connected = false;
    m_mode = kModeNone;
    SetStatus(10001);
    UpdateButtons();
}

void CDvBar::DisableAllButtons() {
    for (CHoverButton& b : m_buttons)
        if (b.GetSafeHwnd())
            b.EnableWindow(FALSE);
}

void CDvBar::ShowModeButtons(WORD mode) {
    for (int i = 0; i <= 17; ++i)
        m_buttons[size_t(i)].ShowWindow(SW_HIDE);
    int first = -1, last = -1;
    if (mode == kModeTape)
        first = 0, last = 9;
    else if (mode == kModeCamera)
        first = 10, last = 12;
    else if (mode == kModeCard)
        first = 13, last = 17;
    for (int i = first; first >= 0 && i <= last; ++i)
        m_buttons[size_t(i)].ShowWindow(SW_SHOW);
    m_buttons[21].ShowWindow(mode == kModeCamera ? SW_HIDE : SW_SHOW);
    Invalidate(FALSE);
}

bool CDvBar::CaptureFileSelected(int mask, std::string* first) {
    if (!m_thumb)
        return false;
    int count = 0;
    for (const std::string& name : m_thumb->SelectedFiles())
        if (KindBit(name) & mask) {
            if (count == 0 && first)
                *first = name;
            ++count;
        }
    return count > 0;
}

void CDvBar::UpdateButtons() {
    if (!GetSafeHwnd())
        return;
    auto enable = [&](int i, bool on) { m_buttons[size_t(i)].EnableWindow(on); };
    const int fileMask = (m_mode == kModeTape || m_mode == kModeCard) ? 127 : 119;
    if (!m_connected) {
        DisableAllButtons();
        enable(20, CaptureFileSelected(fileMask));
        return;
    }
    DvLinkState st;
    m_link.GetLinkState(st);
    const bool restricted = (st.capability & 0x10) != 0;
    for (int i = 0; i <= 17; ++i)
        enable(i, false);
    if (m_mode == kModeTape) {
        if (!m_deck)
            for (int i = 0; i <= 9; ++i)
                enable(i, true);
        else if (restricted)
            for (int i : {0, 2, 3, 4, 5})
                enable(i, true);
    } else if (m_mode == kModeCamera) {
        if (!m_deck)
            for (int i = 10; i <= 12; ++i)
                enable(i, true);
        else if (restricted)
            enable(10, true);
    } else if (m_mode == kModeCard) {
        for (int i = 13; i <= 17; ++i)
            enable(i, true);
    }
    const bool quickOff = m_mode == kModeTape && m_deck && !restricted;
    enable(18, !quickOff);
    // Automatic capture needs what quick capture needs.
    enable(19, !quickOff);
    enable(20, CaptureFileSelected(fileMask));
    bool search = false;
    if (CaptureFileSelected(12) && m_thumb) {
        const bool one = m_thumb->SelectedFiles().size() == 1;
        if (m_mode == kModeCard)
            search = one;
        else if (m_mode == kModeTape)
            search = !m_deck && one;
    }
    enable(21, search);
}

int CDvBar::HasDcfStill() const {
    for (const DvStillRecord& r : m_records)
        if (r.kind == DV_KIND_DCF)
            return 1;
    return 0;
}

void CDvBar::PollTransport() {
    KillTimer(kPollTimer);
    m_errorContext = 0;
    DvTransportState t;
    t.messageId = WORD(m_statusId);
    const SHORT code = m_link.GetTransportState(t);
    if (code == 0 || code == DV_TIMEOUT) {
        m_connected = true;
        UINT id = t.messageId;
        if (id == kMsgNoCassette) {
            if (++m_noCassetteRepeats >= 5)
                id = kMsgNoCassetteLong;
        } else {
            m_noCassetteRepeats = 0;
        }
        if (id != m_statusId)
            SetStatus(id);
        StartPoll(kPollPeriodMs);
        return;
    }
    m_connected = false;
    Recover();
}

void CDvBar::PollMode() {
    KillTimer(kPollTimer);
    m_errorContext = 0;
    WORD mode = 0;
    const SHORT code = m_link.ReadCameraMode(mode);
    if (code != 0 && code != DV_TIMEOUT) {
        m_connected = false;
        m_mode = kModeNone;
        Recover();
        return;
    }
    m_connected = true;
    if (code == DV_TIMEOUT)
        mode = m_mode;
    if (mode != m_mode) {
        m_mode = mode;
        ShowModeButtons(mode);
        DvLinkState st;
        m_link.GetLinkState(st);
        if (mode == kModeTape) {
            if (m_deck && !(st.capability & 0x10)) {
                ReportDvError(0, DV_SET_CAMERA);
                DisableAllButtons();
            } else {
                UpdateButtons();
            }
        } else if (mode == kModeCamera) {
            SetStatus(10027);
            if (st.ready) {
                if (m_settings.captureType != 2)
                    m_settings.captureType = 0;
                UpdateButtons();
            } else {
                ShowDvErrorMessage(DV_SET_PLAYBACK, FALSE);
                DisableAllButtons();
            }
        } else if (mode == kModeCard) {
            SetStatus(10026);
            UpdateButtons();
        } else {
            UpdateButtons();
        }
    } else if (mode == kModeCamera && m_statusId != 10027) {
        SetStatus(10027);
    } else if (mode == kModeCard && m_statusId != 10026) {
        SetStatus(10026);
    }
    StartPoll(kPollPeriodMs);
}

void CDvBar::PollReady() {
    KillTimer(kPollTimer);
    m_errorContext = 0;
    BYTE status = 0;
    if (m_link.CheckConnect(status)) {
        m_connected = true;
        if (status & 0x0F)
            m_waitingReady = false;
        StartPoll(kPollPeriodMs);
        return;
    }
    m_connected = false;
    m_mode = kModeNone;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (m_link.Negotiate(0)) {
            m_connected = true;
            UpdateButtons();
            StartPoll(kPollPeriodMs);
            m_link.SendCommand(kRowStop);
            m_link.Pause(500);
            m_link.CheckConnect(status);
            m_waitingReady = false;
            return;
        }
        SetStatus(10001);
        UpdateButtons();
        if (attempt == 0) {
            ShowDvErrorMessage(DV_LINK_LOST, FALSE);
            SetStatus(10000);
        } else {
            m_link.ClosePort();
        }
    }
}

void CDvBar::Recover() {
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (m_link.Negotiate(0)) {
            m_connected = true;
            UpdateButtons();
            StartPoll(kPollPeriodMs);
            return;
        }
        SetStatus(10001);
        UpdateButtons();
        if (attempt == 0) {
            ShowDvErrorMessage(DV_LINK_LOST, FALSE);
            SetStatus(10000);
        } else {
            m_link.ClosePort();
            m_mode = kModeNone;
            SetStatus(10001);
            ShowModeButtons(kModeNone);
            UpdateButtons();
        }
    }
}

void CDvBar::Beep() {
    if (m_settings.sound == 1)
        ::MessageBeep(0);
}

HWND CDvBar::CancelWindow() {
    return m_progress ? m_progress->CancelWindow() : nullptr;
}

void CDvBar::BeginBusy() {
    DisableAllButtons();
    if (m_frame)
        m_frame->EnableFrameCommands(FALSE);
    KillTimer(kPollTimer);
    if (m_progress) {
        m_progress->Show(m_frame            ? m_frame->FrameWindow()
                         : GetParentFrame() ? GetParentFrame()->GetSafeHwnd()
                                            : nullptr);
        m_progress->SetProgress(0, 100);
    }
}

void CDvBar::EndBusy(int code) {
    if (m_progress)
        m_progress->Hide();
    MSG msg;
    while (::PeekMessage(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
    }
    while (::PeekMessage(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
    }
    if (code == DV_LINK_LOST) {
        Disconnect();
    } else {
        StartPoll(kFirstPollMs);
        UpdateButtons();
    }
    if (m_frame)
        m_frame->EnableFrameCommands(TRUE);
}

// ---- still records ----

void CDvBar::LoadDvInfo() {
    // Records of this session that the file does not hold yet are kept.
    std::vector<DvStillRecord> unsaved;
    for (DvStillRecord& r : m_records)
        if (r.state & 1)
            unsaved.push_back(std::move(r));
    m_records.clear();
    ReadDvInfoFile(m_settings.defaultFolder + "/" + DV_INFO_FILE_NAME, m_records);
    for (DvStillRecord& r : unsaved)
        if (FindRecord(r.path) < 0)
            m_records.push_back(std::move(r));
    std::vector<DvStillNote> notes;
    for (const DvStillRecord& r : m_records)
        notes.push_back(DvStillNote{r.path, r.aspect, uint8_t(r.flags & 0xFF)});
    DvStillCatalog().SetNotes(std::move(notes));
}

bool CDvBar::SaveDvInfo() {
    bool unsaved = false;
    for (const DvStillRecord& r : m_records)
        unsaved = unsaved || (r.state & 1);
    if (!unsaved)
        return true;
    if (!WriteDvInfoFile(m_settings.defaultFolder + "/" + DV_INFO_FILE_NAME, m_records))
        return false;
    for (DvStillRecord& r : m_records)
        r.state &= uint16_t(~3u);
    return true;
}

void CDvBar::FreeDvInfo() {
    m_records.clear();
}

int CDvBar::FindRecord(const std::string& path) const {
    for (size_t i = 0; i < m_records.size(); ++i)
        if (CompareNoCase(m_records[i].path, path) == 0)
            return int(i);
    return -1;
}

void CDvBar::OnChangeFolder() {
    SaveDvInfo();
    FreeDvInfo();
    if (m_thumb)
        m_settings.defaultFolder = m_thumb->CurrentFolder();
    LoadDvInfo();
    ShowTitle();
}

bool CDvBar::InsideCaptureFolder(const std::string& path) const {
    return ParentFolder(path) == m_settings.defaultFolder && LastComponent(path) != "." &&
           LastComponent(path) != "..";
}

std::string CDvBar::NewCaptureName() const {
    const std::string folder = m_thumb ? m_thumb->CurrentFolder() : m_settings.defaultFolder;
    for (int n = 1; n <= 9999; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "DV%04d", n);
        const std::string base = folder + "/" + name;
        if (!PathExists(base + ".dvf") && !PathExists(base + ".dcf") && !PathExists(base + ".DVF") &&
            !PathExists(base + ".DCF"))
            return base;
    }
    return {};
}

SHORT CDvBar::TransferStill(int index, bool fromCard) {
    std::vector<BYTE> buffer;
    try {
        buffer.assign(kStillBufferSize, 0);
    } catch (const std::bad_alloc&) {
        return DV_NO_MEMORY;
    }
    SetStatus(10021);
    if (m_progress)
        m_progress->SetMessage(20001);
    DvStillRequest request;
    if ((m_errorContext & 0x30) == 0x30)
        request.flags = m_settings.captureType & 1;
    if (m_mode == kModeCard)
        request.flags |= 2;
    CaldrovyStillInfo info;
    DWORD length = 0;
    request.info = &info;
    request.buffer = buffer.data();
    request.bufferSize = kStillBufferSize;
    request.length = &length;
    request.progress = &TransferProgress;
    request.cancelWindow = CancelWindow();
    g_transferProgress = m_progress;
    SHORT code = m_link.GetStillData(request);
    g_transferProgress = nullptr;
    if (code != 0)
        return code;
    if (length == 0 || length > kStillBufferSize)
        return DV_CAPTURE_FAILED;
    const std::string ext = (request.flags & 1) ? ".dcf" : ".dvf";
    std::string base;
    if (index >= 0) {
        const DvStillRecord& old = m_records[size_t(index)];
        base = m_settings.defaultFolder + "/" + old.name;
        // The file replaced and the one written are both the record's own, inside the
        // capture folder: a record read from the still-information file could name any.
        const std::string last = LastComponent(old.path);
        if (!InsideCaptureFolder(old.path) || old.name.empty() || old.name.find('/') != std::string::npos ||
            old.name == "." || old.name == ".." || last != old.name + Extension(last))
            return DV_OUTSIDE_FOLDER;
    } else {
        base = NewCaptureName();
        if (base.empty())
            return DV_CANNOT_CREATE;
    }
    const std::string path = base + ext;
    // Written complete under a temporary name, then put in place: a failed write leaves
    // the old file (or none) and nothing half-written.
    const FileError written = ReplaceFileAtomically(path, buffer.data(), length);
    if (written == FileError::DiskFull)
        return DV_DISK_FULL;
    if (written != FileError::None)
        return DV_CANNOT_CREATE;
    if (index < 0) {
        DvStillRecord rec;
        rec.position = info.position;
        rec.date = info.date;
        rec.time = info.time;
        rec.kind = ext == ".dcf" ? DV_KIND_DCF : DV_KIND_DVF;
        const uint32_t bits23 = (uint32_t(info.date) >> 2) & 3; // the camera's picture bits
        const uint32_t bits01 = uint32_t(info.date) & 3;
        uint16_t low = bits23 == 2 ? 0x20 : (bits23 == 1 || bits23 == 3) ? 0x10 : 0;
        uint16_t high = fromCard || m_mode == kModeCard ? DV_STILL_CARD
                        : m_mode == kModeCamera         ? DV_STILL_CAMERA
                                                        : 0;
        rec.flags = uint16_t(low | high | DV_STILL_CURRENT_FORMAT);
        rec.aspect = bits01 == 1 ? 3 : bits01 == 3 ? 2 : 1;
        rec.name = LastComponent(base);
        rec.path = path;
        rec.state = 1;
        m_records.push_back(rec);
        if (m_thumb) {
            m_thumb->AddFile(path);
            m_thumb->Refresh();
        }
    } else {
        DvStillRecord& rec = m_records[size_t(index)];
        if (rec.path != path) {
            std::error_code ec;
            std::filesystem::remove(rec.path, ec);
        }
        rec.kind = ext == ".dcf" ? DV_KIND_DCF : DV_KIND_DVF;
        rec.path = path;
        rec.state |= 1;
        if (m_thumb)
            m_thumb->Refresh();
    }
    SaveDvInfo();
    return 0;
}

SHORT CDvBar::CheckDeck(int needStill) {
    DvTransportState t;
    const SHORT code = m_link.GetTransportState(t);
    if (code != 0 && code != DV_TIMEOUT)
        return code;
    if (t.messageId == kMsgNoCassette || t.messageId == kMsgNoCassetteLong)
        return DV_NO_CASSETTE;
    WORD mode = 0;
    if (m_link.ReadCameraMode(mode) != 0 || mode != kModeTape)
        return DV_SET_PLAYBACK;
    if (needStill && (code == DV_TIMEOUT || (t.messageId != kMsgPaused && t.messageId != kMsgStopPaused)))
        return DV_NO_STILL_SHOWN;
    return 0;
}

int CDvBar::ReportDvError(int context, int code) {
    bool ask = false;
    bool show = true;
    auto linkLost = [&] { SetStatus(10028); };
    if (context <= 15) {
        SetStatus(10028);
    } else if (context <= 31) {
        code = CheckDeck(0);
        if (code == 0)
            code = m_link.ReadDeckCondition();
        if (code == DV_LINK_LOST) {
            KillTimer(kPollTimer);
            linkLost();
        } else if (code == 0 || code == CALDROVY_BAD_REPLY) {
            show = false;
        }
    } else if (context == 33 || context == 52) {
        if (code == DV_CAPTURE_FAILED || code == DV_END) {
            const SHORT deck = m_link.ReadDeckCondition();
            if (deck == 0 || deck == -104 || (context == 33 && deck == -103))
                code = DV_CAPTURE_FAILED;
            else if (deck == DV_LINK_LOST)
                linkLost();
            else if (context == 52 || m_mode == kModeTape)
                code = deck;
            else
                code = DV_CAPTURE_FAILED;
        }
        ask = context == 52;
    } else if (context == 49 || context == 50 || context == 51) {
        if (code == DV_LINK_LOST)
            linkLost();
        else
            code = DV_MISMATCH;
        ask = context != 49;
    } else if (context == 66 || context == 83 || context == 84) {
        // The bar's own refusals (a file it must not touch) keep their message too.
        static const int kept[] = {
            -111, -113, -114, -112, -141, -107, -142, DV_OUTSIDE_FOLDER, DV_CANNOT_CREATE, DV_DISK_FULL};
        bool keep = code == DV_LINK_LOST;
        for (int k : kept)
            keep = keep || k == code;
        if (code == DV_LINK_LOST)
            linkLost();
        if (!keep)
            code = DV_MISMATCH;
        ask = context == 84;
    } else if (context >= 128 && context <= 143) {
        if (code == DV_LINK_LOST) {
            KillTimer(kPollTimer);
            linkLost();
            return code;
        }
        show = code != 0;
    } else if (context == 86 || context == 88) {
        ask = true;
    } else if (!(context == 32 || context == 48 || context == 65 || (context >= 81 && context <= 87))) {
        show = false;
    }
    int result = code;
    if (show)
        result = ShowDvErrorMessage(code, ask);
    if (code != DV_LINK_LOST && m_connected) {
        BYTE status = 0;
        if (!m_link.CheckConnect(status))
            m_link.Negotiate(0);
    }
    return result;
}

// ---- commands ----

void CDvBar::OnCommandRange(UINT id) {
    OnDvCommand(id);
}

void CDvBar::OnDvCommand(UINT id) {
    const int i = int(id - kFirstButton);
    if (i < 0 || i >= kButtonCount)
        return;
    m_errorContext = i <= 9 ? 16 : i <= 12 ? 16 : i <= 17 ? 128 : 0;
    SetFocus();
    Beep();
    auto send = [&](int row, bool timeoutIsFine = false) {
        const SHORT code = m_link.SendCommand(row);
        if (code != 0 && !(timeoutIsFine && code == DV_TIMEOUT))
            ReportDvError(m_errorContext, code);
        return code;
    };
    auto cardCount = [&]() -> bool {
        int count = 0;
        if (m_link.ReadCardPictureCount(count) != 0 || count == 0) {
            ShowDvErrorMessage(DV_NO_PICTURE, FALSE);
            return false;
        }
        return true;
    };
    BYTE value = 0;
    switch (id) {
    case 1100:
        if (send(kRowPlay) == 0)
            PollReady();
        break;
    case 1101:
        if (send(kRowPlayReverse) == 0)
            PollReady();
        break;
    case 1102:
        send(kRowStop);
        if (m_waitingReady)
            PollReady();
        else if (SHORT c = CheckDeck(0); c != 0)
            ReportDvError(0, c);
        break;
    case 1103:
        send(m_deck ? kRowDeckPause : kRowPause, true);
        break;
    case 1104:
        send(kRowFastForward, true);
        break;
    case 1105:
        send(kRowRewind, true);
        break;
    case 1106:
    case 1107: {
        const SHORT code = m_link.SendCommand(id == 1106 ? kRowNextFrame : kRowPreviousFrame);
        if (code != 0 && !m_waitingReady)
            ReportDvError(m_errorContext, code);
        break;
    }
    case 1108:
    case 1109: {
        if (SHORT c = CheckDeck(0); c != 0) {
            ShowDvErrorMessage(c, FALSE);
            break;
        }
        SHORT code = -1;
        for (int tries = 0; tries < 2 && code != 0 && code != -27; ++tries)
            code = m_link.SendCommand(id == 1108 ? kRowSearchForward : kRowSearchBack);
        if (code == 0 || code == -27) {
            PollReady();
            m_waitingReady = true;
            SetStatus(10019);
        } else {
            ReportDvError(m_errorContext, code);
        }
        break;
    }
    case 1110:
        if (m_link.ReadCameraState(value) == 0) {
            if (value == 0x60 || value == 0x65)
                send(kRowDeckPause);
            else if (value == 0x70) {
                send(kRowCameraStill);
                m_link.Pause(500);
                if (m_link.ReadCameraState(value) == 0 && value == 0x65)
                    send(kRowDeckPause);
            }
        }
        break;
    case 1111:
    case 1112:
        send(id == 1111 ? kRowCameraStepBack : kRowCameraStepForward);
        m_link.Pause(100);
        send(kRowCameraStepEnd);
        break;
    case 1113:
    case 1114:
        if (cardCount() && m_link.ReadCardStatus(value) == 0)
            send(value == 2 ? (id == 1113 ? kRowCardPrevious : kRowCardNext)
                            : (id == 1113 ? kRowCardPreviousOther : kRowCardNextOther));
        break;
    case 1115:
    case 1116:
        if (cardCount() && m_link.ReadCardStatus(value) == 0 && value == 3)
            send(id == 1115 ? kRowCardPrevious : kRowCardNext);
        break;
    case 1117:
        if (cardCount() && m_link.SendCommand(kRowCardShow) != 0)
            ShowDvErrorMessage(DV_NO_PICTURE, FALSE);
        break;
    case 1118:
        QuickCapture();
        break;
    case 1119:
        AutomaticCapture();
        break;
    case 1120:
        OpenSelected();
        break;
    case 1121:
        SearchStill();
        break;
    }
}

void CDvBar::QuickCapture() {
    m_errorContext = 32;
    BYTE cameraState = 0;
    BYTE cardStatus = 0;
    if (m_mode == kModeTape) {
        DvTransportState t;
        m_link.GetTransportState(t);
        if (t.messageId == kMsgPlay || t.messageId == kMsgReverse) {
            if (!m_waitingReady || m_deck)
                m_link.SendCommand(m_deck ? kRowDeckPause : kRowPause);
            m_link.WaitTransportState(kMsgPaused, 3000, nullptr);
        }
        if (SHORT c = CheckDeck(1); c != 0) {
            ReportDvError(32, c);
            return;
        }
    } else if (m_mode == kModeCamera) {
        DvTransportState t;
        m_link.GetTransportState(t);
        if (t.messageId == 10005) {
            ReportDvError(32, DV_RECORDING);
            return;
        }
        m_link.ReadCameraState(cameraState);
        if (WaitCameraStill(1) != 0) {
            ReportDvError(32, DV_CAPTURE_FAILED);
            return;
        }
    } else if (m_mode == kModeCard) {
        int count = 0;
        if (m_link.ReadCardPictureCount(count) != 0 || count == 0) {
            ReportDvError(32, DV_NO_PICTURE);
            return;
        }
        m_link.ReadCardStatus(cardStatus);
        if (cardStatus == 3) {
            m_link.SendCommand(kRowCardShow);
            if (m_link.WaitCardStatus(2, 180000, nullptr) == 0)
                m_link.Pause(2000);
        }
    }
    m_link.Pause(500);
    BeginBusy();
    m_errorContext = 33;
    SHORT code = TransferStill(-1, m_mode == kModeCard);
    if (code == DV_CANCELLED)
        m_link.SendCommand(kRowStop);
    else if (code != 0 && code != DV_LINK_LOST)
        ReportDvError(33, code);
    else if (code == DV_LINK_LOST)
        ShowDvErrorMessage(DV_LINK_LOST, FALSE);
    if (code != DV_LINK_LOST) {
        if (m_mode == kModeCard && cardStatus == 3)
            m_link.SendCommand(kRowCardShow);
        // The camera goes back to the picture it showed before.
        if (m_mode == kModeCamera && cameraState != 0x70) {
            m_link.SendCommand(kRowCameraStill);
            m_link.Pause(500);
            BYTE now = 0;
            if (m_link.ReadCameraState(now) == 0 && now != cameraState)
                m_link.SendCommand(kRowDeckPause);
        }
    }
    EndBusy(code);
}

SHORT CDvBar::WaitCameraState(BYTE state) {
    const uint64_t start = GetTickCount64();
    for (;;) {
        BYTE now = 0;
        const SHORT code = m_link.ReadCameraState(now);
        if (code == DV_LINK_LOST)
            return code;
        if (code == 0 && now == state)
            return 0;
        if (GetTickCount64() - start >= 7000)
            return DV_NO_STILL_SHOWN;
        m_link.Pause(200);
    }
}

SHORT CDvBar::WaitCameraStill(int start) {
    BYTE state = 0;
    SHORT code = m_link.ReadCameraState(state);
    if (code != 0)
        return code;
    if (start) {
        if (state == 0x65) {
            m_link.SendCommand(kRowDeckPause);
            code = WaitCameraState(0x60);
            if (code == 0) {
                m_link.SendCommand(kRowDeckPause);
                code = WaitCameraState(0x70);
            }
            if (code == 0) {
                m_link.Pause(500);
                code = m_link.ReadCameraState(state) == 0 && state == 0x70 ? 0 : DV_NO_STILL_SHOWN;
            }
        }
    } else if (state == 0x65) {
        m_link.SendCommand(kRowDeckPause);
        m_link.Pause(500);
        code = WaitCameraState(0x60);
    } else if (state == 0x70) {
        m_link.SendCommand(kRowCameraStill);
        m_link.Pause(500);
        if (m_link.ReadCameraState(state) == 0 && state == 0x65)
            m_link.SendCommand(kRowDeckPause);
        code = WaitCameraState(0x60);
    }
    m_link.Pause(500);
    return code;
}

void CDvBar::AutomaticCapture() {
    CDvTransferDlg dlg(this);
    dlg.m_mode = m_mode;
    dlg.m_deck = m_deck;
    dlg.m_stillKind = m_settings.captureType <= 1 ? m_settings.captureType : 0;
    dlg.m_atIntervals = m_settings.autoCapForm & 1;
    dlg.m_fromStart = (m_settings.autoCapForm >> 1) & 1;
    dlg.SetInterval(m_mode == kModeCamera ? m_settings.intervalTimeEE : m_settings.intervalTimeVTR);
    if (dlg.DoModal() != IDOK)
        return;
    if (m_settings.captureType != 2)
        m_settings.captureType = uint16_t(dlg.m_stillKind & 1);
    m_settings.autoCapForm = uint16_t((dlg.m_atIntervals ? 1 : 0) | (dlg.m_fromStart ? 2 : 0));
    const int interval = dlg.IntervalMs();
    if (interval > 0) {
        if (m_mode == kModeCamera)
            m_settings.intervalTimeEE = interval;
        else
            m_settings.intervalTimeVTR = interval;
    }
    if (m_mode == kModeCard)
        CardLoop();
    else if (m_mode == kModeTape)
        TapeLoop();
    else if (m_mode == kModeCamera)
        CameraLoop();
}

int CDvBar::CameraLoop() {
    m_errorContext = 48;
    DvTransportState t;
    m_link.GetTransportState(t);
    if (t.messageId == 10005) {
        ReportDvError(48, DV_RECORDING);
        return DV_RECORDING;
    }
    if (t.messageId != kMsgNoCassette)
        ShowDvErrorMessage(-130, FALSE);
    BeginBusy();
    SHORT code = 0;
    while (code == 0) {
        const uint64_t deadline = GetTickCount64() + uint64_t(m_settings.intervalTimeEE) - 500;
        m_errorContext = 52;
        code = WaitCameraStill(1);
        if (code == 0)
            code = TransferStill(-1, false);
        Beep();
        if (code == 0)
            code = WaitCameraStill(0);
        if (code != 0 && code != DV_CANCELLED && code != DV_LINK_LOST) {
            code = ReportDvError(52, code) == DV_ANSWER_YES ? 0 : DV_CANCELLED;
            if (code != 0)
                break;
        }
        if (code != 0)
            break;
        SetStatus(10020);
        if (m_progress)
            m_progress->SetMessage(20006);
        while (code == 0 && GetTickCount64() < deadline) {
            m_link.Pause(500);
            BYTE status = 0;
            if (!m_link.CheckConnect(status))
                code = DV_LINK_LOST;
            MSG msg;
            HWND cancel = CancelWindow();
            if (cancel && ::PeekMessage(&msg, cancel, WM_LBUTTONUP, WM_LBUTTONUP, PM_REMOVE))
                code = DV_CANCELLED;
        }
        if (code == 0)
            Beep();
    }
    if (code == DV_LINK_LOST)
        ShowDvErrorMessage(DV_LINK_LOST, FALSE);
    EndBusy(code);
    return code;
}

int CDvBar::CardLoop() {
    m_errorContext = 48;
    int count = 0;
    if (m_link.ReadCardPictureCount(count) != 0 || count == 0) {
        ReportDvError(48, DV_NO_PICTURE);
        return DV_NO_PICTURE;
    }
    BeginBusy();
    SHORT code = 0;
    BYTE status = 0;
    m_link.ReadCardStatus(status);
    if (status == 3) {
        m_link.SendCommand(kRowCardShow);
        if (m_link.WaitCardStatus(2, 180000, CancelWindow()) != 0)
            code = -101;
        m_link.Pause(2000);
    }
    int current = 1;
    if (code == 0) {
        m_link.ReadCardPictureCount(count);
        m_link.ReadCardPictureNumber(current);
        if (m_settings.autoCapForm & 2) {
            current = 1;
            m_link.SelectCardPicture(1);
            code = m_link.WaitCardPicture(1, 180000, CancelWindow());
            m_link.Pause(2500);
            Beep();
        }
    }
    m_errorContext = 52;
    while (code == 0) {
        code = TransferStill(-1, true);
        if (code != 0 || current >= count)
            break;
        ++current;
        m_link.SelectCardPicture(current);
        code = m_link.WaitCardPicture(current, 180000, CancelWindow());
        if (code != 0)
            break;
        m_link.Pause(2500);
        Beep();
    }
    if (code != 0 && code != DV_CANCELLED)
        ReportDvError(code == DV_LINK_LOST ? 0 : 52, code);
    EndBusy(code);
    return code;
}

int CDvBar::TapeLoop() {
    m_errorContext = 48;
    if (SHORT c = CheckDeck(0); c != 0) {
        ReportDvError(48, c);
        return c;
    }
    BeginBusy();
    SHORT code = 0;
    if (m_settings.autoCapForm & 2) {
        SetStatus(10017);
        if (m_progress)
            m_progress->SetMessage(20004);
        m_link.SendCommand(kRowRewind);
        m_errorContext = 49;
        code = m_link.WaitTransportState(kMsgStopped, 600000, CancelWindow());
        if (code == DV_CANCELLED)
            m_link.SendCommand(kRowStop);
    }
    m_errorContext = 50;
    while (code == 0) {
        SetStatus(10019);
        if (m_progress)
            m_progress->SetMessage(20005);
        m_link.SendCommand(kRowSearchForward);
        for (;;) {
            m_link.Pause(500);
            BYTE status = 0;
            if (!m_link.CheckConnect(status)) {
                code = DV_LINK_LOST;
                break;
            }
            if ((status & 0x0F) == 9)
                break;
            if ((status & 0x0F) == 10) {
                code = DV_END;
                break;
            }
            MSG msg;
            HWND cancel = CancelWindow();
            if (cancel && ::PeekMessage(&msg, cancel, WM_LBUTTONUP, WM_LBUTTONUP, PM_REMOVE)) {
                code = DV_CANCELLED;
                break;
            }
        }
        if (code != 0)
            break;
        Beep();
        m_errorContext = 52;
        code = TransferStill(-1, false);
        Beep();
        if (code != 0 && code != DV_CANCELLED && code != DV_LINK_LOST) {
            if (ReportDvError(52, code) == DV_ANSWER_YES)
                code = 0;
            else
                code = DV_CANCELLED;
        }
        m_errorContext = 50;
    }
    if (code == DV_CANCELLED)
        m_link.SendCommand(kRowStop);
    else if (code == DV_END)
        code = 0; // the end of the tape ends the search
    else if (code != 0)
        ReportDvError(code == DV_LINK_LOST ? 0 : 50, code);
    EndBusy(code);
    return code;
}

SHORT CDvBar::SearchCardPicture(const DvStillRecord& record) {
    int count = 0;
    if (m_link.ReadCardPictureCount(count) != 0 || count == 0)
        return DV_NO_PICTURE;
    SetStatus(10023);
    if (m_progress)
        m_progress->SetMessage(20007);
    BYTE status = 0;
    m_link.ReadCardStatus(status);
    if (status == 3) {
        m_link.SendCommand(kRowCardShow);
        m_link.WaitCardStatus(2, 180000, CancelWindow());
        m_link.Pause(2000);
    }
    if (record.position <= 0)
        return DV_NO_SEARCH_INFO;
    m_link.SelectCardPicture(record.position);
    if (SHORT c = m_link.WaitCardPicture(record.position, 180000, CancelWindow()); c != 0)
        return c;
    m_link.Pause(2500);
    DWORD date = 0, time = 0;
    if (m_link.ReadCardDate(date) != 0 || m_link.ReadCardTime(time) != 0 || date != record.date ||
        time != record.time)
        return -113;
    return 0;
}

SHORT CDvBar::RefetchStill(int index) {
    const DvStillRecord record = m_records[size_t(index)];
    if (record.flags & DV_STILL_CAMERA)
        return -143;
    if (!(record.flags & DV_STILL_CARD)) {
        if (m_mode != kModeTape)
            return DV_SET_PLAYBACK;
        if (SHORT c = CheckDeck(0); c != 0)
            return c;
        m_link.SendCommand(kRowStop);
        PollReady();
        KillTimer(kPollTimer);
        m_waitingReady = true;
        SHORT c = SearchTapePicture(record);
        m_waitingReady = false;
        if (c != 0)
            return c;
        Beep();
        m_errorContext = 86;
        return TransferStill(index, false);
    }
    if (m_mode != kModeCard)
        return DV_SET_CARD;
    KillTimer(kPollTimer);
    m_errorContext = 84;
    if (SHORT c = SearchCardPicture(record); c != 0)
        return c;
    m_errorContext = 86;
    return TransferStill(index, true);
}

void CDvBar::OpenSelected() {
    m_errorContext = 81;
    const int mask = (m_mode == kModeTape || m_mode == kModeCamera || m_mode == kModeCard) ? 127 : 119;
    std::vector<std::string> names;
    if (m_thumb)
        for (const std::string& n : m_thumb->SelectedFiles())
            if (KindBit(n) & mask)
                names.push_back(n);
    if (names.empty()) {
        std::string caption, text;
        LoadString(21011, caption);
        LoadString(20274, text);
        AfxMessageBox(text.c_str(), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const std::string folder = m_thumb->CurrentFolder();
    for (const std::string& name : names) {
        if (KindBit(name) != 8)
            continue;
        m_errorContext = 82;
        const int index = FindRecord(folder + "/" + name);
        if (index < 0) {
            ReportDvError(83, DV_NO_SEARCH_INFO);
            break;
        }
        DisableAllButtons();
        if (m_frame)
            m_frame->EnableFrameCommands(FALSE);
        KillTimer(kPollTimer);
        if (m_progress)
            m_progress->Show(m_frame ? m_frame->FrameWindow() : nullptr);
        const SHORT code = RefetchStill(index);
        bool stop = false;
        if (code == DV_CANCELLED) {
            m_link.SendCommand(kRowStop);
            stop = true;
        } else if (code != 0) {
            const int context = names.size() == 1 ? 83 : 84;
            stop = ReportDvError(context, code) == DV_ANSWER_NO || context == 83;
        }
        if (m_progress)
            m_progress->Hide();
        StartPoll(kFirstPollMs);
        if (m_frame)
            m_frame->EnableFrameCommands(TRUE);
        UpdateButtons();
        if (stop)
            break;
    }
    // Each file opens in the preview program, one argument each (no command line to parse).
    const bool several = names.size() > 1;
    if (several && m_progress)
        m_progress->Show(m_frame ? m_frame->FrameWindow() : nullptr);
    size_t done = 0;
    for (std::string name : names) {
        // Only DV stills go to the preview program; the desktop's own opening of other
        // kinds is the view's.
        if (!(KindBit(name) & 12))
            continue;
        if (KindBit(name) == 8) {
            const int index = FindRecord(folder + "/" + name.substr(0, name.size() - 3) + "dvf");
            if (index < 0)
                continue; // not fetched again: nothing to show
            name = LastComponent(m_records[size_t(index)].path);
        }
        m_errorContext = 88;
        std::vector<std::string> arguments{folder + "/" + name};
        for (std::string& a : BuildPreviewArguments(folder + "/" + name))
            arguments.push_back(std::move(a));
        // The preview program runs on its own; nothing waits for it.
        StartProgram(PreviewProgram(), arguments);
        ++done;
        if (!several)
            continue;
        m_link.Pause(500);
        if (m_progress)
            m_progress->SetProgress(int(done * 100 / names.size()), 100);
        MSG msg;
        HWND cancel = CancelWindow();
        if (cancel && ::PeekMessage(&msg, cancel, WM_LBUTTONUP, WM_LBUTTONUP, PM_REMOVE))
            break;
        m_link.Pause(1000);
    }
    if (several && m_progress) {
        m_link.Pause(500);
        m_progress->Hide();
    }
}

std::string CDvBar::PreviewProgram() const {
    const std::string fallback = GetExecutableFolder() + "/Hollisard";
    return m_store ? m_store->GetString(kAssociationSection, ".dvf", fallback) : fallback;
}

std::vector<std::string> CDvBar::BuildPreviewArguments(const std::string& path) const {
    const int index = FindRecord(path);
    if (index < 0)
        return {};
    const DvStillRecord& r = m_records[size_t(index)];
    const DvDecodeSettings d = DvStillCatalog().GetSettings();
    char crop[16];
    std::snprintf(crop, sizeof crop, "%02u%02u%02u%02u", d.crop[0] % 100, d.crop[1] % 100, d.crop[2] % 100,
                  d.crop[3] % 100);
    return {"/f:" + std::to_string(d.option), std::string("/c:") + crop,
            "/d:" + std::to_string((r.flags >> 4) & 3), "/a:" + std::to_string(r.aspect)};
}

void CDvBar::SearchStill() {
    m_errorContext = 65;
    std::string name;
    if (!CaptureFileSelected(12, &name) || !m_thumb)
        return;
    const int index = FindRecord(m_thumb->CurrentFolder() + "/" + name);
    if (index < 0) {
        ReportDvError(65, DV_NO_SEARCH_INFO);
        return;
    }
    const DvStillRecord record = m_records[size_t(index)];
    if (record.flags & DV_STILL_CARD) {
        if (m_mode != kModeCard) {
            ReportDvError(65, DV_SET_CARD);
            return;
        }
        KillTimer(kPollTimer);
        m_errorContext = 66;
        if (m_progress)
            m_progress->Show(m_frame ? m_frame->FrameWindow() : nullptr);
        const SHORT code = SearchCardPicture(record);
        if (code != 0 && code != DV_CANCELLED)
            ReportDvError(66, code);
        if (m_progress)
            m_progress->Hide();
        if (code == DV_LINK_LOST)
            Disconnect();
        else
            StartPoll(kFirstPollMs);
        return;
    }
    if (record.flags & DV_STILL_CAMERA) {
        ReportDvError(65, -143);
        return;
    }
    if (m_mode == kModeCard) {
        ReportDvError(65, DV_SET_PLAYBACK);
        return;
    }
    if (record.position < 0) {
        ReportDvError(65, DV_NO_SEARCH_INFO);
        return;
    }
    BeginBusy();
    m_errorContext = 66;
    m_waitingReady = true;
    const SHORT code = SearchTapePicture(record);
    m_waitingReady = false;
    if (code == 0) {
        Beep();
        m_link.SendCommand(kRowPlay);
    } else if (code == DV_CANCELLED) {
        m_link.SendCommand(kRowStop);
    } else {
        ReportDvError(66, code);
    }
    EndBusy(code);
}

SHORT CDvBar::SearchTapePicture(const DvStillRecord& record) {
    if (record.position < 0)
        return DV_NO_SEARCH_INFO;
    if (m_deck)
        return -142;
    SetStatus(10023);
    if (m_progress)
        m_progress->SetMessage(20007);
    SHORT code = m_link.LocateTrackNumber(DWORD(record.position));
    while (code == 0) {
        m_link.Pause(500);
        BYTE status = 0;
        if (!m_link.CheckConnect(status))
            return DV_LINK_LOST;
        if ((status & 0x0F) == 9)
            break;
        if ((status & 0x0F) == 10)
            return DV_END;
        MSG msg;
        HWND cancel = CancelWindow();
        if (cancel && ::PeekMessage(&msg, cancel, WM_LBUTTONUP, WM_LBUTTONUP, PM_REMOVE))
            return DV_CANCELLED;
    }
    if (code != 0)
        return code;
    // The picture found is the one taken only when its recording date and time agree.
    DWORD date = 0, time = 0;
    code = m_link.ReadRecordingDate(date);
    m_link.Pause(500);
    if (code == 0)
        code = m_link.ReadRecordingTime(time);
    if (code != 0)
        return code;
    return date == record.date && time == record.time ? 0 : -111;
}

void CDvBar::OnDestroy() {
    KillTimer(kStartTimer);
    KillTimer(kPollTimer);
    SaveDvInfo();
    if (m_store) {
        SaveDvSettings(*m_store, m_settings);
    }
    CControlBar::OnDestroy();
}

void CDvBar::OnChooseSpeed() {
    DvLinkState st;
    m_link.GetLinkState(st);
    CDvChoiceDlg dlg(this);
    dlg.m_index = CDvChoiceDlg::PresetFor(m_connected, st.settings.BaudRate);
    if (dlg.DoModal() != IDOK)
        return;
    HCURSOR old = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
    const unsigned rate = CDvChoiceDlg::RateOf(dlg.m_index);
    if (rate == 0) {
        if (m_connected)
            m_link.Negotiate(0);
        else
            Connect();
    } else if (!m_link.ChangeSpeed(rate)) {
        ReportDvError(0, DV_LINK_LOST);
    }
    ::SetCursor(old);
}

BOOL CDvBar::PreTranslateMessage(MSG* msg) {
    // The tips see the pointer over the buttons.
    if (m_toolTip &&
        (msg->message == WM_MOUSEMOVE || msg->message == WM_LBUTTONDOWN || msg->message == WM_LBUTTONUP))
        ::SendMessage(m_toolTip, TTM_RELAYEVENT, 0, LPARAM(reinterpret_cast<uintptr_t>(msg)));
    return CControlBar::PreTranslateMessage(msg);
}

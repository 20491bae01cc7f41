#include "show/RavendelView.h"

#include "show/MainFrame.h"
#include "show/RavendelApp.h"
#include "show/SlideImages.h"
#include "show/SlideListAccess.h"
#include "show/SlideWindow.h"
#include "show/card/DpofShow.h"
#include "show/card/ImportChoiceDlg.h"
#include "show/card/PlayTimeDlg.h"
#include "show/card/ProgressPoll.h"
#include "show/card/SlideSettingsDlg.h"

#include "browser/images/Dib.h"
#include "browser/images/DvStill.h"
#include "browser/images/ImageFiles.h"
#include "browser/images/ImageLibraries.h"
#include "browser/shell/ProgressDlg.h"
#include "browser/skin/PictureModule.h"
#include "platform/gfx/Gdi.h"
#include "platform/resources/Resources.h"
#include "platform/ui/classlib/Bitmap.h"
#include "platform/ui/system/Clipboard.h"
#include "platform/ui/system/MessageBox.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNCREATE(CRavendelView, CView)

BEGIN_MESSAGE_MAP(CRavendelView, CView)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_ERASEBKGND()
ON_WM_TIMER()
ON_WM_HSCROLL()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_PARENTNOTIFY()
ON_BN_CLICKED(kPlayButtonId, OnPlay)
ON_BN_CLICKED(kSaveButtonId, OnSave)
ON_BN_CLICKED(kSettingsButtonId, OnSettings)
ON_COMMAND(kCmdImportChoice, OnImportChoice)
END_MESSAGE_MAP()

namespace {

constexpr UINT kBackgroundBitmap = 1212, kShadowBitmap = 1302, kMissingBitmap = 1303, kDropCursor = 209;
constexpr UINT kMissingText = 222, kUnsupportedText = 20018, kReadErrorCaption = 240,
               kNothingToShowText = 230, kImportingText = 250;
constexpr COLORREF kThumbBackground = RGB(47, 47, 47);
constexpr int kLargePicture = 1000, kIntermediateSize = 640;

// The last four characters, lower-cased (ASCII only, as every name comparison here).
std::string ExtensionOf(const std::string& path) {
    std::string e = path.size() >= 4 ? path.substr(path.size() - 4) : std::string();
    for (char& c : e)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return e;
}

bool IsSlideExtension(const std::string& path) {
    const std::string e = ExtensionOf(path);
    return e == ".bmp" || e == ".jpg" || e == ".dvf";
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string Text(UINT id) {
    std::string s;
    LoadString(GetPictureModule(), id, s);
    return s;
}

RECT Inflated(RECT r, int dx, int dy) {
    ::InflateRect(&r, dx, dy);
    return r;
}

bool Contains(const RECT& r, CPoint p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// The program's dialogs live in its own bundle, its texts and pictures in the resource
// library: the dialogs are made with the own bundle as the resource module.
class OwnResources {
  public:
    OwnResources() : m_previous(AfxGetResourceHandle()) {
        CRavendelApp* app = GetRavendelApp();
        if (app && app->GetOwnResources())
            AfxSetResourceHandle(app->GetOwnResources());
    }
    ~OwnResources() { AfxSetResourceHandle(m_previous); }
    OwnResources(const OwnResources&) = delete;
    OwnResources& operator=(const OwnResources&) = delete;

  private:
    HINSTANCE m_previous;
};

} // namespace

CRavendelView::CRavendelView() = default;

CRavendelView::~CRavendelView() = default;

RECT CRavendelView::SlotRect(int slot) {
    return ravendel::CMainFrame::GetLayoutRecord(kSlotsTable, slot);
}

const SlideRecord* CRavendelView::GetSlide(int index) const {
    return index >= 0 && index < GetSlideCount() ? m_slides[size_t(index)].get() : nullptr;
}

SlideRecord* CRavendelView::GetSlideRecord(int index) {
    return index >= 0 && index < GetSlideCount() ? m_slides[size_t(index)].get() : nullptr;
}

RECT CRavendelView::DurationClickRect(int slot) {
    const RECT r = SlotRect(slot);
    return RECT{r.right - 20, r.top - 12, r.right, r.top};
}

std::string CRavendelView::GetSelectedPath() const {
    const SlideRecord* s = GetSlide(m_selection);
    return s ? s->path : std::string();
}

bool CRavendelView::FramePrivilegesStartedByBrowser() const {
    auto* frame = dynamic_cast<ravendel::CMainFrame*>(GetParentFrame());
    return frame && frame->IsStartedByBrowser();
}

HWND CRavendelView::CallerWindow() const {
    auto* frame = dynamic_cast<ravendel::CMainFrame*>(GetParentFrame());
    return frame ? frame->GetCallerWindow() : nullptr;
}

void CRavendelView::SetFrameMenuBarEnabled(BOOL enable) {
    if (auto* frame = dynamic_cast<ravendel::CMainFrame*>(GetParentFrame()))
        frame->SetMenuBarEnabled(enable);
}

void CRavendelView::Message(const std::string& path, UINT textId) {
    const std::string text = "[ " + path + " ]" + Text(textId);
    const std::string caption = Text(kReadErrorCaption);
    ::MessageBox(GetParentFrame() ? GetParentFrame()->GetSafeHwnd() : m_hWnd, text.c_str(), caption.c_str(),
                 MB_ICONEXCLAMATION);
}

int CRavendelView::OnCreate(LPCREATESTRUCT cs) {
    if (CView::OnCreate(cs) == -1)
        return -1;
    m_dropTarget.Register(this);
    return 0;
}

void CRavendelView::OnDestroy() {
    // The show window goes first; its closing notice finds this view still whole.
    if (m_showWindow && ::IsWindow(m_showWindow->GetSafeHwnd()))
        m_showWindow->DestroyWindow();
    m_showWindow = nullptr;
    KillTimer(kImportTimer);
    KillTimer(kDragScrollTimer);
    CloseImportProgress();
    for (auto& b : m_buttons)
        if (b && b->GetSafeHwnd())
            b->DestroyWindow();
    if (m_scrollBar && m_scrollBar->GetSafeHwnd())
        m_scrollBar->DestroyWindow();
    ClearSlides();
    m_heldSlide.reset();
    CView::OnDestroy();
}

void CRavendelView::OnInitialUpdate() {
    CView::OnInitialUpdate();
    if (m_firstUpdateDone)
        return;
    m_firstUpdateDone = true;
    HINSTANCE module = GetPictureModule();
    for (int i = 0; i < 3; ++i) {
        m_buttonRects[i] = ravendel::CMainFrame::GetLayoutRecord(kButtonsTable, i);
        auto b = std::make_unique<CHoverButton>();
        b->SetEnterOnMouseMove(false);
        if (b->Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, m_buttonRects[i], this,
                      kPlayButtonId + UINT(i)))
            b->LoadBitmaps(1200 + 4 * UINT(i), 1201 + 4 * UINT(i), 1202 + 4 * UINT(i), 1203 + 4 * UINT(i));
        m_buttons[i] = std::move(b);
    }
    if (!FramePrivilegesStartedByBrowser()) {
        m_buttons[1]->ShowWindow(SW_HIDE);
        const RECT& r = m_buttonRects[1];
        m_buttons[0]->MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    }
    SetButtonStates();
    m_scrollRect = ravendel::CMainFrame::GetLayoutRecord(kButtonsTable, 3);
    m_scrollBar = std::make_unique<CDesignScrollBar>();
    if (m_scrollBar->Create(0, m_scrollRect, this, kScrollBarId)) {
        const UINT first[4] = {1501, 1502, 1503, 1504}, second[4] = {1505, 1506, 1507, 1508},
                   thumb[4] = {1509, 1510, 1511, 1509};
        m_scrollBar->SetSlideShowStyle(true);
        m_scrollBar->CreateParts(module, 1500, first, second, thumb);
    }
    UpdateScrollBar();
    SetTimer(kImportTimer, kImportDelayMs);
}

void CRavendelView::SetButtonStates() {
    if (m_buttons[0] && m_buttons[0]->GetSafeHwnd())
        m_buttons[0]->EnableWindow(!m_slides.empty());
    for (int i = 1; i < 3; ++i)
        if (m_buttons[i] && m_buttons[i]->GetSafeHwnd())
            m_buttons[i]->EnableWindow(TRUE);
}

void CRavendelView::OnTimer(UINT_PTR id) {
    if (id == kImportTimer) {
        KillTimer(kImportTimer);
        ImportClipboard();
        return;
    }
    if (id == kProgressTimer) {
        CloseImportProgress();
        return;
    }
    if (id == kDragScrollTimer) {
        KillTimer(kDragScrollTimer);
        CPoint p;
        ::GetCursorPos(&p);
        ScreenToClient(&p);
        RECT left = Inflated(SlotRect(0), 6, 3), right = Inflated(SlotRect(kSlotCount - 1), 6, 3);
        left.right = left.left + 4;
        right.left = right.right - 4;
        const int count = GetSlideCount();
        if (Contains(left, p) && m_firstVisible > 0)
            ScrollBy(-1);
        else if (Contains(right, p) && m_firstVisible < count - 4)
            ScrollBy(1);
        else {
            if (m_dragState == kDragScrollLeft || m_dragState == kDragScrollRight)
                m_dragState = kDragging;
            return;
        }
        SetTimer(kDragScrollTimer, kDragScrollMs);
        return;
    }
    CView::OnTimer(id);
}

void CRavendelView::ImportClipboard() {
    COleDataObject data;
    if (data.AttachClipboard()) {
        if (data.IsDataAvailable(CF_HDROP)) {
            HGLOBAL block = data.GetGlobalData(CF_HDROP);
            if (block) {
                ImportFileList(block);
                GlobalFree(block);
            }
        }
        data.Release();
    }
    // Emptied whether or not anything was imported, so the list is read once.
    if (::OpenClipboard(m_hWnd)) {
        ::EmptyClipboard();
        ::CloseClipboard();
    }
}

void CRavendelView::ImportFileList(HGLOBAL block) {
    if (!block || m_showRunning)
        return;
    const void* bytes = GlobalLock(block);
    if (!bytes)
        return;
    // The reader checks the header's offset and every name against the block's size.
    const std::vector<std::string> names = ReadDropFilesBlock(bytes, GlobalSize(block));
    GlobalUnlock(block);
    const int accepted = int(std::count_if(names.begin(), names.end(), IsSlideExtension));
    // A window still showing the end of an import just before goes first.
    CloseImportProgress();
    CWnd* frame = GetParentFrame();
    auto progress = std::make_unique<CProgressDlg>(CProgressDlg::Variant::SlideShow);
    const bool shown = progress->Create(frame ? static_cast<CWnd*>(frame) : this, GetPictureModule());
    if (shown) {
        progress->SetMessageId(kImportingText);
        progress->SetProgress(0, accepted);
        progress->ShowWindow(SW_SHOW);
        progress->UpdateWindow();
    }
    int done = 0;
    for (const std::string& name : names) {
        if (IsSlideExtension(name)) {
            AddSlide(name, -1);
            if (shown)
                progress->SetProgress(++done, accepted);
        }
        if (frame)
            frame->UpdateWindow();
        if (shown && PollProgressCancel(*progress))
            break; // the slides added so far stay
    }
    if (shown) {
        // The finished bar stays a moment.
        m_importProgress = std::move(progress);
        SetTimer(kProgressTimer, kProgressLingerMs);
    }
}

void CRavendelView::CloseImportProgress() {
    if (m_hWnd)
        KillTimer(kProgressTimer);
    if (m_importProgress && m_importProgress->GetSafeHwnd())
        m_importProgress->DestroyWindow();
    m_importProgress.reset();
}

HGLOBAL CRavendelView::LoadPicture(const std::string& path) {
    const std::string e = ExtensionOf(path);
    if (e == ".bmp")
        return DibLoadBmpFile(path);
    if (e == ".jpg")
        return LoadJpegImage(path, kLoadFullJpeg);
    if (e == ".dvf") {
        DvFilterRecord filter;
        return LoadDvStillFile(path, &filter);
    }
    return nullptr;
}

HGLOBAL CRavendelView::MakeThumbnail(HGLOBAL picture, int width, int height, RECT* pictureRect) const {
    CDib source;
    if (!source.Attach(picture))
        return nullptr;
    const int size = SlideRecord::kThumbSize;
    *pictureRect = FitRect(size, size, width, height);
    HDC screen = ::GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    ::ReleaseDC(nullptr, screen);
    HBITMAP section = CreateDibSection24(memory, size, size, nullptr);
    HGLOBAL result = nullptr;
    if (section) {
        HGDIOBJ old = SelectObject(memory, section);
        HBRUSH grey = CreateSolidBrush(kThumbBackground);
        RECT all{0, 0, size, size};
        FillRect(memory, &all, grey);
        SetStretchBltMode(memory, HALFTONE);
        const auto* info = reinterpret_cast<const BITMAPINFO*>(source.GetHeader());
        const RECT& f = *pictureRect;
        if (width <= kLargePicture || height <= kLargePicture) {
            StretchDIBits(memory, f.left, f.top, f.right - f.left, f.bottom - f.top, 0, 0, width, height,
                          source.GetBits(), info, DIB_RGB_COLORS, SRCCOPY);
        } else {
            // Very large pictures go through a 640 x 640 picture first, which smooths
            // them better than one big step.
            HDC middleDc = CreateCompatibleDC(memory);
            HBITMAP middle = CreateDibSection24(middleDc, kIntermediateSize, kIntermediateSize, nullptr);
            if (middle) {
                HGDIOBJ oldMiddle = SelectObject(middleDc, middle);
                RECT whole{0, 0, kIntermediateSize, kIntermediateSize};
                FillRect(middleDc, &whole, grey);
                SetStretchBltMode(middleDc, HALFTONE);
                const RECT m = FitRect(kIntermediateSize, kIntermediateSize, width, height);
                StretchDIBits(middleDc, m.left, m.top, m.right - m.left, m.bottom - m.top, 0, 0, width,
                              height, source.GetBits(), info, DIB_RGB_COLORS, SRCCOPY);
                StretchBlt(memory, 0, 0, size, size, middleDc, 0, 0, kIntermediateSize, kIntermediateSize,
                           SRCCOPY);
                SelectObject(middleDc, oldMiddle);
                DeleteObject(middle);
            }
            DeleteDC(middleDc);
        }
        DeleteObject(grey);
        SelectObject(memory, old);
        result = DibFromBitmap(section, nullptr);
        DeleteObject(section);
    }
    DeleteDC(memory);
    source.Detach();
    return result;
}

BOOL CRavendelView::AddSlide(const std::string& path, int duration) {
    if (m_showRunning)
        return FALSE; // the show reads the list by index while it plays
    if (!Exists(path)) {
        Message(path, kMissingText);
        return FALSE;
    }
    if (!IsSlideExtension(path))
        return FALSE;
    HGLOBAL picture = LoadPicture(path);
    CDib dib;
    if (!picture || !dib.Attach(picture) || dib.GetWidth() <= 0 || dib.GetHeight() <= 0 || !dib.IsValid()) {
        dib.Detach();
        DibFree(picture);
        Message(path, kUnsupportedText);
        return FALSE;
    }
    const int width = dib.GetWidth(), height = dib.GetHeight();
    dib.Detach();
    auto record = std::make_unique<SlideRecord>();
    record->thumbnail = MakeThumbnail(picture, width, height, &record->pictureRect);
    DibFree(picture);
    record->path = path;
    record->duration = duration < 0 ? SlideRecord::kDefaultDuration : duration;
    record->width = width;
    record->height = height;
    m_slides.push_back(std::move(record));
    const int count = GetSlideCount();
    if (count < 6) {
        RECT r = Inflated(SlotRect(count - 1), 3, 11);
        InvalidateRect(&r, TRUE);
    } else {
        m_firstVisible = count - 5;
        RedrawStrip();
    }
    UpdateScrollBar();
    if (!m_showRunning)
        SetButtonStates();
    return TRUE;
}

void CRavendelView::SetSlidePicture(int index, HGLOBAL dib) {
    SlideRecord* s = index >= 0 && index < GetSlideCount() ? m_slides[size_t(index)].get() : nullptr;
    CDib picture;
    if (!s || !picture.Attach(dib) || picture.GetWidth() <= 0 || picture.GetHeight() <= 0)
        return;
    const int width = picture.GetWidth(), height = picture.GetHeight();
    picture.Detach();
    RECT fit{};
    HGLOBAL thumb = MakeThumbnail(dib, width, height, &fit);
    if (!thumb)
        return;
    s->SetThumbnail(thumb);
    s->width = width;
    s->height = height;
    s->pictureRect = fit;
}

void CRavendelView::RedrawStrip() {
    if (!m_hWnd)
        return;
    const int count = GetSlideCount();
    for (int i = 0; i < kSlotCount && m_firstVisible + i <= count; ++i) {
        RECT r = Inflated(SlotRect(i), 3, 11);
        InvalidateRect(&r, TRUE);
    }
    UpdateWindow();
}

void CRavendelView::UpdateScrollBar() {
    if (!m_scrollBar || !m_scrollBar->GetSafeHwnd())
        return;
    const int count = GetSlideCount();
    m_scrollBar->SetRange(0, count > 4 ? count - 4 : 0, TRUE);
    m_scrollBar->SetPos(m_firstVisible, TRUE);
}

void CRavendelView::RepaintSlot(int index) {
    const int slot = index - m_firstVisible;
    if (slot < 0 || slot >= kSlotCount)
        return;
    RECT r = Inflated(SlotRect(slot), 3, 11);
    InvalidateRect(&r, TRUE);
}

void CRavendelView::ScrollBy(int delta) {
    const int maximum = std::max(0, GetSlideCount() - 4);
    const int next = std::clamp(m_firstVisible + delta, 0, maximum);
    if (next == m_firstVisible)
        return;
    m_firstVisible = next;
    if (m_scrollBar && m_scrollBar->GetSafeHwnd())
        m_scrollBar->SetPos(m_firstVisible, TRUE);
    RedrawStrip();
}

void CRavendelView::OnHScroll(UINT code, UINT position, CScrollBar* bar) {
    // Never below 0, also with fewer than four slides.
    const int maximum = std::max(0, GetSlideCount() - 4);
    int next = m_firstVisible;
    switch (code) {
    case SB_LINELEFT:
        if (next > 0)
            --next;
        break;
    case SB_LINERIGHT:
        if (next < maximum)
            ++next;
        break;
    case SB_PAGELEFT:
        next = std::max(0, next - 3);
        break;
    case SB_PAGERIGHT:
        next = std::min(maximum, next + 3);
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        next = std::clamp(int(position), 0, maximum);
        break;
    default:
        break;
    }
    if (next != m_firstVisible) {
        m_firstVisible = next;
        if (m_scrollBar && m_scrollBar->GetSafeHwnd())
            m_scrollBar->SetPos(m_firstVisible, TRUE);
        RedrawStrip();
    }
    CView::OnHScroll(code, position, bar);
}

BOOL CRavendelView::OnEraseBkgnd(HDC) {
    return TRUE; // OnDraw covers the whole view with its background picture
}

void CRavendelView::OnDraw(HDC dc) {
    RECT client{};
    GetClientRect(&client);
    HINSTANCE module = GetPictureModule();
    CBitmap background;
    if (background.LoadBitmap(module, kBackgroundBitmap)) {
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(memory, background.GetSafeHandle());
        BITMAP bm{};
        GetObject(background.GetSafeHandle(), sizeof bm, &bm);
        BitBlt(dc, 0, 0, bm.bmWidth, bm.bmHeight, memory, 0, 0, SRCCOPY);
        SelectObject(memory, old);
        DeleteDC(memory);
    } else {
        FillRect(dc, &client, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    HFONT font = CreateFont(8, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, "ＭＳＰゴシック");
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetTextColor(dc, RGB(0, 210, 0));
    SetBkMode(dc, TRANSPARENT);
    CBitmap shadowPicture;
    HBRUSH shadow = shadowPicture.LoadBitmap(module, kShadowBitmap)
                        ? CreatePatternBrush(static_cast<HBITMAP>(shadowPicture.GetSafeHandle()))
                        : CreateSolidBrush(RGB(0, 0, 0));
    HPEN frame = CreatePen(PS_INSIDEFRAME, 1, RGB(0, 0, 255));
    const int count = GetSlideCount();
    for (int i = 0; i < kSlotCount; ++i) {
        const int index = m_firstVisible + i;
        const RECT slot = SlotRect(i);
        if (index == m_selection) {
            const RECT r = Inflated(slot, 3, 3);
            HGDIOBJ oldPen = SelectObject(dc, frame);
            HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
            Rectangle(dc, r.left, r.top, r.right, r.bottom);
            SelectObject(dc, oldBrush);
            SelectObject(dc, oldPen);
        }
        if (index >= count)
            break;
        const SlideRecord& s = *m_slides[size_t(index)];
        CDib thumb;
        if (thumb.Attach(s.thumbnail)) {
            StretchDIBits(dc, slot.left, slot.top, thumb.GetWidth(), thumb.GetHeight(), 0, 0,
                          thumb.GetWidth(), thumb.GetHeight(), thumb.GetBits(),
                          reinterpret_cast<const BITMAPINFO*>(thumb.GetHeader()), DIB_RGB_COLORS, SRCCOPY);
            thumb.Detach();
        }
        // The shadow falls right of and below the picture, never over it.
        RECT picture = s.pictureRect;
        ::OffsetRect(&picture, slot.left, slot.top);
        const int saved = SaveDC(dc);
        ExcludeClipRect(dc, picture.left, picture.top, picture.right, picture.bottom);
        RECT dropped = picture;
        ::OffsetRect(&dropped, 1, 2);
        FillRect(dc, &dropped, shadow);
        RestoreDC(dc, saved);
        char text[32];
        std::snprintf(text, sizeof text, "%d", index + 1);
        RECT numberBox{slot.left, slot.top - 12, slot.left + 20, slot.top};
        DrawText(dc, text, -1, &numberBox, DT_SINGLELINE | DT_VCENTER);
        const std::string seconds = std::to_string(s.duration) + " 秒";
        RECT durationBox{slot.right - 40, slot.top - 12, slot.right, slot.top};
        DrawText(dc, seconds.c_str(), -1, &durationBox, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
        const std::string name = s.path.substr(s.path.rfind('/') + 1);
        RECT nameBox{slot.left, slot.bottom, slot.right, slot.bottom + 12};
        DrawText(dc, name.c_str(), -1, &nameBox, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    }
    DeleteObject(frame);
    DeleteObject(shadow);
    SelectObject(dc, oldFont);
    DeleteObject(font);
}

void CRavendelView::OnLButtonDown(UINT flags, CPoint point) {
    const int count = GetSlideCount();
    for (int i = 0; !m_showRunning && i < kSlotCount && m_firstVisible + i - 1 < count; ++i) {
        if (!Contains(SlotRect(i), point))
            continue;
        const int index = m_firstVisible + i;
        if (index < count) {
            m_dragOrigin = index;
            m_dragState = kDragPressed;
            SetCapture();
        }
        if (index != m_selection) {
            RepaintSlot(m_selection);
            m_selection = index;
            RepaintSlot(m_selection);
        }
        break;
    }
    CView::OnLButtonDown(flags, point);
}

void CRavendelView::OnMouseMove(UINT flags, CPoint point) {
    if (m_dragState != kDragIdle) {
        if (m_dragState == kDragPressed) {
            CutSlide();
            m_dragState = kDragging;
        }
        RECT left = Inflated(SlotRect(0), 6, 3), right = Inflated(SlotRect(kSlotCount - 1), 6, 3);
        left.right = left.left + 4;
        right.left = right.right - 4;
        const int count = GetSlideCount();
        if (Contains(left, point) && m_dragState != kDragScrollLeft && m_firstVisible > 0) {
            ScrollBy(-1);
            m_dragState = kDragScrollLeft;
            SetTimer(kDragScrollTimer, kDragScrollMs);
        } else if (Contains(right, point) && m_dragState != kDragScrollRight && m_firstVisible < count - 4) {
            ScrollBy(1);
            m_dragState = kDragScrollRight;
            SetTimer(kDragScrollTimer, kDragScrollMs);
        }
        bool overSlot = false;
        for (int i = 0; i < kSlotCount; ++i) {
            if (Contains(SlotRect(i), point)) {
                overSlot = true;
                if (m_dragState != kDragScrollLeft && m_dragState != kDragScrollRight)
                    m_dragState = kDragging;
                m_dropIndex = m_firstVisible + i;
                break;
            }
        }
        HCURSOR cursor = overSlot ? LoadCursor(GetPictureModule(), MAKEINTRESOURCE(kDropCursor)) : nullptr;
        ::SetCursor(cursor ? cursor : LoadCursor(nullptr, IDC_NO));
    }
    CView::OnMouseMove(flags, point);
}

void CRavendelView::OnLButtonUp(UINT flags, CPoint point) {
    if (m_dragState != kDragIdle) {
        ::SetCursor(LoadCursor(nullptr, IDC_ARROW));
        ReleaseCapture();
        KillTimer(kDragScrollTimer);
        const int state = m_dragState;
        m_dragState = kDragIdle;
        if (state != kDragPressed) {
            const int count = GetSlideCount();
            bool placed = false;
            for (int i = 0; i < kSlotCount; ++i) {
                if (!Contains(SlotRect(i), point))
                    continue;
                m_selection = std::min(m_firstVisible + i, count);
                const int origin = m_dragOrigin;
                PasteSlide();
                m_undoKind = kUndoMove;
                m_undoIndex = origin;
                m_undoIndex2 = m_selection;
                placed = true;
                break;
            }
            if (!placed) {
                m_selection = m_dragOrigin; // back to where it came from
                PasteSlide();
            }
            RedrawStrip();
        }
    } else if (!m_showRunning) {
        for (int i = 0; i < kSlotCount && m_firstVisible + i < GetSlideCount(); ++i) {
            if (Contains(DurationClickRect(i), point)) {
                EditDuration(m_firstVisible + i);
                break;
            }
        }
    }
    CView::OnLButtonUp(flags, point);
}

void CRavendelView::DiscardUndo() {
    m_heldSlide.reset();
    m_undoKind = kUndoNone;
    m_undoIndex = -1;
    m_undoIndex2 = -1;
}

void CRavendelView::ClearSlides() {
    if (m_showRunning)
        return;
    m_slides.clear();
}

void CRavendelView::CutSlide() {
    if (m_showRunning || m_selection < 0 || m_selection >= GetSlideCount())
        return;
    DiscardUndo();
    m_undoKind = kUndoCut;
    m_undoIndex = m_selection;
    m_heldSlide = std::move(m_slides[size_t(m_selection)]);
    m_slides.erase(m_slides.begin() + m_selection);
    m_selection = -1;
    m_firstVisible = std::min(m_firstVisible, std::max(0, GetSlideCount() - 4));
    UpdateScrollBar();
    RedrawStrip();
    SetButtonStates();
}

void CRavendelView::PasteSlide() {
    if (m_showRunning || m_selection < 0 || !m_heldSlide)
        return;
    const int at = std::min(m_selection, GetSlideCount());
    m_undoKind = kUndoPaste;
    m_slides.insert(m_slides.begin() + at, std::move(m_heldSlide));
    m_undoIndex = at;
    m_selection = at;
    UpdateScrollBar();
    RedrawStrip();
    SetButtonStates();
}

void CRavendelView::Undo() {
    if (m_showRunning)
        return;
    switch (m_undoKind) {
    case kUndoCut:
        if (m_heldSlide) {
            const int at = std::clamp(m_undoIndex, 0, GetSlideCount());
            m_slides.insert(m_slides.begin() + at, std::move(m_heldSlide));
            m_selection = at;
        }
        DiscardUndo();
        break;
    case kUndoPaste:
        if (m_undoIndex >= 0 && m_undoIndex < GetSlideCount()) {
            m_heldSlide = std::move(m_slides[size_t(m_undoIndex)]);
            m_slides.erase(m_slides.begin() + m_undoIndex);
            m_selection = m_undoIndex;
        }
        m_undoKind = kUndoNone;
        break;
    case kUndoMove: {
        // Both places are kept before the cut, which clears the undo record.
        const int from = m_undoIndex, to = m_undoIndex2;
        m_selection = to;
        CutSlide();
        m_selection = from;
        PasteSlide();
        DiscardUndo();
        break;
    }
    default:
        return;
    }
    UpdateScrollBar();
    RedrawStrip();
    SetButtonStates();
}

void CRavendelView::RotateSlide(int turn) {
    if (m_showRunning || m_selection < 0 || m_selection >= GetSlideCount())
        return;
    const std::string path = m_slides[size_t(m_selection)]->path;
    const std::string e = ExtensionOf(path);
    if (e != ".bmp" && e != ".jpg")
        return;
    HGLOBAL loaded = LoadPicture(path);
    if (!loaded)
        return;
    const int direction = turn == kTurnLeft    ? kTurnCounterClockwise
                          : turn == kTurnRight ? kTurnClockwise
                                               : ::kTurnHalf;
    HGLOBAL turned = RotateDib(loaded, direction);
    // Both writers replace the file only with a whole picture; a failed write leaves it.
    const BOOL written = turned && (e == ".bmp" ? DibSaveBmpFile(path, turned, TRUE, nullptr)
                                                : ExifOutputFromDib(path, turned));
    if (written) {
        SetSlidePicture(m_selection, turned);
        const int slot = m_selection - m_firstVisible;
        if (slot >= 0 && slot < kSlotCount) {
            RECT r = Inflated(SlotRect(slot), 3, 11);
            InvalidateRect(&r, FALSE);
            UpdateWindow();
        }
        DiscardUndo();
        if (HWND caller = CallerWindow())
            ::SendMessage(caller, WM_COMMAND, kCmdBrowserFileChanged, 0);
    }
    DibFree(loaded);
    DibFree(turned);
}

void CRavendelView::OnPlay() {
    Play();
}

void CRavendelView::Play() {
    if (m_showRunning)
        return;
    const int playable =
        int(std::count_if(m_slides.begin(), m_slides.end(), [](const auto& s) { return s->duration > 0; }));
    if (playable == 0) {
        ::MessageBox(GetParentFrame() ? GetParentFrame()->GetSafeHwnd() : m_hWnd,
                     Text(kNothingToShowText).c_str(), "", MB_ICONEXCLAMATION);
        return;
    }
    m_showRunning = TRUE;
    m_showPosition = 0;
    m_shownIndex = -1;
    m_settings.slideCount = GetSlideCount();
    for (auto& b : m_buttons)
        if (b && b->GetSafeHwnd())
            b->EnableWindow(FALSE);
    SetFrameMenuBarEnabled(FALSE);
    auto* window = new CSlideWindow(m_settings);
    m_showWindow = window;
    if (!window->Create(this)) {
        // A window that was made and went again has told this view already (and deleted
        // itself); one that was never made is deleted here.
        if (m_showWindow == window) {
            if (window->GetSafeHwnd())
                window->DestroyWindow();
            else
                delete window;
        }
        m_showWindow = nullptr;
        m_showRunning = FALSE;
        SetButtonStates();
        SetFrameMenuBarEnabled(TRUE);
    }
}

void CRavendelView::OnParentNotify(UINT message, LPARAM lParam) {
    const UINT code = LOWORD(message);
    if (code == CSlideWindow::kShowForward || code == CSlideWindow::kShowBackward) {
        if (m_showWindow && m_showRunning)
            ShowSlide(code, int(lParam));
        return;
    }
    // Only the show window's own notice ends the show (children report WM_DESTROY with
    // the same code).
    if (code == CSlideWindow::kClosed && m_showWindow &&
        reinterpret_cast<HWND>(lParam) == m_showWindow->GetSafeHwnd()) {
        m_showRunning = FALSE;
        m_showWindow = nullptr;
        SetButtonStates();
        SetFrameMenuBarEnabled(TRUE);
        return;
    }
    CView::OnParentNotify(message, lParam);
}

void CRavendelView::ShowSlide(UINT code, int index) {
    const int count = GetSlideCount();
    if (index < 0 || index >= count)
        return;
    const bool forward = code == CSlideWindow::kShowForward;
    // Slides of duration 0 are passed over, at most once round the list.
    int at = index;
    for (int step = 0; m_slides[size_t(at)]->duration <= 0; ++step) {
        if (step >= count)
            return;
        int next = forward ? at + 1 : at - 1;
        if (next >= count || next < 0) {
            if (!m_showWindow->Settings().repeat) {
                // Nothing further to show this way: the slide on screen stays.
                m_showWindow->SetCurrentIndex(m_shownIndex >= 0 ? m_shownIndex : index);
                return;
            }
            next = forward ? 0 : count - 1;
        }
        at = next;
    }
    m_showWindow->SetCurrentIndex(at);
    const SlideRecord& s = *m_slides[size_t(at)];
    HGLOBAL picture = nullptr;
    if (Exists(s.path)) {
        picture = LoadPicture(s.path);
    } else {
        CBitmap missing;
        if (missing.LoadBitmap(GetPictureModule(), kMissingBitmap))
            picture = DibFromBitmap(static_cast<HBITMAP>(missing.GetSafeHandle()), nullptr);
    }
    const int total =
        int(std::count_if(m_slides.begin(), m_slides.end(), [](const auto& r) { return r->duration > 0; }));
    if (forward) {
        if (++m_showPosition > total)
            m_showPosition = 1;
    } else {
        if (--m_showPosition < 1)
            m_showPosition = total;
    }
    m_shownIndex = at;
    const std::string title = std::to_string(m_showPosition) + " / " + std::to_string(total) + " - " + s.path;
    m_showWindow->SetWindowText(title.c_str());
    m_showWindow->SetDuration(s.duration);
    m_showWindow->SetPicture(picture);
}

void CRavendelView::OnSave() {
    if (CWnd* frame = GetParentFrame())
        frame->SendMessage(WM_COMMAND, kCmdSaveShow, 0);
}

void CRavendelView::OnSettings() {
    EditShowSettings();
}

void CRavendelView::OnImportChoice() {
    EditImportChoice();
}

void CRavendelView::ScrollToFirst() {
    m_firstVisible = 0;
    UpdateScrollBar();
    if (!m_showRunning)
        SetButtonStates();
}

void CRavendelView::LoadDpofShow() {
    if (m_showRunning)
        return; // the show reads the list by index while it plays
    CSlideListAccess list(*this);
    CDpofShow show(list, GetPictureModule());
    OwnResources own;
    show.LoadDpofShow();
}

void CRavendelView::SaveShowToCard() {
    if (m_showRunning)
        return;
    CSlideListAccess list(*this);
    CDpofShow show(list, GetPictureModule());
    OwnResources own;
    show.SaveShowToCard();
}

void CRavendelView::EditShowSettings() {
    if (m_showRunning)
        return; // the show took its copy of the settings and reads the durations
    CSlideListAccess list(*this);
    OwnResources own;
    CSlideSettingsDlg::EditShowSettings(list, GetPictureModule());
}

void CRavendelView::EditImportChoice() {
    OwnResources own;
    CImportChoiceDlg::EditImportChoice(m_settings, this);
}

void CRavendelView::EditDuration(int index) {
    const SlideRecord* slide = GetSlide(index);
    if (!slide || m_showRunning)
        return;
    CPlayTimeDlg dlg(this);
    dlg.m_nSeconds = slide->duration;
    INT_PTR result = IDCANCEL;
    {
        OwnResources own;
        result = dlg.DoModal();
    }
    if (result != IDOK)
        return;
    if (dlg.m_bApplyAll) {
        for (auto& s : m_slides)
            s->duration = dlg.m_nSeconds;
    } else if (SlideRecord* s = GetSlideRecord(index)) {
        s->duration = dlg.m_nSeconds;
    }
    RedrawStrip();
}

DROPEFFECT CRavendelView::OnDragEnter(COleDataObject* data, DWORD keyState, CPoint point) {
    return OnDragOver(data, keyState, point);
}

DROPEFFECT CRavendelView::OnDragOver(COleDataObject* data, DWORD, CPoint) {
    if (!data || m_showRunning || !data->IsDataAvailable(CF_HDROP))
        return DROPEFFECT_NONE;
    HGLOBAL block = data->GetGlobalData(CF_HDROP);
    if (!block)
        return DROPEFFECT_NONE;
    std::vector<std::string> names;
    if (const void* bytes = GlobalLock(block)) {
        names = ReadDropFilesBlock(bytes, GlobalSize(block));
        GlobalUnlock(block);
    }
    GlobalFree(block);
    return !names.empty() && IsSlideExtension(names.front()) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
}

BOOL CRavendelView::OnDrop(COleDataObject* data, DROPEFFECT, CPoint) {
    if (!data || !data->IsDataAvailable(CF_HDROP))
        return FALSE;
    HGLOBAL block = data->GetGlobalData(CF_HDROP);
    if (!block)
        return FALSE;
    ImportFileList(block);
    GlobalFree(block);
    return TRUE;
}

// CRavendelView: the slide list, the whole working surface of the slide-show program. A
// strip of five slots shows the slides with thumbnails, numbers, durations and names; the
// user adds, reorders, cuts, pastes, undoes and turns slides, and starts the show, which
// plays in a CSlideWindow that asks this view for each slide.
#pragma once

#include "show/ShowSettings.h"
#include "show/SlideRecord.h"

#include "browser/skin/DesignScrollBar.h"
#include "browser/skin/HoverButton.h"
#include "platform/ui/classlib/OleDropTarget.h"
#include "platform/ui/classlib/View.h"

#include <memory>
#include <string>
#include <vector>

class CProgressDlg;
class CSlideWindow;

class CRavendelView : public CView {
    DECLARE_DYNCREATE(CRavendelView)

  public:
    static constexpr UINT kPlayButtonId = 1213, kSaveButtonId = 1214, kSettingsButtonId = 1215;
    static constexpr UINT kScrollBarId = 1500;
    static constexpr UINT_PTR kImportTimer = 10, kDragScrollTimer = 11, kProgressTimer = 12;
    static constexpr UINT kImportDelayMs = 500, kDragScrollMs = 500;
    // How long the finished import's progress window stays.
    static constexpr UINT kProgressLingerMs = 500;
    static constexpr int kSlotCount = 5;
    static constexpr UINT kButtonsTable = 1200, kSlotsTable = 1300;
    // Commands of the frame that reach the view.
    static constexpr UINT kCmdSaveShow = 32773;
    // The view's own command: which of the browser's pictures to take.
    static constexpr UINT kCmdImportChoice = 32772;
    // What a turned picture file tells the browser.
    static constexpr UINT kCmdBrowserFileChanged = 32808;
    // Rotation turns.
    static constexpr int kTurnLeft = 90, kTurnHalf = 180, kTurnRight = 270;

    enum UndoKind { kUndoNone = 0, kUndoCut = 2, kUndoPaste = 3, kUndoMove = 4 };
    enum DragState {
        kDragIdle = 0,
        kDragPressed = 1,
        kDragging = 2,
        kDragScrollLeft = 3,
        kDragScrollRight = 4
    };

    CRavendelView();
    ~CRavendelView() override;

    // Loads the picture, makes its thumbnail and appends the slide; a negative duration
    // gives the default. FALSE when nothing was added (the reason shown, if any).
    BOOL AddSlide(const std::string& path, int duration);
    // Imports the names of a dropped-file block that end in .bmp, .jpg or .dvf, with a
    // progress window whose cancel button stops the import after the current picture.
    void ImportFileList(HGLOBAL block);
    void CutSlide();
    void PasteSlide();
    void Undo();
    // Turns the selected picture file by 90 (counter-clockwise), 180 or 270 degrees.
    void RotateSlide(int turn);
    void ClearSlides();
    void DiscardUndo();
    void SetSlidePicture(int index, HGLOBAL dib);
    void RedrawStrip();
    void UpdateScrollBar();
    // Starts the show (the play button).
    void Play();
    ShowSettings& ShowSettingsBlock() { return m_settings; }
    // Shows the list from its first slide.
    void ScrollToFirst();

    // The card commands, which the frame forwards: a card's show read into the list (in
    // place of it), the list written as a card's show.
    void LoadDpofShow();
    void SaveShowToCard();
    // The show-settings dialog on the show settings (the settings button, the frame's
    // command).
    void EditShowSettings();
    // The import-choice dialog on the stored choice.
    void EditImportChoice();
    // The play-time dialog for slide `index` (a click on its duration).
    void EditDuration(int index);

    void OnDraw(HDC dc) override;
    void OnInitialUpdate() override;
    DROPEFFECT OnDragEnter(COleDataObject* data, DWORD keyState, CPoint point) override;
    DROPEFFECT OnDragOver(COleDataObject* data, DWORD keyState, CPoint point) override;
    BOOL OnDrop(COleDataObject* data, DROPEFFECT effect, CPoint point) override;

    // State, for the menu bar's queries and for tests.
    int GetSlideCount() const { return int(m_slides.size()); }
    const SlideRecord* GetSlide(int index) const;
    SlideRecord* GetSlideRecord(int index);
    int GetSelection() const { return m_selection; }
    void SetSelection(int index) { m_selection = index; }
    int GetFirstVisible() const { return m_firstVisible; }
    BOOL IsShowRunning() const { return m_showRunning; }
    CSlideWindow* GetShowWindow() const { return m_showWindow; }
    int GetUndoKind() const { return m_undoKind; }
    BOOL HasCutSlide() const { return m_heldSlide != nullptr; }
    std::string GetSelectedPath() const;
    int GetDragState() const { return m_dragState; }
    int GetShowPosition() const { return m_showPosition; }
    CHoverButton* GetButton(int index) const { return m_buttons[size_t(index)].get(); }
    CDesignScrollBar* GetScrollBar() const { return m_scrollBar.get(); }
    // The progress window of an import, while it shows.
    CProgressDlg* GetImportProgress() const { return m_importProgress.get(); }
    // Slide `index`'s duration box as a click reaches it: the rightmost 20 pixels of the
    // box the seconds are drawn in, above the slot.
    static RECT DurationClickRect(int slot);
    static RECT SlotRect(int slot);
    // The picture of a slide as the list and the show load it; none for other extensions.
    static HGLOBAL LoadPicture(const std::string& path);

  protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    BOOL OnEraseBkgnd(HDC dc);
    void OnTimer(UINT_PTR id);
    void OnHScroll(UINT code, UINT position, CScrollBar* bar);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnParentNotify(UINT message, LPARAM lParam);
    void OnPlay();
    void OnSave();
    void OnSettings();
    void OnImportChoice();

    void ImportClipboard();
    void CloseImportProgress();
    void SetButtonStates();
    void RepaintSlot(int index);
    void ScrollBy(int delta);
    void ShowSlide(UINT code, int index);
    HGLOBAL MakeThumbnail(HGLOBAL picture, int width, int height, RECT* pictureRect) const;
    bool FramePrivilegesStartedByBrowser() const;
    HWND CallerWindow() const;
    void SetFrameMenuBarEnabled(BOOL enable);
    void Message(const std::string& path, UINT textId);

    BOOL m_showRunning = FALSE;
    CSlideWindow* m_showWindow = nullptr; // destroys itself; this view only closes it
    ShowSettings m_settings;
    std::vector<std::unique_ptr<SlideRecord>> m_slides;
    std::vector<std::unique_ptr<SlideRecord>> m_unused; // kept empty
    int m_undoKind = kUndoNone;
    int m_undoIndex = -1;
    int m_undoIndex2 = -1;
    std::unique_ptr<SlideRecord> m_heldSlide; // the one-slide cut buffer
    int m_dragState = kDragIdle;
    int m_dragOrigin = -1;
    int m_dropIndex = -1;
    std::unique_ptr<CHoverButton> m_buttons[3];
    RECT m_buttonRects[3]{};
    std::unique_ptr<CDesignScrollBar> m_scrollBar;
    RECT m_scrollRect{50, 95, 349, 114};
    int m_showPosition = 0;
    int m_shownIndex = -1; // the slide the show window holds
    int m_firstVisible = 0;
    int m_selection = -1;
    bool m_firstUpdateDone = false;
    COleDropTarget m_dropTarget;
    std::unique_ptr<CProgressDlg> m_importProgress;

    DECLARE_MESSAGE_MAP()
};

// CFolderBar: the folder pane, the control bar at the left of the main window that holds
// the folder tree. It takes files pasted or dropped onto the tree into the selected folder;
// files that go into a card's picture folder follow the card's naming (pictures are
// converted to JPEG and named IMGA0001.JPG...), and it gives the shell file operations
// their destination lists and its card-folder test.
#pragma once

#include "browser/shell/FileNameList.h"
#include "browser/shell/FolderDropTarget.h"
#include "browser/shell/FolderTree.h"
#include "browser/shell/ShellFileOpServices.h"
#include "platform/ui/classlib/ControlBar.h"

#include <cstdint>
#include <string>
#include <vector>

class CHoverButton;
class CProgressDlg;

// What a conversion into the card folder came to.
enum class CardConvertResult { Done, Failed, Cancelled };

// What a transfer of dropped or pasted files came to.
enum class TransferResult {
    Done,      // the files are in the folder (or there was nothing to do)
    Refused,   // the card folder refused them ("Directory Not Found"): nothing happened
    Cancelled, // the user stopped it; files completely written stay
    Failed,    // a conversion or the file operation failed (reported)
};

class CFolderBar : public CControlBar, public IFileOpFolderPane {
  public:
    static constexpr UINT kBarId = 131;
    static constexpr UINT kTreeId = 3000;
    static constexpr UINT kHideButton = 1122;
    static constexpr UINT kCardCheckTimer = 11;
    static constexpr UINT kCardCheckMs = 2500;
    static constexpr int kEdge = 4, kCaptionHeight = 20, kMinWidth = 258, kTreeMinHeight = 250,
                         kBottomReserve = 100, kFloatExtra = 100;
    static constexpr int kDefaultWidth = 258, kDefaultHeight = 155;
    static constexpr const char* kSizeSection = "WindowInfo";
    static constexpr const char* kNotFound = "Directory Not Found";
    static constexpr const char* kCardFullText =
        "このメモリーカードのフォルダには、すでに９９９９ "
        "枚のファイルがあります。これ以上のファイルを入れることができません。\n"
        "ファイルを削除するか、その他のフォルダを指定してからやり直してください。";

    CFolderBar();
    ~CFolderBar() override;

    virtual BOOL Create(CWnd* parent, UINT id = kBarId, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_LEFT);
    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    CSize CalcDynamicLayout(int length, DWORD mode) override;
    void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}

    // IFileOpFolderPane: the builders the shell file operations use.
    BOOL IsInDcimFolder() override;
    std::string GetSelectedPath() override;
    CardTargetResult BuildCardTargetList(const char* source, CFileNameList& newSource,
                                         CFileNameList& finalNames, UINT function) override;
    void BuildTargetList(const char* source, UINT function, CFileNameList& out) override;
    int GetCardError() override { return m_cardError; }

    // Takes the files of a dropped-file block into the selected folder.
    TransferResult TransferFiles(HGLOBAL dropFiles);
    // Converts `source` into a JPEG `target` in the card folder (target may change to the
    // name the file was written under).
    CardConvertResult ConvertIntoCardFolder(const std::string& source, std::string& target);
    // A name from a pattern with "%lu" that names no file yet; other patterns unchanged.
    static std::string MakeUniqueName(const std::string& pattern);

    void CheckCurrentFolder();
    void CopyFolderToClipboard(BOOL cut);
    void PasteFiles();
    void UpdateTitle();
    void HidePane();

    // The main frame's last-clipboard-source code (1 copy, 2 cut); the pane keeps its own
    // until the frame hands over its member.
    void SetClipboardSourceCode(int* code) { m_clipboardSource = code ? code : &m_ownClipboardSource; }
    int GetClipboardSourceCode() const { return *m_clipboardSource; }
    // For the frame's update rules: bit 31 the tree has the focus, bits 0-30 the selected
    // folder's attributes.
    uint32_t GetFocusWord() const { return m_focusWord; }
    CFolderTree& Tree() { return m_tree; }
    CHoverButton* HideButton() const { return m_hideButton; }
    const std::string& GetCardRoot() const { return m_cardRoot; }
    int GetPaneWidth() const { return m_width; }
    // For tests: the card monitor's scan (default: the drive monitor's one-shot scan).
    void SetCardScan(std::string (*scan)()) { m_cardScan = scan; }
    // The private temporary folder the last card transfer worked in (removed at its end).
    const std::string& LastWorkFolder() const { return m_lastWorkFolder; }
    // For tests: called when the progress window shows picture `index` (from 0).
    void SetCardProgressHook(void (*hook)(CProgressDlg&, int index, void*), void* context) {
        m_progressHook = hook;
        m_progressContext = context;
    }

  protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnPaint();
    void OnSize(UINT type, int cx, int cy);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    void OnTimer(UINT_PTR id);
    void OnParentNotify(UINT code, LPARAM value);
    void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

  private:
    int HitTestEdge(CPoint point) const;
    void DrawTracker(int size);
    void ForgetCut();
    void SyncPrintOrder(const std::string& folder);
    void OpenSelectedInView();
    bool PumpProgress(CProgressDlg* dlg);
    std::string SelectedFolder();
    std::string CardFolderOf(const std::string& path) const;

    CFolderTree m_tree;
    CFolderDropTarget m_dropTarget;
    CHoverButton* m_hideButton = nullptr;
    CRect m_buttonRect{0, 0, 0, 0};
    CRect m_treeRect{0, 0, 0, 0};
    int m_width = kDefaultWidth;
    int m_height = kDefaultHeight;
    std::string m_cardRoot;
    int m_busy = 0;
    int m_created = 0;
    uint32_t m_focusWord = 0;
    HTREEITEM m_cutItem = nullptr;
    HTREEITEM m_dragSource = nullptr;
    HTREEITEM m_dropItem = nullptr;
    int m_dragPos = -1;
    int m_ownClipboardSource = 0;
    int* m_clipboardSource = &m_ownClipboardSource;
    int m_cardError = 0;
    std::string (*m_cardScan)() = nullptr;
    std::string m_workFolder; // the private folder of the transfer in hand
    std::string m_lastWorkFolder;
    void (*m_progressHook)(CProgressDlg&, int, void*) = nullptr;
    void* m_progressContext = nullptr;
};

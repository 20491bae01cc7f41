// CViewFileCommands: the thumbnail view's commands that work on the selected files: cut,
// copy and paste through the clipboard, delete, the selection and filter commands and the
// hand-over of files to the slide-show program. The view is reached through a small site so
// that the commands do not depend on how the view draws.
#pragma once

#include "platform/base/WinTypes.h"

#include <cstdint>
#include <string>
#include <vector>

class CItemStore;

// The browser's own clipboard format: a dropped-file block with the same files beside
// CF_HDROP.
inline constexpr const char* kThumbnailInfoFormat = "ZBK3_ThumbnailInfo_45E6A820-3342-11d5-8ED0-004026752F91";

class IViewCommandSite {
  public:
    virtual ~IViewCommandSite() = default;
    virtual CItemStore* GetItemStore() = 0;
    // The folder shown, without a trailing '/'.
    virtual std::string GetCurrentFolder() const = 0;
    // The window that owns the clipboard data and whose handle the slide show is given.
    virtual HWND GetMainWindow() = 0;
    // The thumbnail engine stops touching the store between these.
    virtual void PauseEngine() = 0;
    virtual void ResumeEngine() = 0;
    virtual void ReopenFolder() = 0;
    // Scroll bar and drawing after the list changed.
    virtual void ListChanged() = 0;
    // A file of the shown folder joins the list at its end, with its thumbnail, kind, size
    // and time as an item of the folder's scan has them.
    virtual void AddFileItem(const std::string& name) = 0;
};

// What the clipboard holds for a paste.
struct ClipboardFileList {
    std::vector<std::string> files;
    bool cut = false; // the files were cut (our own cut, or another program's)
};

class CViewFileCommands {
  public:
    explicit CViewFileCommands(IViewCommandSite& site) : m_site(site) {}

    // 0 nothing pending, 1 after a copy, 2 after a cut.
    int GetClipboardMode() const { return m_clipboardMode; }

    int Copy() { return PutSelection(false); }
    int Cut() { return PutSelection(true); }
    // Copies or moves what the clipboard holds into the shown folder. 0 when done.
    int Paste();
    // Deletes the selected files to the trash; the items of the files that are gone leave
    // the list.
    void DeleteSelected();
    void SelectAll();
    void DeselectAll();
    void InvertSelection();
    int CountSelected();
    // Hands files to the slide-show program (type 0-3) with `frame` as the window it answers.
    void StartRavendel(int type, HWND frame);

    // After a move out of the view: the items among `ids` whose files are gone leave the
    // store (with the engine paused).
    void RemoveGoneItems(const std::vector<int32_t>& ids);

    // The full paths of the selected items in shown order (ids without a record leave the
    // shown list).
    std::vector<std::string> SelectedPaths();

    // The files on the clipboard: the browser's own format or CF_HDROP, cut when its
    // preferred effect is a move (another program's "cut" arrives the same way).
    static bool ReadClipboard(ClipboardFileList& out);
    // Puts the files on the clipboard under CF_HDROP, the browser's own format and the
    // preferred effect; `flush` keeps them after the program ends.
    static bool PutOnClipboard(const std::vector<std::string>& files, bool cut, bool flush);

  private:
    int PutSelection(bool cut);

    IViewCommandSite& m_site;
    int m_clipboardMode = 0;
};

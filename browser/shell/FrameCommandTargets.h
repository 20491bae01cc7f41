// What the main frame's commands reach beyond the thumbnail view: the folder pane, the DV
// bar and the frame's own dialogs. Each is installed by the part that builds it; with none
// installed its commands do nothing and their items stay greyed.
#pragma once

#include "platform/base/WinTypes.h"

#include <cstdint>
#include <string>

// The folder pane's word, as the menu bar reads it too.
constexpr uint32_t kPaneTreeFocus = 0x80000000u;
constexpr uint32_t kPaneFileSystem = 0x40000000u; // the selected folder is a file-system folder
constexpr uint32_t kPaneReadOnly = 0x40000u;      // ... and is write-protected
constexpr uint32_t kPaneCanRename = 0x10, kPaneCanDelete = 0x20, kPaneCanMove = 0x02, kPaneCanCopy = 0x01;

class IFolderPaneCommands {
  public:
    virtual ~IFolderPaneCommands() = default;
    // Bit 31 while the pane's tree has the focus, the rest the selected folder's attributes.
    virtual uint32_t GetPaneWord() = 0;
    virtual void NewFolder() = 0;
    virtual void RenameSelected() = 0;
    virtual void DeleteSelected() = 0;
    virtual void CopySelected() = 0;
    virtual void CutSelected() = 0;
    virtual void Paste() = 0;
    virtual void ClearPasteTarget() = 0;
    virtual void Refresh() = 0;
    virtual void RefreshDrives() = 0;
    virtual void RecheckCurrentFolder() = 0;
    // The card folder the pane knows (empty when none).
    virtual std::string GetCardFolder() = 0;
};

class IDvBarCommands {
  public:
    virtual ~IDvBarCommands() = default;
    // 32815, 32822, 32859.
    virtual void OnDvCommand(UINT id) = 0;
    // 32845.
    virtual void ToggleDvFlag() = 0;
    // 32814: the level dialog on the frame's DV filter settings.
    virtual void ShowLevelDialog(int& filterMode) = 0;
};

class IFrameDialogs {
  public:
    virtual ~IFrameDialogs() = default;
    // The slide-show dialog: the type of hand-over 0-3, or -1 when cancelled.
    virtual int ChooseSlideShowType() = 0;
    // The choose-folder dialog; true with the choice in `folder`.
    virtual bool ChooseFolder(std::string& folder) = 0;
    // The card backup dialog; true on OK with the folder to keep in `backupFolder`.
    virtual bool RunCardBackup(const std::string& cardFolder, std::string& backupFolder) = 0;
    // Opens a document with the desktop's application for it.
    virtual void OpenDocument(const std::string& path) = 0;
};

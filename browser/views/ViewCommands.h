// The operations of the thumbnail view that the main frame's commands call. The view has no
// command entries of its own: the frame receives every command and calls one of these.
#pragma once

#include "platform/base/WinTypes.h"

#include <string>

class IViewCommands {
  public:
    virtual ~IViewCommands() = default;
    // Copy and cut put the selected files on the clipboard: 1 when there were any, else 0
    // (the clipboard is then untouched).
    virtual int OnEditCopy() = 0;
    virtual int OnEditCut() = 0;
    virtual void OnEditPaste() = 0;
    virtual void DeleteSelected() = 0;
    // The selection: how many items changed.
    virtual int SelectAll() = 0;
    virtual int DeselectAll() = 0;
    virtual int InvertSelection() = 0;
    virtual void SortBy(int key) = 0; // 0 name, 1 extension, 2 size, 3 date
    virtual void ToggleSortOrder() = 0;
    virtual void SetFilter(int kind) = 0;      // the item store's filter kinds 0-7
    virtual void SetThumbSize(int pixels) = 0; // 128, 96, 64, 48, 32
    virtual void SetViewMode(int mode) = 0;    // 0-2
    virtual void ClearSearchMarks() = 0;
    virtual void SearchByName() = 0;
    virtual void SearchByDate() = 0;
    virtual void ConvertFormat(int mode) = 0;  // 0 to .bmp, 1 and 2 to .jpg
    virtual void RotateSelected(int turn) = 0; // 0 clockwise, 1 half, 2 counter-clockwise
    virtual void RenameFirstSelected() = 0;
    virtual void OpenWithProgram() = 0;
    virtual void SetAsWallpaper() = 0;
    // Hands files to the slide-show program: 0 selected, 1 selected of the whole store, 2
    // shown, 3 all.
    virtual void StartRavendel(int type) = 0;
    virtual void ReopenFolder() = 0;
    // The view's engine's start result.
    virtual int OpenFolder(const std::string& path) = 0;
    virtual void ShowPrintOrder() = 0;
    virtual void ShowProperties() = 0;
    // Print (57607), index print (32777), preview (57609), printer set-up (57606).
    virtual void OnPrintCommand(UINT id) = 0;
    // Selected items of the shown list (the update rules ask).
    virtual int CountSelected() = 0;
    // Whether the view can set the desktop's wallpaper here.
    virtual BOOL CanSetWallpaper() = 0;
};

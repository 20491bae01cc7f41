// What the view's paste, delete and drop need from the browser's shell layer, which sits
// above this library: the shell file operations (undo record, thumbnail list, the card's
// print order) and the folder tree's refresh. The main frame installs the shell's
// implementation; without one nothing is transferred.
#pragma once

#include <string>
#include <vector>

enum class ViewTransferKind { Copy, Move, Link };

class IViewTransfer {
  public:
    virtual ~IViewTransfer() = default;
    // Copies, moves or links `files` into `folder`, each under its own name; with
    // `copyNames` (and always where a copy would land on its own source) a copy takes the
    // first free copy name, a link the first free shortcut name. 0 on success, 1 when the
    // user cancelled, else an error code (the user has been told).
    virtual int Transfer(ViewTransferKind kind, const std::vector<std::string>& files,
                         const std::string& folder, bool copyNames) = 0;
    // Deletes to the trash, the user asked first. 0, 1 cancelled, else an error code.
    virtual int DeleteFiles(const std::vector<std::string>& files) = 0;
    // The folder tree after a transfer: every drive after a move, else the selected item.
    virtual void RefreshTree(bool drives) = 0;
};

// Installs the transfer (not owned; null: none). Returns the previous one.
IViewTransfer* SetViewTransfer(IViewTransfer* transfer);
IViewTransfer* GetViewTransfer();

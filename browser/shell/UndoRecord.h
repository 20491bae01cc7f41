// CUndoRecord: the main frame's record of the last file operation that can be undone, and
// the undo itself. A copy is undone by deleting the copies (to the trash), a move by moving
// the files back. Only files that are still the very files the operation wrote are touched:
// a name that has since been given to another file (the copy deleted and the name reused)
// is left alone.
#pragma once

#include "browser/shell/FileNameList.h"
#include "browser/shell/ShellFileOpServices.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CUndoRecord : public IFileOpUndoRecord {
  public:
    // Kinds, the file-operation codes: 1 move, 2 copy, 3 delete, 0 none.
    int GetKind() const { return m_kind; }

    // Keeps copies of both lists (the destination is not kept for a delete).
    void SetUndoInfo(UINT function, const CFileNameList& source, const CFileNameList& destination) override;
    void ClearUndoInfo() override;

    // Undoes the recorded operation through the shell file operations and clears the record.
    // Returns true when an operation ran and was not cancelled (the caller then refreshes
    // the folder pane's drives).
    bool Undo();

    // What is recorded, for the frame's tests and the menu.
    std::vector<std::string> GetSource() const;
    std::vector<std::string> GetDestination() const;

  private:
    // The file a destination name stood for when the record was made.
    struct Identity {
        uint64_t device = 0, inode = 0;
        int64_t mtimeNs = 0;
        bool present = false;
    };
    static Identity IdentityOf(const std::string& path);
    static bool SameFile(const Identity& a, const Identity& b);

    int m_kind = 0;
    int m_flag = 0;
    std::string m_text1, m_text2; // kept empty
    std::unique_ptr<CFileNameList> m_source, m_destination, m_spare;
    std::vector<Identity> m_written; // one per destination name
};

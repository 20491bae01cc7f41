#include "browser/shell/UndoRecord.h"

#include "browser/shell/ShellFileOp.h"

#include <sys/stat.h>

CUndoRecord::Identity CUndoRecord::IdentityOf(const std::string& path) {
    struct stat st {};
    Identity id;
    if (::lstat(path.c_str(), &st) != 0)
        return id;
    id.device = uint64_t(st.st_dev);
    id.inode = uint64_t(st.st_ino);
    id.mtimeNs = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    id.present = true;
    return id;
}

bool CUndoRecord::SameFile(const Identity& a, const Identity& b) {
    return a.present && b.present && a.device == b.device && a.inode == b.inode && a.mtimeNs == b.mtimeNs;
}

void CUndoRecord::SetUndoInfo(UINT function, const CFileNameList& source, const CFileNameList& destination) {
    ClearUndoInfo();
    m_kind = int(function);
    m_source = std::make_unique<CFileNameList>();
    for (int i = 0; i < source.GetCount(); ++i)
        m_source->Add(source.GetAt(i));
    if (function != FO_DELETE) {
        m_destination = std::make_unique<CFileNameList>();
        for (int i = 0; i < destination.GetCount(); ++i) {
            m_destination->Add(destination.GetAt(i));
            m_written.push_back(IdentityOf(destination.GetAt(i)));
        }
    }
}

void CUndoRecord::ClearUndoInfo() {
    m_kind = 0;
    m_flag = 0;
    m_text1.clear();
    m_text2.clear();
    m_source.reset();
    m_destination.reset();
    m_spare.reset();
    m_written.clear();
}

std::vector<std::string> CUndoRecord::GetSource() const {
    std::vector<std::string> out;
    for (int i = 0; m_source && i < m_source->GetCount(); ++i)
        out.push_back(m_source->GetAt(i));
    return out;
}

std::vector<std::string> CUndoRecord::GetDestination() const {
    std::vector<std::string> out;
    for (int i = 0; m_destination && i < m_destination->GetCount(); ++i)
        out.push_back(m_destination->GetAt(i));
    return out;
}

bool CUndoRecord::Undo() {
    bool ran = false;
    const int kind = m_kind;
    if ((kind == FO_COPY || kind == FO_MOVE) && m_destination) {
        // Only the files the operation wrote, as they were then; for a move each keeps its
        // own way back (the lists pair up only when the engine wrote every file).
        CFileNameList from, to;
        const bool paired = m_source && m_source->GetCount() == m_destination->GetCount();
        for (int i = 0; i < m_destination->GetCount(); ++i) {
            const char* written = m_destination->GetAt(i);
            if (!SameFile(m_written[size_t(i)], IdentityOf(written)))
                continue;
            if (kind == FO_MOVE) {
                if (!paired)
                    continue;
                from.Add(written);
                to.Add(m_source->GetAt(i));
            } else {
                from.Add(written);
            }
        }
        if (from.GetCount() > 0) {
            CShellFileOp op;
            const int result = kind == FO_MOVE
                                   ? op.Execute(FO_MOVE, from, to, FOF_MULTIDESTFILES, nullptr, nullptr)
                                   : op.Delete(from, TRUE, FALSE);
            ran = result != kShellFileOpAborted;
        }
    }
    ClearUndoInfo();
    return ran;
}

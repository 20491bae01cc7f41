// The double-null list of file names that every file operation takes: names (UTF-8 paths),
// each followed by one zero byte, the whole followed by one further zero byte. An empty list
// is exactly two zero bytes. The block itself is what the file operations receive.
#pragma once

#include "platform/base/WinTypes.h"

#include <cstdint>

class CFileNameList {
  public:
    CFileNameList();
    explicit CFileNameList(const char* name);
    ~CFileNameList();
    CFileNameList(const CFileNameList&) = delete;
    CFileNameList& operator=(const CFileNameList&) = delete;

    // A fresh two-zero block; FALSE when it cannot be allocated (the list is then as it was).
    BOOL Init();
    // Appends one name; FALSE for a null or empty name or when the block cannot grow, the
    // list unchanged.
    BOOL Add(const char* name);
    // Back to two zero bytes (an empty list is left as it is).
    void RemoveAll();
    // The i-th name, null when i is out of range. Valid until the list changes.
    const char* GetAt(int i) const;
    // Bytes of the names and the zeros between them, without the last name's zero and the
    // final zero; the block is always GetLength() + 2 bytes.
    uint32_t GetLength() const { return m_length; }
    int GetCount() const { return m_count; }
    // The block (GetLength() + 2 bytes).
    const char* GetBlock() const { return m_block; }
    operator const char*() const { return m_block; }

  private:
    char* m_block = nullptr;
    uint32_t m_length = 0;
    int32_t m_count = 0;
};

#include "browser/shell/FileNameList.h"

#include <cstdlib>
#include <cstring>

CFileNameList::CFileNameList() {
    Init();
}

CFileNameList::CFileNameList(const char* name) {
    Init();
    Add(name);
}

CFileNameList::~CFileNameList() {
    std::free(m_block);
    m_block = nullptr;
    m_length = 0;
    m_count = 0;
}

BOOL CFileNameList::Init() {
    char* block = static_cast<char*>(std::calloc(2, 1));
    if (!block)
        return FALSE;
    std::free(m_block);
    m_block = block;
    m_length = 0;
    m_count = 0;
    return TRUE;
}

BOOL CFileNameList::Add(const char* name) {
    if (!name || !*name || !m_block)
        return FALSE;
    const size_t n = std::strlen(name);
    // The new block: n + 2 bytes for the first name, else length + n + 3; never past what
    // the 32-bit length can describe.
    const uint64_t size = m_length == 0 ? uint64_t(n) + 2 : uint64_t(m_length) + n + 3;
    if (size - 2 > UINT32_MAX || m_count == INT32_MAX)
        return FALSE;
    char* block = static_cast<char*>(std::calloc(size_t(size), 1));
    if (!block)
        return FALSE;
    if (m_length == 0) {
        std::memcpy(block, name, n);
    } else {
        std::memcpy(block, m_block, size_t(m_length) + 1);
        std::memcpy(block + m_length + 1, name, n);
    }
    std::free(m_block);
    m_block = block;
    m_length = uint32_t(size - 2);
    ++m_count;
    return TRUE;
}

void CFileNameList::RemoveAll() {
    if (m_length != 0)
        Init();
}

const char* CFileNameList::GetAt(int i) const {
    if (i < 0 || i >= m_count || !m_block)
        return nullptr;
    const char* p = m_block;
    for (int k = 0; k < i; ++k) {
        p += std::strlen(p) + 1;
        if (*p == '\0')
            break;
    }
    return p;
}

// An open picture file as the loaders see it: opened for reading, positioned by the caller,
// with its path, name and length. Only regular files open (a FIFO or device would block or
// mislead a reader).
#pragma once

#include "platform/base/WinTypes.h"

#include <cstdint>
#include <string>

class CImageFile {
  public:
    CImageFile() = default;
    ~CImageFile();
    CImageFile(const CImageFile&) = delete;
    CImageFile& operator=(const CImageFile&) = delete;

    // Opens `path` for reading; false when it cannot be opened or is not a regular file.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }

    // Reads up to `count` bytes from the current position; the number read (0 at the end or
    // on an error).
    UINT Read(void* buffer, UINT count);
    // Reads exactly `count` bytes or fails.
    bool ReadExactly(void* buffer, size_t count);
    bool SeekToBegin();
    // The length of the file now (not when it was opened).
    uint64_t GetLength() const;

    const std::string& GetFilePath() const { return m_path; }
    // The name without its folder.
    std::string GetFileName() const;
    // The open descriptor (for readers that take one), or -1.
    int GetHandle() const { return m_fd; }

  private:
    int m_fd = -1;
    std::string m_path;
};

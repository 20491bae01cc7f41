// A DPOF file on a card, opened for reading line by line or wrapping a descriptor that is
// being written. Reads are buffered but hand out one byte at a time, with one byte of
// look-ahead for the CR LF test; a read error is kept, so that a reader can tell the end
// of the file from a card that failed under it.
#pragma once

#include "platform/base/Files.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class CDpofFile {
  public:
    CDpofFile() = default;
    ~CDpofFile();
    CDpofFile(const CDpofFile&) = delete;
    CDpofFile& operator=(const CDpofFile&) = delete;

    // Opens an existing regular file for reading (a FIFO or device would block or mislead
    // the reader). None on failure; GetError() says why.
    bool OpenForReading(const std::string& path);
    // Writes go to `fd`, which stays the caller's (the atomic replace owns it).
    void AttachForWriting(int fd);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }

    // The next byte, or -1 at the end of the file or on a read error.
    int ReadByte();
    // The next byte without taking it, or -1.
    int PeekByte();
    // All of `bytes`, or false (the error is kept).
    bool Write(std::string_view bytes);

    // The first failure of an open, a read or a write; None while everything went well.
    FileError GetError() const { return m_error; }
    bool Failed() const { return m_error != FileError::None; }

  private:
    bool Fill();

    int m_fd = -1;
    bool m_owned = false;
    FileError m_error = FileError::None;
    uint8_t m_buffer[4096] = {};
    size_t m_have = 0;
    size_t m_next = 0;
    bool m_end = false;
};

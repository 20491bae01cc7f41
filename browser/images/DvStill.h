// DV stills (.dvf) decoded to packed bitmaps through the outside DV decoder.
#pragma once

#include "browser/images/ImageLibraries.h"
#include "outside/include/Ulmeric32.h"

#include <string>

// The blocks of one decode, locked while it runs.
struct DvDecodeBuffers {
    HGLOBAL output = nullptr;
    HGLOBAL input = nullptr;
    HGLOBAL work = nullptr;
    BYTE* outputBytes = nullptr;
    BYTE* inputBytes = nullptr;
    BYTE* workBytes = nullptr;
    size_t inputLength = 0; // bytes of the file in the input block
};

// Size of the still header, and the largest still file: the header and a whole 625/50 frame.
inline constexpr size_t kDvStillHeaderBytes = 32;
inline constexpr size_t kMaxDvStillBytes = kDvStillHeaderBytes + 12 * 150 * 80;

// The picture of a DV still file, or none (message 20014 when it cannot be read).
HGLOBAL LoadDvStillFile(const std::string& path, const DvFilterRecord* filter);
// The same for a file known to be readable; none without a message on any failure.
HGLOBAL DecodeDvStill(const std::string& path, const DvFilterRecord* filter);

// Reads the still into new blocks: the input holds the file up to the header's length,
// which is capped at the file's real size and at the largest still; a file shorter than
// its header is refused. False, with nothing left allocated, on any failure.
bool ReadDvStillFile(const std::string& path, DvDecodeBuffers& buffers);
void FreeDvDecodeBuffers(DvDecodeBuffers& buffers, bool keepOutput);
void SetDvDecodeOptions(DvDecodeRecord& record, const DvFilterRecord* filter);
// The decoder's result; -1 when the decoder or its entry is missing (the decoder is never
// called then).
SHORT CallDvDecoder(DvDecodeRecord& record);

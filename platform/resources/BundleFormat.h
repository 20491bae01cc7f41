// The resource bundle file: what the resource compiler writes and the loader reads.
//
//   header   24 bytes  "MQRB", version, entry count, name pool size, CRC-32 of every
//                      byte after the header, total file size (all u32 little-endian)
//   entries  24 bytes each: type (0 for a named type), offset of the type's name in the
//                      pool, id, offset of the data from the file's start, data size, 0
//   pool     the names of named types ("LAYOUT_DATA"), each ended by a zero byte
//   data     the resources, each as its kind's payload below
//
// Payloads (little-endian; a "text" is a u16 byte count and that many UTF-8 bytes):
//   RT_STRING       the UTF-8 text itself, no terminator
//   RT_MENU         u16 count, then per item: u32 flags, u32 id, text, and for a popup
//                   its own u16 count and items (at most kMaxMenuDepth levels)
//   RT_DIALOG       u32 style, u32 exStyle, i16 x, y, cx, cy, text caption, u16 point
//                   size, text face, u16 control count, then per control: text class,
//                   i32 id, i16 x, y, cx, cy, u32 style, u32 exStyle, text, u16 count
//                   and that many texts: the entries a list or combo box starts with
//   RT_ACCELERATOR  u16 count, then per entry: u8 flags, u16 key, u16 command
//   RT_BITMAP       a packed bitmap: BITMAPINFOHEADER, colour table, bottom-up rows
//   RT_ICON, RT_CURSOR  u16 picture count, then per picture: i16 hot-spot x, y,
//                   u32 byte count and a 32-bit packed bitmap
//   anything else   raw bytes (LAYOUT_DATA: records of four i32 left, top, right, bottom)
#pragma once

#include "platform/resources/ResourceRecords.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bundle_format {

constexpr uint8_t kMagic[4] = {'M', 'Q', 'R', 'B'};
constexpr uint32_t kVersion = 2;
constexpr size_t kHeaderSize = 24;
constexpr size_t kEntrySize = 24;
// Larger files are refused before they are read: no bundle of ours comes near this.
constexpr size_t kMaxFileSize = 256u << 20;

uint32_t Crc32(const uint8_t* data, size_t size);

std::vector<uint8_t> EncodeMenu(const MenuTemplate& menu);
std::vector<uint8_t> EncodeDialog(const DialogTemplate& dialog);
std::vector<uint8_t> EncodeAccelerators(const AcceleratorTable& table);
std::vector<uint8_t> EncodeIcon(const IconResource& icon);

// Each decoder reads exactly the payload: data past its end or short of it is refused,
// with the reason in `error`.
bool DecodeMenu(const uint8_t* data, size_t size, MenuTemplate& menu, std::string& error);
bool DecodeDialog(const uint8_t* data, size_t size, DialogTemplate& dialog, std::string& error);
bool DecodeAccelerators(const uint8_t* data, size_t size, AcceleratorTable& table, std::string& error);
bool DecodeIcon(const uint8_t* data, size_t size, bool isCursor, IconResource& icon, std::string& error);

// Checks that `data` holds a whole uncompressed packed bitmap (1, 4, 8, 16, 24 or 32 bits,
// bottom-up, sizes that agree with each other). `bytes` is the size the bitmap needs.
bool CheckPackedBitmap(const uint8_t* data, size_t size, size_t& bytes, std::string& error);

// The bytes one row of a bitmap takes, padded to 4; 0 when the width is not sensible.
size_t RowStride(LONG width, WORD bitCount);

} // namespace bundle_format

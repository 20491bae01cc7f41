// Text helpers. Every text in the system is UTF-8; every byte of a multi-byte UTF-8
// character is >= 0x80, so byte-wise ASCII tests and ASCII case folding never split or
// alter such a character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The one case-insensitive compare of the system: ASCII letters are folded to lower case,
// then the bytes are compared in order (which is code-point order in UTF-8). <0, 0 or >0.
int CompareNoCase(std::string_view a, std::string_view b);
bool EqualsNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);
bool EndsWithNoCase(std::string_view text, std::string_view suffix);

constexpr char ToLowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}
constexpr char ToUpperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}
// Copies with the ASCII letters folded; all other bytes stay as they are.
std::string ToLowerAscii(std::string_view text);
std::string ToUpperAscii(std::string_view text);

// UTF-8 helpers.
// True when the text is well-formed UTF-8 (no overlong forms, no surrogates, <= U+10FFFF).
bool IsValidUtf8(std::string_view text);
// Length in bytes of the character that starts at text[pos]: 1 to 4 for a well-formed
// sequence, 1 for a stray or malformed byte (so a walk always advances). 0 at the end.
size_t Utf8CharLength(std::string_view text, size_t pos);
// Decodes the character at text[pos] and advances pos past it; a malformed byte decodes as
// itself (0x80-0xFF) and advances by one.
char32_t Utf8Decode(std::string_view text, size_t& pos);
// Appends the UTF-8 form of a code point (invalid code points become U+FFFD).
void Utf8Append(std::string& out, char32_t cp);
// Number of characters (as Utf8CharLength walks them).
size_t Utf8Length(std::string_view text);
// The longest prefix of at most maxBytes bytes that does not cut a character in two.
std::string_view Utf8TruncateBytes(std::string_view text, size_t maxBytes);

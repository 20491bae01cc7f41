// What the desktop shows for a file: its display name, type name and icon. The type comes
// from the file's content type (GIO's MIME database); the icon is drawn by the installed icon
// provider (the GTK backend installs one over the icon theme) or, when none is installed or
// it has no such icon, taken from a small built-in set.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A straight (not premultiplied) 0xAARRGGBB image, top row first.
struct ShellIconImage {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    std::vector<uint32_t> argb;
};

struct ShellFileInfo {
    std::string displayName; // the file name
    std::string typeName;    // the content type's description ("PNG image", "Folder", ...)
    std::string contentType; // "image/png", "inode/directory", ...
    std::string iconName;    // the generic icon name of the type ("image-x-generic", "folder", ...)
    ShellIconImage icon;     // 32 x 32, 32 bits per pixel
};

constexpr int kShellIconSize = 32;

// Fills `out` for the file or folder at `path`; false (and `out` cleared) when it does not
// exist. The type is guessed from the name only, so the file is not opened.
bool GetShellFileInfo(const std::string& path, ShellFileInfo& out);

// Draws the icon named `iconName` at size x size; false when it has none.
using ShellIconProvider = std::function<bool(const std::string& iconName, int size, ShellIconImage& out)>;
// Installs the provider (none: only the built-in set). Returns the previous one.
ShellIconProvider SetShellIconProvider(ShellIconProvider provider);

// The icon named `iconName` at size x size: the installed provider's, else the built-in one.
ShellIconImage LoadShellIcon(const std::string& iconName, int size);

// The built-in icon for a generic icon name (unknown names get the plain document).
ShellIconImage BuiltInShellIcon(const std::string& iconName, int size = kShellIconSize);

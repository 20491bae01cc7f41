// The artwork renderer: draws the bitmaps of a bundle from a text description (see
// docs/resource-sources.md) with cairo and pango, in one consistent look: flat light
// buttons with a slate glyph, blue when hovered or pressed, grey when disabled, and dark
// slate panels for caption and status strips.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct ArtworkBitmap {
    unsigned id = 0;
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // ARGB (cairo's native order), top row first
    std::string note;             // what the bitmap is, for the contact sheet
    bool alpha = false;           // icons and cursors: straight (not premultiplied) alpha
};

// An icon (one picture per size, largest first) or a cursor with its hot spot.
struct ArtworkIcon {
    unsigned id = 0;
    bool isCursor = false;
    int hotX = 0;
    int hotY = 0;
    std::vector<ArtworkBitmap> images;
};

class ArtworkRenderer {
  public:
    // Parses and draws every bitmap of a description; false when there were errors
    // ("file:line: what").
    bool RenderFile(const std::string& path);
    bool RenderText(const std::string& text, const std::string& fileName);

    const std::vector<ArtworkBitmap>& Bitmaps() const { return bitmaps_; }
    const std::vector<ArtworkIcon>& Icons() const { return icons_; }
    const std::vector<std::string>& Errors() const { return errors_; }

    // Writes <folder>/<id>.bmp for each bitmap, <folder>/<id>-<size>.bmp for each picture
    // of an icon or cursor, and <folder>/artwork.rsrc that names them all.
    bool WriteBitmaps(const std::string& folder, std::string& error) const;
    // One PNG with every bitmap, enlarged, with its id beneath.
    bool WriteContactSheet(const std::string& path, const std::string& title, std::string& error) const;

  private:
    friend class ArtworkParser;
    std::vector<ArtworkBitmap> bitmaps_;
    std::vector<ArtworkIcon> icons_;
    std::vector<std::string> errors_;
};

// The 24-bit BMP file of a bitmap (bottom-up rows, padded to 4).
std::string EncodeBmp24(const ArtworkBitmap& bitmap);
// The 32-bit BMP file of a picture with alpha (bottom-up rows of blue, green, red, alpha).
std::string EncodeBmp32(const ArtworkBitmap& bitmap);

// A loader knows one kind of picture file: it says whether a file is its own, reads it into
// a packed bitmap that it keeps, and makes a thumbnail from it. The thumbnail engine owns one
// instance of each loader, asks them in a fixed order and uses the first that claims a file.
#pragma once

#include "browser/images/ImageFile.h"
#include "browser/images/ThumbItemInfo.h"
#include "platform/base/WinTypes.h"

#include <string>

// The engine's scan request; no loader reads it.
struct ScanRequest;

// File kind codes, stored in each item and shown by the views.
constexpr int32_t kKindOther = -1; // any other file: shell icon
constexpr int32_t kKindBmp = 0;
constexpr int32_t kKindJpg = 1;
constexpr int32_t kKindDvf = 2;
constexpr int32_t kKindDcf = 3;
constexpr int32_t kKindTtl = 4;
constexpr int32_t kKindAsf = 5;

class CImageLoader {
  public:
    virtual ~CImageLoader() = default;
    // Non-zero when the loader can work (its decoder is bound).
    virtual BOOL Init() = 0;
    // Releases the decoder library; 1.
    virtual BOOL Term() = 0;
    // Non-zero when the file is this loader's. The file is positioned at 0.
    virtual BOOL IsMine(CImageFile& file, const ScanRequest* request) = 0;
    // 0 on success: the picture is kept and the record's width, height, depth and kind are set.
    virtual int Load(CImageFile& file, ThumbItemInfo& info) = 0;
    // Draws the kept picture fitted into width x height at (0,0); 0 on success.
    virtual int Draw(HDC dc, int unused1, int width, int height, int unused2, ThumbItemInfo& info) = 0;
    // Fills the engine's 24-bit thumbnail from the kept picture; 0 on success, 1 on failure.
    virtual int MakeThumb(HGLOBAL thumbnail, int cellWidth, int cellHeight, int unused,
                          ThumbItemInfo& info) = 0;
    // Releases the kept picture.
    virtual void Free() = 0;
};

// True when the text from the last "." of `name` equals `extension` (".bmp") ignoring case;
// a name without "." has none.
bool HasExtension(const std::string& name, const char* extension);

// The one thumbnail algorithm of the picture loaders: the picture fitted into the cell (never
// enlarged) and resampled into `thumbnail` with supersampling; the record gets the picture's
// width, height and depth and `kind`. 1 when either bitmap is missing or the resampler refuses.
int MakeThumbFromPicture(HGLOBAL thumbnail, HGLOBAL picture, int cellWidth, int cellHeight, int32_t kind,
                         ThumbItemInfo& info);

// Width, height and depth of a packed bitmap into the record, with the kind; false when the
// block does not hold a bitmap that may be trusted.
bool ReportPicture(HGLOBAL picture, int32_t kind, ThumbItemInfo& info);

// The stretch mode every loader's Draw uses (HALFTONE unless set).
int GetLoaderStretchMode();
void SetLoaderStretchMode(int mode);

// Draws a packed bitmap fitted into width x height (never enlarged) at (0,0); 0 on success.
int DrawPicture(HDC dc, HGLOBAL picture, int width, int height);

// The seven loaders, in the order the engine asks them.
#pragma once

#include "browser/images/ImageLoader.h"
#include "outside/include/Brennicot.h"
#include "outside/include/Quorbel.h"
#include "outside/include/TovaJpeg.h"
#include "outside/include/Ulmeric32.h"
#include "outside/include/Wistrane.h"
#include "platform/base/ShellInfo.h"

#include <memory>
#include <vector>

// Windows bitmaps (.bmp), read by the bitmap file reader.
class CBmpLoader : public CImageLoader {
  public:
    ~CBmpLoader() override;
    BOOL Init() override { return TRUE; }
    BOOL Term() override { return TRUE; }
    BOOL IsMine(CImageFile& file, const ScanRequest* request) override;
    int Load(CImageFile& file, ThumbItemInfo& info) override;
    int Draw(HDC dc, int unused1, int width, int height, int unused2, ThumbItemInfo& info) override;
    int MakeThumb(HGLOBAL thumbnail, int cellWidth, int cellHeight, int unused, ThumbItemInfo& info) override;
    void Free() override;

  private:
    HGLOBAL m_dib = nullptr;
};

// JPEG files (.jpg), decoded by TovaJpeg.
class CJpegLoader : public CImageLoader {
  public:
    ~CJpegLoader() override;
    BOOL Init() override;
    BOOL Term() override;
    BOOL IsMine(CImageFile& file, const ScanRequest* request) override;
    int Load(CImageFile& file, ThumbItemInfo& info) override;
    int Draw(HDC dc, int unused1, int width, int height, int unused2, ThumbItemInfo& info) override;
    int MakeThumb(HGLOBAL thumbnail, int cellWidth, int cellHeight, int unused, ThumbItemInfo& info) override;
    void Free() override;

  private:
    HMODULE m_library = nullptr;
    JpegDecoderProc m_decoder = nullptr;
    HGLOBAL m_dib = nullptr;
    int m_width = 0;
    int m_height = 0;
    int32_t m_kind = kKindJpg;
};

// DV stills (.dvf), decoded in full by Ulmeric32.
class CDvfLoader : public CImageLoader {
  public:
    ~CDvfLoader() override;
    BOOL Init() override;
    BOOL Term() override;
    BOOL IsMine(CImageFile& file, const ScanRequest* request) override;
    int Load(CImageFile& file, ThumbItemInfo& info) override;
    int Draw(HDC dc, int unused1, int width, int height, int unused2, ThumbItemInfo& info) override;
    int MakeThumb(HGLOBAL thumbnail, int cellWidth, int cellHeight, int unused, ThumbItemInfo& info) override;
    void Free() override;

  private:
    HMODULE m_library = nullptr;
    DvcdecProc m_decoder = nullptr;
    BYTE m_header[QB_STILL_HEADER_BYTES] = {};
    HGLOBAL m_dib = nullptr;
};

// DV stills in DCF files (.dcf), made small by Quorbel.
class CDcfLoader : public CImageLoader {
  public:
    ~CDcfLoader() override;
    BOOL Init() override;
    BOOL Term() override;
    BOOL IsMine(CImageFile& file, const ScanRequest* request) override;
    int Load(CImageFile& file, ThumbItemInfo& info) override;
    int Draw(HDC dc, int unused1, int width, int height, int unused2, ThumbItemInfo& info) override;
    int MakeThumb(HGLOBAL thumbnail, int cellWidth, int cellHeight, int unused, ThumbItemInfo& info) override;
    void Free() override;

    // The output block the thumbnail library writes into: a header and an 80 x 60 picture.
    static constexpr size_t kOutputBytes = 19624;

  private:
    HMODULE m_library = nullptr;
    QuorbelProc m_mkDCbmp = nullptr;
    BYTE m_header[QB_STILL_HEADER_BYTES] = {};
    HGLOBAL m_dib = nullptr;
};

// Title files (.ttl), decoded by Brennicot.
class CTitleLoader : public CImageLoader {
  public:
    ~CTitleLoader() override;
    BOOL Init() override;
    BOOL Term() override;
    BOOL IsMine(CImageFile& file, const ScanRequest* request) override;
    int Load(CImageFile& file, ThumbItemInfo& info) override;
    int Draw(HDC dc, int unused1, int width, int height, int unused2, ThumbItemInfo& info) override;
    int MakeThumb(HGLOBAL thumbnail, int cellWidth, int cellHeight, int unused, ThumbItemInfo& info) override;
    void Free() override;

  private:
    HMODULE m_library = nullptr;
    TitleDecoderProc m_decoder = nullptr;
    HGLOBAL m_dib = nullptr;
    int m_width = 0;
    int m_height = 0;
};

// ASF clips (.asf): the first frame, from Wistrane.
class CAsfLoader : public CImageLoader {
  public:
    ~CAsfLoader() override;
    BOOL Init() override;
    BOOL Term() override;
    BOOL IsMine(CImageFile& file, const ScanRequest* request) override;
    int Load(CImageFile& file, ThumbItemInfo& info) override;
    int Draw(HDC dc, int unused1, int width, int height, int unused2, ThumbItemInfo& info) override;
    int MakeThumb(HGLOBAL thumbnail, int cellWidth, int cellHeight, int unused, ThumbItemInfo& info) override;
    void Free() override;

  private:
    HMODULE m_library = nullptr;
    GetAsfThumbnailProc m_getThumbnail = nullptr;
    HGLOBAL m_dib = nullptr;
};

// Every other file: only the size and depth of its shell icon are recorded.
class CShellIconLoader : public CImageLoader {
  public:
    BOOL Init() override;
    BOOL Term() override { return TRUE; }
    BOOL IsMine(CImageFile& file, const ScanRequest* request) override { return TRUE; }
    int Load(CImageFile& file, ThumbItemInfo& info) override;
    int Draw(HDC dc, int unused1, int width, int height, int unused2, ThumbItemInfo& info) override;
    int MakeThumb(HGLOBAL thumbnail, int cellWidth, int cellHeight, int unused, ThumbItemInfo& info) override;
    void Free() override;

  private:
    // What the shell tells about the file.
    HICON m_icon = nullptr;
    int m_iconIndex = 0;
    ShellFileInfo m_fileInfo;
    bool m_sizeToRead = true;
    // The icon bitmap's description.
    struct {
        LONG type = 0;
        LONG width = 0;
        LONG height = 0;
        LONG widthBytes = 0;
        WORD planes = 0;
        WORD bitsPixel = 0;
    } m_iconBitmap;
};

// The loaders in claim order, each initialised; those whose Init fails are dropped.
std::vector<std::unique_ptr<CImageLoader>> CreateLoaders();

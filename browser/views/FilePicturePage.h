// The picture page of the file properties (template 108 of the browser's bundle): the
// picture's format, size and depth as the item's loader found them, and its thumbnail.
#pragma once

#include "platform/ui/classlib/PropertySheet.h"

#include <cstdint>
#include <string>

struct FilePropRecord;

class CFilePicturePage : public CPropertyPage {
  public:
    static constexpr UINT kTemplateId = 108;
    static constexpr int kSizeId = 1013;
    static constexpr int kDisplayNameId = 1014;
    static constexpr int kTypeId = 1015;
    static constexpr int kPictureId = 3002;
    static constexpr int kDepthId = 3005;

    CFilePicturePage();
    ~CFilePicturePage() override;

    void Fill(const FilePropRecord& record);
    // The format's text for a loader kind; empty for kind -1 and unknown kinds.
    static const char* TypeTextOf(int32_t kind);

    std::string m_strFullPath;
    std::string m_strDisplayName;
    std::string m_strType;
    int32_t m_nKind = -1;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    int32_t m_nDepth = 0;
    HBITMAP m_hBitmap = nullptr;   // the thumbnail; the page's own, deleted with the page
    HBITMAP m_hPrevious = nullptr; // what the picture control held before it

  protected:
    BOOL OnInitDialog() override;
    void OnDestroy();
    DECLARE_MESSAGE_MAP()
};

// The general page of the file properties (template 107 of the browser's bundle): the
// file's name, icon and type as the desktop shows them, its folder, size, times and
// attributes. The attributes are shown, never changed.
#pragma once

#include "platform/ui/classlib/PropertySheet.h"

#include <cstdint>
#include <string>

struct FilePropRecord;

class CFileGeneralPage : public CPropertyPage {
  public:
    static constexpr UINT kTemplateId = 107;
    static constexpr int kIconId = 1011;
    static constexpr int kDisplayNameId = 1014;
    static constexpr int kTypeNameId = 1015;
    static constexpr int kLocationId = 1016;
    static constexpr int kSizeId = 1017;
    static constexpr int kModifiedId = 1018;
    static constexpr int kCreatedId = 1019;
    static constexpr int kReadOnlyId = 1020; // then hidden, archive, system
    static constexpr uint64_t kUnknownSize = ~uint64_t(0);

    CFileGeneralPage();
    ~CFileGeneralPage() override;

    // Reads everything the page shows from the file of the record.
    void Fill(const FilePropRecord& record);

    std::string m_strFullPath;
    std::string m_strDisplayName;
    std::string m_strLocation;
    std::string m_strTypeName;
    HICON m_hIcon = nullptr; // the page's own; destroyed with the page
    uint64_t m_size = kUnknownSize;
    FILETIME m_created{};
    FILETIME m_modified{};
    DWORD m_attributes = 0; // FILE_ATTRIBUTE_* bits; 0 when they could not be read

  protected:
    BOOL OnInitDialog() override;
    void OnDestroy();
    DECLARE_MESSAGE_MAP()
};

namespace file_prop_text {
inline const char* const kCaption = "ファイルのプロパティ";
inline const char* const kSizeFormat = "%llu バイト";
inline const char* const kUnknown = "(不明)";
} // namespace file_prop_text

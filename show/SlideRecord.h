// SlideRecord: one slide of the list, with its 64 x 64 thumbnail, the picture's path,
// its duration in the show and the size of the full picture.
#pragma once

#include "platform/base/WinTypes.h"
#include "platform/ui/classlib/CmdTarget.h"

#include <string>

class SlideRecord : public CObject {
  public:
    static constexpr int kThumbSize = 64;
    static constexpr int kDefaultDuration = 5;

    SlideRecord() = default;
    ~SlideRecord() override;
    SlideRecord(const SlideRecord&) = delete;
    SlideRecord& operator=(const SlideRecord&) = delete;

    // Frees the thumbnail held and takes `thumbnail` (a packed bitmap) in its place.
    void SetThumbnail(HGLOBAL thumbnail);

    DWORD reserved1 = 0;
    HGLOBAL thumbnail = nullptr; // 64 x 64, 24 bits, owned
    std::string path;
    int duration = kDefaultDuration; // seconds; 0: skipped by the show
    int reserved2 = 0;
    int width = 0;
    int height = 0;
    RECT pictureRect{0, 0, 0, 0}; // the picture inside its thumbnail
    std::string cardCopyPath;
};

#include "show/SlideRecord.h"

#include "browser/images/Dib.h"

SlideRecord::~SlideRecord() {
    DibFree(thumbnail);
}

void SlideRecord::SetThumbnail(HGLOBAL picture) {
    if (thumbnail != picture)
        DibFree(thumbnail);
    thumbnail = picture;
}

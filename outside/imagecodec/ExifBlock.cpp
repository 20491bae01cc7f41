#include "outside/imagecodec/ExifBlock.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <libexif/exif-data.h>
#include <libexif/exif-loader.h>
#include <libexif/exif-utils.h>

namespace imagecodec {

bool ReadExifThumbnail(const char* path, std::vector<BYTE>& jpeg) {
    if (!path)
        return false;
    // The loader reads only up to the end of the Exif segment; libexif checks the
    // thumbnail's offset and length against the segment before handing it out.
    ExifData* ed = exif_data_new_from_file(path);
    if (!ed)
        return false;
    bool ok = false;
    if (ed->data && ed->size >= 4 && ed->data[0] == 0xFF && ed->data[1] == 0xD8) {
        jpeg.assign(ed->data, ed->data + ed->size);
        ok = true;
    }
    exif_data_unref(ed);
    return ok;
}

namespace {

ExifEntry* EntryOf(ExifData* ed, ExifIfd ifd, ExifTag tag) {
    ExifEntry* e = exif_content_get_entry(ed->ifd[ifd], tag);
    if (e)
        return e;
    e = exif_entry_new();
    if (!e)
        return nullptr;
    exif_content_add_entry(ed->ifd[ifd], e);
    exif_entry_initialize(e, tag);
    exif_entry_unref(e);
    return e;
}

bool SetShort(ExifData* ed, ExifIfd ifd, ExifTag tag, ExifShort v) {
    ExifEntry* e = EntryOf(ed, ifd, tag);
    if (!e || !e->data || e->format != EXIF_FORMAT_SHORT || e->size < 2)
        return false;
    exif_set_short(e->data, exif_data_get_byte_order(ed), v);
    return true;
}

bool SetLong(ExifData* ed, ExifIfd ifd, ExifTag tag, ExifLong v) {
    ExifEntry* e = EntryOf(ed, ifd, tag);
    if (!e)
        return false;
    std::free(e->data);
    e->data = static_cast<unsigned char*>(std::malloc(4));
    if (!e->data)
        return false;
    e->format = EXIF_FORMAT_LONG;
    e->components = 1;
    e->size = 4;
    exif_set_long(e->data, exif_data_get_byte_order(ed), v);
    return true;
}

bool SetDate(ExifData* ed, ExifIfd ifd, ExifTag tag, const char* text) {
    ExifEntry* e = EntryOf(ed, ifd, tag);
    if (!e)
        return false;
    std::free(e->data);
    e->data = static_cast<unsigned char*>(std::malloc(20));
    if (!e->data)
        return false;
    std::memcpy(e->data, text, 20);
    e->format = EXIF_FORMAT_ASCII;
    e->components = 20;
    e->size = 20;
    return true;
}

} // namespace

bool BuildExifApp1(int width, int height, std::time_t when, const std::vector<BYTE>& thumbnail,
                   std::vector<BYTE>& out) {
    ExifData* ed = exif_data_new();
    if (!ed)
        return false;
    exif_data_set_option(ed, EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_set_data_type(ed, EXIF_DATA_TYPE_COMPRESSED);
    exif_data_set_byte_order(ed, EXIF_BYTE_ORDER_INTEL);
    exif_data_fix(ed);

    std::tm tm{};
    localtime_r(&when, &tm);
    char date[32];
    std::snprintf(date, sizeof date, "%04d:%02d:%02d %02d:%02d:%02d", (tm.tm_year + 1900) % 10000,
                  (tm.tm_mon + 1) % 100, tm.tm_mday % 100, tm.tm_hour % 100, tm.tm_min % 100,
                  tm.tm_sec % 100);

    bool ok = SetShort(ed, EXIF_IFD_0, EXIF_TAG_ORIENTATION, 1) &&
              SetDate(ed, EXIF_IFD_0, EXIF_TAG_DATE_TIME, date) &&
              SetDate(ed, EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_ORIGINAL, date) &&
              SetDate(ed, EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_DIGITIZED, date) &&
              SetLong(ed, EXIF_IFD_EXIF, EXIF_TAG_PIXEL_X_DIMENSION, ExifLong(width)) &&
              SetLong(ed, EXIF_IFD_EXIF, EXIF_TAG_PIXEL_Y_DIMENSION, ExifLong(height));
    if (ok && !thumbnail.empty()) {
        ok = SetShort(ed, EXIF_IFD_1, EXIF_TAG_COMPRESSION, 6) &&
             EntryOf(ed, EXIF_IFD_1, EXIF_TAG_X_RESOLUTION) &&
             EntryOf(ed, EXIF_IFD_1, EXIF_TAG_Y_RESOLUTION) &&
             EntryOf(ed, EXIF_IFD_1, EXIF_TAG_RESOLUTION_UNIT);
        // libexif owns and frees the thumbnail bytes with the C allocator.
        ed->data = static_cast<unsigned char*>(std::malloc(thumbnail.size()));
        if (ed->data) {
            std::memcpy(ed->data, thumbnail.data(), thumbnail.size());
            ed->size = static_cast<unsigned int>(thumbnail.size());
        } else {
            ok = false;
        }
    }
    unsigned char* buf = nullptr;
    unsigned int size = 0;
    if (ok) {
        exif_data_save_data(ed, &buf, &size);
        ok = buf && size > 6;
        if (ok)
            out.assign(buf, buf + size);
        std::free(buf);
    }
    exif_data_unref(ed);
    return ok;
}

} // namespace imagecodec

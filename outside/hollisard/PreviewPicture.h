// The picture the preview program shows: a picture file GdkPixbuf reads (JPEG, BMP, PNG...)
// or a DV still, decoded by the DV still decoder found beside the program.
#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <string>

// The picture of `path`; null, with `error` saying why, when it cannot be read. The caller
// owns the result (g_object_unref).
GdkPixbuf* LoadPreviewPicture(const std::string& path, std::string& error);

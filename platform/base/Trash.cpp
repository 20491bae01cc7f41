#include "platform/base/Trash.h"

#include <gio/gio.h>

TrashResult MoveToTrash(const std::string& path) {
    TrashResult result;
    GFile* file = g_file_new_for_path(path.c_str());
    GError* error = nullptr;
    if (!g_file_trash(file, nullptr, &error)) {
        result.message = error ? error->message : "";
        const int code = error && error->domain == G_IO_ERROR ? error->code : G_IO_ERROR_FAILED;
        switch (code) {
        case G_IO_ERROR_NOT_FOUND:
            result.error = FileError::NotFound;
            break;
        case G_IO_ERROR_PERMISSION_DENIED:
            result.error = FileError::AccessDenied;
            break;
        case G_IO_ERROR_READ_ONLY:
            result.error = FileError::WriteProtected;
            break;
        case G_IO_ERROR_NO_SPACE:
            result.error = FileError::DiskFull;
            break;
        case G_IO_ERROR_NOT_SUPPORTED:
            result.error = FileError::Other;
            result.noTrash = true;
            break;
        default:
            result.error = FileError::Other;
            break;
        }
        if (error)
            g_error_free(error);
    }
    g_object_unref(file);
    return result;
}

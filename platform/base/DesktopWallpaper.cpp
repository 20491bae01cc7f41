#include "platform/base/DesktopWallpaper.h"

#include <cstdlib>
#include <gio/gio.h>
#include <sys/stat.h>

namespace {

constexpr const char* kSchema = "org.gnome.desktop.background";

GSettingsSchema* LookupSchema() {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    return source ? g_settings_schema_source_lookup(source, kSchema, TRUE) : nullptr;
}

} // namespace

bool CanSetDesktopWallpaper() {
    GSettingsSchema* schema = LookupSchema();
    if (!schema)
        return false;
    const bool ok = g_settings_schema_has_key(schema, "picture-uri");
    g_settings_schema_unref(schema);
    return ok;
}

bool SetDesktopWallpaper(const std::string& path) {
    GSettingsSchema* schema = LookupSchema();
    if (!schema)
        return false;
    const bool hasUri = g_settings_schema_has_key(schema, "picture-uri");
    const bool hasDark = g_settings_schema_has_key(schema, "picture-uri-dark");
    g_settings_schema_unref(schema);
    if (!hasUri || path.empty() || path[0] != '/')
        return false;
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    if (!uri)
        return false;
    GSettings* settings = g_settings_new(kSchema);
    bool ok = g_settings_set_string(settings, "picture-uri", uri);
    if (ok && hasDark)
        ok = g_settings_set_string(settings, "picture-uri-dark", uri);
    g_settings_sync();
    g_object_unref(settings);
    g_free(uri);
    return ok;
}

std::string GetProgramDataFolder() {
    // The variable is read each time (GLib keeps the first answer for the process).
    const char* env = std::getenv("XDG_DATA_HOME");
    const std::string base = env && env[0] == '/' ? env : g_get_user_data_dir();
    ::mkdir(base.c_str(), 0700);
    const std::string folder = base + "/Marlquin";
    ::mkdir(folder.c_str(), 0700);
    return folder;
}

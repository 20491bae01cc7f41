#include "platform/ui/backend/gtk/GtkClipboardStore.h"

#include "platform/base/Memory.h"
#include "platform/ui/system/Clipboard.h"

#include <cstring>
#include <gtk/gtk.h>

namespace {

constexpr const char* kUriList = "text/uri-list";
constexpr const char* kGnomeFiles = "x-special/gnome-copied-files";
constexpr const char* kEmpty = "application/x-marlquin-empty";
const char* const kTextTargets[] = {"UTF8_STRING", "text/plain;charset=utf-8", "text/plain", "STRING",
                                    "TEXT"};
// Targets of the selection machinery itself, never formats.
const char* const kMachinery[] = {"TARGETS",         "TIMESTAMP",        "MULTIPLE",
                                  "SAVE_TARGETS",    "COMPOUND_TEXT",    "DELETE",
                                  "INSERT_PROPERTY", "INSERT_SELECTION", "LENGTH"};

enum Kind { kRaw, kUris, kGnome, kText };

GtkClipboard* Board() {
    return gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
}

std::string BytesOfBlock(HGLOBAL h) {
    std::string out;
    if (const void* p = h ? GlobalLock(h) : nullptr) {
        out.assign(static_cast<const char*>(p), GlobalSize(h));
        GlobalUnlock(h);
    }
    return out;
}

std::vector<std::string> UrisOf(const std::string& dropFiles) {
    std::vector<std::string> uris;
    for (const std::string& path : ReadDropFilesBlock(dropFiles.data(), dropFiles.size())) {
        if (path.empty() || path[0] != '/')
            continue; // only absolute paths name a file for another program
        if (gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr)) {
            uris.emplace_back(uri);
            g_free(uri);
        }
    }
    return uris;
}

bool IsCut(const std::vector<ClipboardItem>& items) {
    for (const ClipboardItem& i : items)
        if (i.format == CFSTR_PREFERREDDROPEFFECT && i.bytes.size() >= 4) {
            uint32_t effect = 0;
            memcpy(&effect, i.bytes.data(), 4);
            return (effect & DROPEFFECT_MOVE) && !(effect & DROPEFFECT_COPY);
        }
    return false;
}

void Get(GtkClipboard*, GtkSelectionData* data, guint info, gpointer user) {
    auto* store = static_cast<GtkClipboardStore*>(user);
    if (info >= store->targets_.size())
        return;
    const SelectionTarget& t = store->targets_[info];
    const std::string out = SelectionBytes(store->owned_, t);
    gtk_selection_data_set(data, gdk_atom_intern(t.name.c_str(), FALSE), 8,
                           reinterpret_cast<const guchar*>(out.data()), int(out.size()));
}

void Clear(GtkClipboard*, gpointer user) {
    auto* store = static_cast<GtkClipboardStore*>(user);
    store->owning_ = false;
    store->owned_.clear();
    store->targets_.clear();
}

bool Contents(const char* target, std::string* out) {
    GtkSelectionData* d = gtk_clipboard_wait_for_contents(Board(), gdk_atom_intern(target, FALSE));
    if (!d)
        return false;
    gint length = 0;
    const guchar* p = gtk_selection_data_get_data_with_length(d, &length);
    const bool ok = p && length >= 0;
    if (ok)
        out->assign(reinterpret_cast<const char*>(p), size_t(length));
    gtk_selection_data_free(d);
    return ok;
}

std::vector<std::string> OfferedTargets() {
    std::vector<std::string> names;
    GdkAtom* atoms = nullptr;
    gint n = 0;
    if (!gtk_clipboard_wait_for_targets(Board(), &atoms, &n))
        return names;
    for (gint i = 0; i < n; ++i) {
        gchar* name = gdk_atom_name(atoms[i]);
        names.emplace_back(name);
        g_free(name);
    }
    g_free(atoms);
    return names;
}

bool Has(const std::vector<std::string>& list, const std::string& s) {
    for (const auto& x : list)
        if (x == s)
            return true;
    return false;
}

} // namespace

std::string UriListOfDropFiles(const std::string& dropFiles) {
    std::string out;
    for (const std::string& u : UrisOf(dropFiles))
        out += u + "\r\n";
    return out;
}

std::string GnomeFilesOfDropFiles(const std::string& dropFiles, bool cut) {
    std::string out = cut ? "cut" : "copy";
    for (const std::string& u : UrisOf(dropFiles))
        out += "\n" + u;
    return out;
}

std::string DropFilesOfUriText(const std::string& text) {
    std::vector<std::string> paths;
    size_t at = 0;
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        if (line.empty() || line[0] == '#' || line == "copy" || line == "cut")
            continue;
        gchar* host = nullptr;
        gchar* path = g_filename_from_uri(line.c_str(), &host, nullptr);
        // Only files of this machine: a URI naming another host is no local file.
        const bool local = path && (!host || !strcmp(host, "localhost") || !strcmp(host, g_get_host_name()));
        if (local)
            paths.emplace_back(path);
        g_free(path);
        g_free(host);
    }
    if (paths.empty())
        return {};
    HGLOBAL h = MakeDropFilesBlock(paths);
    std::string bytes = BytesOfBlock(h);
    GlobalFree(h);
    return bytes;
}

GtkClipboardStore::~GtkClipboardStore() {
    if (owning_)
        gtk_clipboard_clear(Board());
}

std::vector<SelectionTarget> SelectionTargetsOf(const std::vector<ClipboardItem>& items) {
    std::vector<SelectionTarget> targets;
    auto add = [&](const char* name, size_t item, int kind) {
        for (const SelectionTarget& t : targets)
            if (t.name == name)
                return;
        targets.push_back({name, item, kind});
    };
    for (size_t i = 0; i < items.size(); ++i) {
        const std::string& f = items[i].format;
        if (f == "#" + std::to_string(CF_HDROP)) {
            add(kUriList, i, kUris);
            add(kGnomeFiles, i, kGnome);
        } else if (f == "#" + std::to_string(CF_TEXT)) {
            for (const char* t : kTextTargets)
                add(t, i, kText);
        } else if (!f.empty() && f[0] != '#') {
            bool reserved = Has({kUriList, kGnomeFiles, kEmpty}, f);
            for (const char* t : kTextTargets)
                reserved = reserved || f == t;
            for (const char* t : kMachinery)
                reserved = reserved || f == t;
            if (!reserved)
                add(f.c_str(), i, kRaw);
        }
        // Other standard formats stay within our own programs' reach: not offered.
    }
    return targets;
}

std::string SelectionBytes(const std::vector<ClipboardItem>& items, const SelectionTarget& t) {
    if (t.item >= items.size())
        return {};
    const std::string& bytes = items[t.item].bytes;
    switch (t.kind) {
    case kUris:
        return UriListOfDropFiles(bytes);
    case kGnome:
        return GnomeFilesOfDropFiles(bytes, IsCut(items));
    case kText:
        return bytes.substr(0, bytes.find('\0'));
    default:
        return bytes;
    }
}

std::vector<std::string> FormatsOfSelectionTargets(const std::vector<std::string>& offered) {
    std::vector<std::string> out;
    if (Has(offered, kUriList) || Has(offered, kGnomeFiles))
        out.push_back("#" + std::to_string(CF_HDROP));
    if (Has(offered, kGnomeFiles))
        out.push_back(CFSTR_PREFERREDDROPEFFECT);
    for (const char* t : kTextTargets)
        if (Has(offered, t)) {
            out.push_back("#" + std::to_string(CF_TEXT));
            break;
        }
    for (const std::string& t : offered) {
        if (t.find('/') != std::string::npos || Has(out, t))
            continue;
        bool skip = false;
        for (const char* m : kMachinery)
            skip = skip || t == m;
        for (const char* m : kTextTargets)
            skip = skip || t == m;
        if (!skip)
            out.push_back(t);
    }
    return out;
}

bool GtkClipboardStore::Offer(const std::vector<ClipboardItem>& items) {
    std::vector<SelectionTarget> targets = SelectionTargetsOf(items);
    if (targets.empty())
        targets.push_back({kEmpty, 0, kRaw});
    std::vector<GtkTargetEntry> entries;
    for (size_t i = 0; i < targets.size(); ++i)
        entries.push_back({const_cast<gchar*>(targets[i].name.c_str()), 0, guint(i)});
    // Taking the clipboard again clears our previous offer first (through Clear).
    std::vector<ClipboardItem> keep = items;
    if (!gtk_clipboard_set_with_data(Board(), entries.data(), guint(entries.size()), Get, Clear, this))
        return false;
    owned_ = std::move(keep);
    targets_ = std::move(targets);
    owning_ = true;
    return true;
}

void GtkClipboardStore::Empty() {
    if (owning_)
        gtk_clipboard_clear(Board());
    // Another program's data goes too: we take the clipboard with nothing on it.
    Offer({});
}

std::vector<std::string> GtkClipboardStore::Formats() {
    std::vector<std::string> out;
    if (owning_) {
        for (const ClipboardItem& i : owned_)
            out.push_back(i.format);
        return out;
    }
    return FormatsOfSelectionTargets(OfferedTargets());
}

bool GtkClipboardStore::Read(const std::string& format, std::string* bytes) {
    if (owning_) {
        for (const ClipboardItem& i : owned_)
            if (i.format == format) {
                *bytes = i.bytes;
                return true;
            }
        return false;
    }
    std::string text;
    if (format == "#" + std::to_string(CF_HDROP)) {
        if (!Contents(kGnomeFiles, &text) && !Contents(kUriList, &text))
            return false;
        *bytes = DropFilesOfUriText(text);
        return !bytes->empty();
    }
    if (format == CFSTR_PREFERREDDROPEFFECT) {
        if (!Contents(kGnomeFiles, &text))
            return false;
        const uint32_t effect = text.rfind("cut", 0) == 0 ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
        bytes->assign(reinterpret_cast<const char*>(&effect), 4);
        return true;
    }
    if (format == "#" + std::to_string(CF_TEXT)) {
        gchar* t = gtk_clipboard_wait_for_text(Board());
        if (!t)
            return false;
        bytes->assign(t);
        bytes->push_back('\0');
        g_free(t);
        return true;
    }
    if (format.empty() || format[0] == '#')
        return false;
    return Contents(format.c_str(), bytes);
}

void GtkClipboardStore::Flush() {
    if (!owning_)
        return;
    // The desktop's clipboard manager, where there is one, takes a copy of every target.
    gtk_clipboard_set_can_store(Board(), nullptr, 0);
    gtk_clipboard_store(Board());
}

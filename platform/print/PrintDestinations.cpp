#include "platform/print/PrintDestinations.h"

#include "platform/print/CupsConnection.h"
#include "platform/print/CupsLibrary.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

std::string option(const cups_dest_t* dest, const char* name) {
    const char* v = cups().cupsGetOption(name, dest->num_options, dest->options);
    return v ? v : "";
}

PrintMedia toMedia(http_t* http, cups_dest_t* dest, cups_dinfo_t* info, cups_size_t size) {
    PrintMedia m;
    m.name = size.media;
    if (const char* shown = cups().cupsLocalizeDestMedia(http, dest, info, 0, &size))
        m.displayName = shown;
    if (m.displayName.empty())
        m.displayName = m.name;
    m.width = size.width;
    m.length = size.length;
    m.left = size.left;
    m.right = size.right;
    m.top = size.top;
    m.bottom = size.bottom;
    return m;
}

PrintMedia a4() {
    PrintMedia m;
    m.name = "iso_a4_210x297mm";
    m.displayName = "A4";
    m.width = 21000;
    m.length = 29700;
    return m;
}

int resolutionOf(http_t* http, cups_dest_t* dest, cups_dinfo_t* info) {
    ipp_attribute_t* attr = cups().cupsFindDestDefault(http, dest, info, "printer-resolution");
    if (!attr || cups().ippGetValueTag(attr) != IPP_TAG_RESOLUTION)
        return 300;
    int y = 0;
    ipp_res_t units = IPP_RES_PER_INCH;
    int x = cups().ippGetResolution(attr, 0, &y, &units);
    if (units == IPP_RES_PER_CM)
        x = static_cast<int>(std::lround(x * 2.54));
    // One resolution for both directions: the drawing layer has one.
    return x >= 72 && x <= 2400 ? x : 300;
}

void fillMedia(http_t* http, cups_dest_t* dest, cups_dinfo_t* info, PrintDestination& out) {
    if (info) {
        if (ipp_attribute_t* supported = cups().cupsFindDestSupported(http, dest, info, "media")) {
            for (int i = 0, n = cups().ippGetCount(supported); i < n; ++i) {
                const char* name = cups().ippGetString(supported, i, nullptr);
                cups_size_t size{};
                // Ranges for custom sizes have no one size: they are left out.
                if (name && cups().cupsGetDestMediaByName(http, dest, info, name, 0, &size)) {
                    PrintMedia m = toMedia(http, dest, info, size);
                    m.name = name; // the name as the server offers it, not a variant of it
                    out.media.push_back(std::move(m));
                }
            }
        }
    }
    // The user's own default (lpoptions), else the server's.
    std::string wanted = option(dest, "media");
    if (wanted.empty() && info) {
        if (ipp_attribute_t* def = cups().cupsFindDestDefault(http, dest, info, "media"))
            if (const char* name = cups().ippGetString(def, 0, nullptr))
                wanted = name;
    }
    for (const PrintMedia& m : out.media)
        if (!wanted.empty() && m.name == wanted) {
            out.defaultMedia = m;
            return;
        }
    cups_size_t size{};
    if (info && !wanted.empty() &&
        cups().cupsGetDestMediaByName(http, dest, info, wanted.c_str(), 0, &size)) {
        out.defaultMedia = toMedia(http, dest, info, size);
        out.defaultMedia.name = wanted;
    } else if (!out.media.empty()) {
        out.defaultMedia = out.media.front();
    } else {
        out.defaultMedia = a4();
    }
    bool listed = false;
    for (const PrintMedia& m : out.media)
        listed = listed || m.name == out.defaultMedia.name;
    if (!listed)
        out.media.insert(out.media.begin(), out.defaultMedia);
}

PrintDestination describe(http_t* http, cups_dest_t* dest) {
    PrintDestination d;
    d.name = dest->name;
    d.isDefault = dest->is_default != 0;
    d.info = option(dest, "printer-info");
    d.location = option(dest, "printer-location");
    d.makeAndModel = option(dest, "printer-make-and-model");
    d.stateReasons = option(dest, "printer-state-reasons");
    d.stateMessage = option(dest, "printer-state-message");
    const std::string accepting = option(dest, "printer-is-accepting-jobs");
    d.acceptingJobs = accepting.empty() || accepting == "true" || accepting == "1";
    const int state = std::atoi(option(dest, "printer-state").c_str());
    if (state == 4)
        d.state = PrinterState::Processing;
    else if (state == 5)
        d.state = PrinterState::Stopped;
    cups_dinfo_t* info = cups().cupsCopyDestInfo(http, dest);
    d.dpi = info ? resolutionOf(http, dest, info) : 300;
    fillMedia(http, dest, info, d);
    if (info)
        cups().cupsFreeDestInfo(info);
    return d;
}

// The destinations of the connected server; instances (lpoptions "name/instance") are left
// out: jobs go to queues.
PrintResult collect(http_t* http, std::vector<PrintDestination>& out) {
    PrintResult r;
    cups_dest_t* dests = nullptr;
    const int n = cups().cupsGetDests2(http, &dests);
    if (n == 0 && cups().cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE &&
        cups().cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND) {
        r.error = PrintError::NoServer;
        r.text = std::string("The print server did not list its printers: ") + cups().cupsLastErrorString();
        return r;
    }
    for (int i = 0; i < n; ++i)
        if (!dests[i].instance)
            out.push_back(describe(http, &dests[i]));
    cups().cupsFreeDests(n, dests);
    if (out.empty()) {
        r.error = PrintError::NoDestination;
        r.text = "The print server has no printer.";
    }
    return r;
}

} // namespace

PrintResult ProbePrintServer() {
    PrintResult r;
    CupsConnection http(r);
    if (!http.get())
        return r;
    cups_dest_t* dests = nullptr;
    const int n = cups().cupsGetDests2(http.get(), &dests);
    cups().cupsFreeDests(n, dests);
    if (n == 0) {
        r.error = PrintError::NoDestination;
        r.text = "The print server has no printer.";
    }
    return r;
}

PrintResult ListPrintDestinations(std::vector<PrintDestination>& out) {
    out.clear();
    PrintResult r;
    CupsConnection http(r);
    if (!http.get())
        return r;
    return collect(http.get(), out);
}

PrintResult GetPrintDestination(const std::string& name, PrintDestination& out) {
    PrintResult r;
    CupsConnection http(r);
    if (!http.get())
        return r;
    // One destination asked for by name; the default one is the user's (lpoptions, PRINTER,
    // LPDEST) or else the server's.
    if (cups_dest_t* dest =
            cups().cupsGetNamedDest(http.get(), name.empty() ? nullptr : name.c_str(), nullptr)) {
        out = describe(http.get(), dest);
        if (name.empty())
            out.isDefault = true;
        cups().cupsFreeDests(1, dest);
        return r;
    }
    if (!name.empty()) {
        r.error = PrintError::UnknownDestination;
        r.text = "The printer \"" + name + "\" is not there.";
        return r;
    }
    // No default is set: print where the print dialog would start, on the first printer.
    std::vector<PrintDestination> all;
    r = collect(http.get(), all);
    if (r.ok())
        out = std::move(all.front());
    return r;
}

PrinterPageSetup DefaultPrintPageSetup() {
    return PrinterPageSetup{}; // A4 at 300 dpi
}

namespace {
int toDots(int32_t hundredthsMm, int dpi) {
    return static_cast<int>(std::lround(hundredthsMm * static_cast<double>(dpi) / 2540.0));
}

PrinterPageSetup setupOf(const PrintMedia& m, int dpi, PrintOrientation orientation) {
    PrinterPageSetup s;
    s.dpi = dpi;
    s.pageWidth = toDots(m.width, dpi);
    s.pageHeight = toDots(m.length, dpi);
    s.offsetX = toDots(m.left, dpi);
    s.offsetY = toDots(m.top, dpi);
    s.printableWidth = s.pageWidth - s.offsetX - toDots(m.right, dpi);
    s.printableHeight = s.pageHeight - s.offsetY - toDots(m.bottom, dpi);
    if (orientation == PrintOrientation::Landscape) {
        // The sheet turned a quarter: its top margin comes to the left.
        std::swap(s.pageWidth, s.pageHeight);
        std::swap(s.printableWidth, s.printableHeight);
        std::swap(s.offsetX, s.offsetY);
    }
    return s;
}
} // namespace

PrintResult PageSetupFor(const PrintDestination& dest, const PrintSettings& settings, PrinterPageSetup& out) {
    PrintResult r;
    const PrintMedia* media = &dest.defaultMedia;
    if (!settings.paper.empty()) {
        const PrintMedia* found = nullptr;
        for (const PrintMedia& m : dest.media)
            if (m.name == settings.paper)
                found = &m;
        if (found) {
            media = found;
        } else {
            r.error = PrintError::BadSettings;
            r.text = "The printer \"" + dest.name + "\" has no paper \"" + settings.paper + "\".";
        }
    }
    out = setupOf(*media, dest.dpi, settings.orientation);
    if (out.pageWidth <= 0 || out.pageHeight <= 0 || out.printableWidth <= 0 || out.printableHeight <= 0 ||
        out.printableWidth > 32767 || out.printableHeight > 32767) {
        // A size the drawing layer cannot make a page of: print on the default page instead
        // of failing every job on that printer.
        out = setupOf(a4(), dest.dpi > 1200 ? 300 : dest.dpi, settings.orientation);
    }
    return r;
}

PrintResult PrintPageSetupOrDefault(const PrintSettings& settings, PrinterPageSetup& out) {
    PrintDestination dest;
    PrintResult r = GetPrintDestination(settings.printer, dest);
    if (r.ok())
        return PageSetupFor(dest, settings, out);
    out = setupOf(a4(), 300, settings.orientation);
    return r;
}

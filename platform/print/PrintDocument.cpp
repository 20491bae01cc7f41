#include "platform/print/PrintDocument.h"

#include "platform/gfx/PrinterDC.h"
#include "platform/print/CupsConnection.h"
#include "platform/print/CupsJob.h"
#include "platform/print/CupsLibrary.h"
#include "platform/print/PrintDestinations.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

// What this layer keeps with a printer context from CreatePrintDC. Its private folder and
// the document file in it go when the context is deleted.
struct PrintDocState {
    std::string folder;
    std::string pdfPath;
    std::string destination;
    std::string media;
    PrintSettings settings;
    ABORTPROC abortProc = nullptr;
    bool docOpen = false;
    bool pageOpen = false;
    bool abortedByProc = false; // the caller's AbortDoc that follows still succeeds
    int docNumber = 0;
    std::string docName;
    PrintResult last;

    ~PrintDocState() {
        std::error_code ec;
        if (!folder.empty())
            std::filesystem::remove_all(folder, ec);
    }
    void discardFile() const {
        if (!pdfPath.empty())
            ::unlink(pdfPath.c_str());
    }
};

PrintDocState* stateOf(HDC dc) {
    return static_cast<PrintDocState*>(PrinterGetAttachment(dc).get());
}

int fail(PrintDocState* s, PrintError error, std::string text, int code = SP_ERROR) {
    if (s) {
        s->last = PrintResult{};
        s->last.error = error;
        s->last.text = std::move(text);
    }
    return code;
}

std::string makePrivateFolder() {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "mq-print.XXXXXX").string();
    if (ec)
        pattern = "/tmp/mq-print.XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    return mkdtemp(buf.data()) ? std::string(buf.data()) : std::string();
}

// Closes the file and throws it away: the document ends without a job.
void dropDocument(HDC dc, PrintDocState* s) {
    PrinterEndDoc(dc);
    s->discardFile();
    s->docOpen = false;
    s->pageOpen = false;
}

} // namespace

HDC CreatePrintDC(const PrintSettings& settings, PrintResult* why) {
    PrintResult local;
    PrintResult& r = why ? *why : local;
    r = settings.Validate();
    if (!r.ok())
        return nullptr;
    PrintDestination dest;
    r = GetPrintDestination(settings.printer, dest);
    if (!r.ok())
        return nullptr;
    PrinterPageSetup setup;
    r = PageSetupFor(dest, settings, setup);
    if (!r.ok())
        return nullptr;

    auto state = std::make_shared<PrintDocState>();
    state->folder = makePrivateFolder();
    if (state->folder.empty()) {
        r.error = PrintError::SpoolFile;
        r.text = "No temporary folder could be made for the document.";
        return nullptr;
    }
    state->pdfPath = state->folder + "/document.pdf";
    state->destination = dest.name;
    state->settings = settings;
    state->settings.printer = dest.name;
    state->media = settings.paper.empty() ? dest.defaultMedia.name : settings.paper;
    HDC dc = CreatePrinterDC(state->pdfPath.c_str(), setup);
    if (!dc) {
        r.error = PrintError::SpoolFile;
        r.text = "The document file could not be made.";
        return nullptr;
    }
    // The file exists from here on; until a document starts it holds nothing to print.
    PrinterEndDoc(dc);
    state->discardFile();
    PrinterSetAttachment(dc, state);
    return dc;
}

int StartDoc(HDC dc, const DOCINFO* info) {
    PrintDocState* s = stateOf(dc);
    if (!s)
        return SP_ERROR;
    if (s->docOpen)
        return fail(s, PrintError::NotPrinting, "A document is already open on this printer context.");
    if (info && info->lpszOutput)
        return fail(s, PrintError::NotPrinting, "Printing to a file is not offered.");
    // The server or the printer may have gone since the context was made: say so now,
    // before any page is drawn.
    {
        PrintResult r;
        CupsConnection http(r);
        if (!http.get()) {
            s->last = r;
            return SP_ERROR;
        }
        cups_dest_t* dest = cups().cupsGetNamedDest(http.get(), s->destination.c_str(), nullptr);
        if (!dest)
            return fail(s, PrintError::UnknownDestination,
                        "The printer \"" + s->destination + "\" is not there.");
        cups().cupsFreeDests(1, dest);
    }
    if (!PrinterRestartDoc(dc, s->pdfPath.c_str()))
        return fail(s, PrintError::SpoolFile, "The document file could not be made.");
    s->docOpen = true;
    s->pageOpen = false;
    s->abortedByProc = false;
    s->docName = info && info->lpszDocName ? info->lpszDocName : "";
    s->last = PrintResult{};
    return ++s->docNumber;
}

int StartPage(HDC dc) {
    PrintDocState* s = stateOf(dc);
    if (!s)
        return SP_ERROR;
    if (!s->docOpen || s->pageOpen)
        return fail(s, PrintError::NotPrinting, "No document is open, or a page is already open.");
    if (!PrinterStartPage(dc))
        return fail(s, PrintError::SpoolFile, "The page could not be started.");
    s->pageOpen = true;
    return 1;
}

int EndPage(HDC dc) {
    PrintDocState* s = stateOf(dc);
    if (!s)
        return SP_ERROR;
    if (!s->docOpen || !s->pageOpen)
        return fail(s, PrintError::NotPrinting, "No page is open.");
    s->pageOpen = false;
    if (!PrinterEndPage(dc)) {
        dropDocument(dc, s);
        return fail(s, PrintError::SpoolFile, "The page could not be written to the document.", SP_OUTOFDISK);
    }
    if (s->abortProc && !s->abortProc(dc, 0)) {
        dropDocument(dc, s);
        s->abortedByProc = true;
        return fail(s, PrintError::Aborted, "The document was cancelled.", SP_APPABORT);
    }
    return 1;
}

int EndDoc(HDC dc) {
    PrintDocState* s = stateOf(dc);
    if (!s)
        return SP_ERROR;
    if (!s->docOpen)
        return fail(s, PrintError::NotPrinting, "No document is open.");
    if (s->pageOpen) {
        s->pageOpen = false;
        if (!PrinterEndPage(dc)) {
            dropDocument(dc, s);
            return fail(s, PrintError::SpoolFile, "The page could not be written to the document.");
        }
    }
    const int pages = PrinterPageCount(dc);
    const bool written = PrinterEndDoc(dc);
    s->docOpen = false;
    if (!written) {
        s->discardFile();
        return fail(s, PrintError::SpoolFile, "The document file could not be finished.");
    }
    if (pages == 0) {
        // Nothing was drawn: there is nothing to print and no job to make.
        s->discardFile();
        s->last = PrintResult{};
        return s->docNumber;
    }
    CupsJobRequest request;
    request.destination = s->destination;
    request.title = s->docName;
    request.pdfPath = s->pdfPath;
    request.media = s->media;
    request.settings = s->settings;
    request.waitMs = kJobWaitMs;
    s->last = SendCupsJob(request);
    s->discardFile();
    return s->last.ok() ? s->docNumber : SP_ERROR;
}

int AbortDoc(HDC dc) {
    PrintDocState* s = stateOf(dc);
    if (!s)
        return SP_ERROR;
    if (!s->docOpen) {
        // After an abort procedure ended the document, the caller's AbortDoc still succeeds.
        if (!s->abortedByProc)
            return fail(s, PrintError::NotPrinting, "No document is open.");
        s->abortedByProc = false;
        return 1;
    }
    dropDocument(dc, s);
    s->last = PrintResult{};
    s->last.error = PrintError::Aborted;
    s->last.text = "The document was cancelled.";
    return 1;
}

int SetAbortProc(HDC dc, ABORTPROC proc) {
    PrintDocState* s = stateOf(dc);
    if (!s)
        return SP_ERROR;
    s->abortProc = proc;
    return 1;
}

PrintResult GetPrintResult(HDC dc) {
    PrintDocState* s = stateOf(dc);
    if (!s) {
        PrintResult r;
        r.error = PrintError::NotPrinting;
        r.text = "Not a printer context of the printing layer.";
        return r;
    }
    return s->last;
}

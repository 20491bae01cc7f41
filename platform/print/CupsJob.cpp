#include "platform/print/CupsJob.h"

#include "platform/print/CupsConnection.h"
#include "platform/print/CupsLibrary.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// IPP names hold at most 255 octets; a longer title is cut at a character boundary.
std::string fitName(const std::string& text) {
    if (text.size() <= 255)
        return text;
    size_t n = 255;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        --n;
    return text.substr(0, n);
}

std::string lastError(const char* what) {
    std::string text = what;
    if (const char* detail = cups().cupsLastErrorString(); detail && *detail)
        text += std::string(": ") + detail;
    return text;
}

struct JobStatus {
    bool known = false;
    int state = 0;
    std::string reasons;
    std::string message;
};

// The job's state and the server's words about it, read straight from the job.
JobStatus readJob(http_t* http, int jobId) {
    JobStatus s;
    ipp_t* request = cups().ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    char uri[64];
    std::snprintf(uri, sizeof uri, "ipp://localhost/jobs/%d", jobId);
    cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                        cups().cupsUser());
    static const char* const wanted[] = {"job-state", "job-state-reasons", "job-state-message",
                                         "job-printer-state-message"};
    cups().ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 4, nullptr,
                         wanted);
    ipp_t* response = cups().cupsDoRequest(http, request, "/");
    if (!response)
        return s;
    if (cups().ippGetStatusCode(response) <= IPP_STATUS_OK_EVENTS_COMPLETE) {
        if (ipp_attribute_t* a = cups().ippFindAttribute(response, "job-state", IPP_TAG_ENUM)) {
            s.known = true;
            s.state = cups().ippGetInteger(a, 0);
        }
        if (ipp_attribute_t* a = cups().ippFindAttribute(response, "job-state-reasons", IPP_TAG_KEYWORD)) {
            for (int i = 0, n = cups().ippGetCount(a); i < n; ++i) {
                if (const char* v = cups().ippGetString(a, i, nullptr)) {
                    if (!s.reasons.empty())
                        s.reasons += ",";
                    s.reasons += v;
                }
            }
        }
        for (const char* name : {"job-printer-state-message", "job-state-message"}) {
            if (ipp_attribute_t* a = cups().ippFindAttribute(response, name, IPP_TAG_TEXT))
                if (const char* v = cups().ippGetString(a, 0, nullptr); v && *v && s.message.empty())
                    s.message = v;
        }
    }
    cups().ippDelete(response);
    return s;
}

const char* stateWord(int state) {
    switch (state) {
    case IPP_JSTATE_STOPPED:
        return "stopped";
    case IPP_JSTATE_CANCELED:
        return "cancelled";
    case IPP_JSTATE_ABORTED:
        return "aborted";
    default:
        return "ended";
    }
}

bool refused(int state) {
    return state == IPP_JSTATE_STOPPED || state == IPP_JSTATE_CANCELED || state == IPP_JSTATE_ABORTED;
}

// Sends the file's bytes; false when it cannot be read or the server stops taking them.
bool writeFile(http_t* http, const std::string& path, std::string& why) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        why = "The document could not be read back from its temporary file.";
        return false;
    }
    std::vector<char> buffer(64 * 1024);
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0) {
            why = "The document could not be read back from its temporary file.";
            ok = false;
            break;
        }
        if (n == 0)
            break;
        if (cups().cupsWriteRequestData(http, buffer.data(), static_cast<size_t>(n)) !=
            HTTP_STATUS_CONTINUE) {
            why = lastError("The print server stopped taking the document");
            ok = false;
            break;
        }
    }
    ::close(fd);
    return ok;
}

} // namespace

PrintResult SendCupsJob(const CupsJobRequest& req) {
    PrintResult r;
    CupsConnection connection(r);
    http_t* http = connection.get();
    if (!http)
        return r;

    cups_option_t* options = nullptr;
    int count = 0;
    if (req.settings.copies > 1) {
        count = cups().cupsAddOption("copies", std::to_string(req.settings.copies).c_str(), count, &options);
        count = cups().cupsAddOption("multiple-document-handling",
                                     req.settings.collate ? "separate-documents-collated-copies"
                                                          : "separate-documents-uncollated-copies",
                                     count, &options);
    }
    if (!req.settings.allPages()) {
        const std::string range =
            std::to_string(req.settings.fromPage) + "-" + std::to_string(req.settings.toPage);
        count = cups().cupsAddOption("page-ranges", range.c_str(), count, &options);
    }
    if (!req.media.empty())
        count = cups().cupsAddOption("media", req.media.c_str(), count, &options);

    const std::string title = fitName(req.title.empty() ? "Document" : req.title);
    const int jobId = cups().cupsCreateJob(http, req.destination.c_str(), title.c_str(), count, options);
    cups().cupsFreeOptions(count, options);
    if (jobId <= 0) {
        r.error = PrintError::SendFailed;
        r.text = lastError(("The printer \"" + req.destination + "\" did not take the job").c_str());
        return r;
    }
    r.jobId = jobId;

    std::string why;
    bool sent = cups().cupsStartDocument(http, req.destination.c_str(), jobId, title.c_str(), CUPS_FORMAT_PDF,
                                         1) == HTTP_STATUS_CONTINUE;
    if (!sent)
        why = lastError("The print server did not take the document");
    else if (!writeFile(http, req.pdfPath, why))
        sent = false;
    // Finishing also reads the server's answer to a document that was cut short.
    const ipp_status_t finished = cups().cupsFinishDocument(http, req.destination.c_str());
    if (sent && finished > IPP_STATUS_OK_EVENTS_COMPLETE) {
        sent = false;
        why = lastError("The print server did not take the document");
    }
    if (!sent) {
        // A job with half a document must not print.
        cups().cupsCancelJob2(http, req.destination.c_str(), jobId, 0);
        r.error = PrintError::SendFailed;
        r.text = why;
        return r;
    }

    // Follow the job: the queue's filters run after the document arrived, and a refusal
    // shows only in the job's state. The wait is for another process, so it runs on real
    // time even where the programs' clock is virtual (a test's clock would otherwise end it
    // before the server is done).
    using std::chrono::milliseconds;
    using std::chrono::steady_clock;
    const steady_clock::time_point deadline = steady_clock::now() + milliseconds(req.waitMs);
    milliseconds pause(10);
    for (;;) {
        cups_job_t* jobs = nullptr;
        const int n = cups().cupsGetJobs2(http, &jobs, req.destination.c_str(), 1, CUPS_WHICHJOBS_ACTIVE);
        int state = 0;
        bool active = false;
        for (int i = 0; i < n; ++i)
            if (jobs[i].id == jobId) {
                active = true;
                state = jobs[i].state;
            }
        cups().cupsFreeJobs(n, jobs);
        const bool listFailed = n == 0 && cups().cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE &&
                                cups().cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND;
        if (!active && !listFailed) {
            // No longer active: completed, cancelled or aborted, which the job itself tells.
            // A server that keeps no job history has forgotten it: taken as completed.
            const JobStatus s = readJob(http, jobId);
            state = s.known ? s.state : IPP_JSTATE_COMPLETED;
        }
        if (state != 0)
            r.jobState = state;
        if (refused(state)) {
            const JobStatus s = readJob(http, jobId);
            r.error = PrintError::JobRefused;
            r.text = std::string("The print server ") + stateWord(state) + " the job";
            if (!s.message.empty())
                r.text += ": " + s.message;
            if (!s.reasons.empty() && s.reasons != "none")
                r.text += " (" + s.reasons + ")";
            r.text += ".";
            return r;
        }
        if (state == IPP_JSTATE_COMPLETED)
            return r;
        const steady_clock::time_point now = steady_clock::now();
        if (now >= deadline)
            return r; // pending, held or processing: the server has it
        std::this_thread::sleep_for(std::min<steady_clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, milliseconds(200));
    }
}

// The document calls of a printer device context. A context from CreatePrintDC draws each
// page into a PDF file of its own (a private temporary folder) at the printer's resolution;
// EndDoc sends that file to the print server as one job with the settings' copies (and
// collation), page range and paper, and follows the job until the server has taken it or refused it.
// AbortDoc, an abort procedure returning FALSE, or deleting the context with a document
// open throws the file away: nothing reaches the server.
#pragma once

#include "platform/gfx/Gdi.h"
#include "platform/print/PrintResult.h"
#include "platform/print/PrintSettings.h"

struct DOCINFO {
    int cbSize = sizeof(DOCINFO);
    const char* lpszDocName = nullptr;  // the job's name (UTF-8); null: "Document"
    const char* lpszOutput = nullptr;   // printing to a file is not offered: must be null
    const char* lpszDatatype = nullptr; // ignored
    DWORD fwType = 0;                   // ignored
};

// Called after every page with code 0; returning FALSE ends the document unsent.
using ABORTPROC = BOOL (*)(HDC dc, int code);

constexpr int SP_ERROR = -1;
constexpr int SP_APPABORT = -2;
constexpr int SP_USERABORT = -3;
constexpr int SP_OUTOFDISK = -4;

// A printer context for the settings' printer (the default one when it names none) and
// paper. Null when there is no server, no such printer or the settings are bad; `why` (may
// be null) then says which.
HDC CreatePrintDC(const PrintSettings& settings, PrintResult* why = nullptr);

// A positive document number, or SP_ERROR (the server or the printer went away, a document
// is already open, an output file was asked for).
int StartDoc(HDC dc, const DOCINFO* info);
// Positive, or SP_ERROR when no document is open or a page is already open.
int StartPage(HDC dc);
// Places the page into the document, then asks the abort procedure: SP_APPABORT (and the
// document is thrown away) when it returns FALSE. SP_ERROR when no page is open.
int EndPage(HDC dc);
// Sends the document and waits until the server completes it, or still has it pending or
// processing when `kJobWaitMs` have passed (both count as printed). A page still open is
// ended first. An empty document sends nothing and succeeds. SP_ERROR when the job could
// not be sent or the server stopped, aborted or cancelled it (GetPrintResult says why).
int EndDoc(HDC dc);
// Throws the open document away; positive, or SP_ERROR when none is open.
int AbortDoc(HDC dc);
// Positive, or SP_ERROR when `dc` is not a context from CreatePrintDC. Null removes it.
int SetAbortProc(HDC dc, ABORTPROC proc);

// How the last document call on `dc` ended: the job's number and state after EndDoc, the
// reason of a failure. NotPrinting for a context not made by CreatePrintDC.
PrintResult GetPrintResult(HDC dc);

// How long EndDoc follows a job that the server has neither completed nor refused.
constexpr uint32_t kJobWaitMs = 5000;

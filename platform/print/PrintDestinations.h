// The print server's destinations and the page each one prints on. Every call connects to
// the server named by CUPS_SERVER or the client configuration (as cupsServer() reports it);
// with no server the calls fail at once with NoServer.
#pragma once

#include "platform/gfx/PrinterDC.h"
#include "platform/print/PrintDestination.h"
#include "platform/print/PrintResult.h"
#include "platform/print/PrintSettings.h"

#include <vector>

// Whether printing is possible at all, for greying the print commands: None when a server
// answers and has a printer, else NoServer or NoDestination. One short request; the
// destinations' paper and resolution are not asked for.
PrintResult ProbePrintServer();
// Every destination, the default one marked. NoServer when no server answers, NoDestination
// when it has none (the list is then empty).
PrintResult ListPrintDestinations(std::vector<PrintDestination>& out);
// One destination by name, or the default one when `name` is empty (the first one when no
// default is set). UnknownDestination when it is not there; NoDestination when no name was
// given and the server has no printer.
PrintResult GetPrintDestination(const std::string& name, PrintDestination& out);

// The page the preview and layout use when there is no printer: A4 at 300 dpi, no margins.
PrinterPageSetup DefaultPrintPageSetup();
// The page of `dest` under `settings` (the paper, or the default paper, at the destination's
// resolution, turned for landscape). BadSettings when the paper is not one the destination
// offers; `out` is then the destination's default paper.
PrintResult PageSetupFor(const PrintDestination& dest, const PrintSettings& settings, PrinterPageSetup& out);
// The page the settings print on, or DefaultPrintPageSetup() (turned for landscape) when
// there is no server or no such printer; the result says which.
PrintResult PrintPageSetupOrDefault(const PrintSettings& settings, PrinterPageSetup& out);

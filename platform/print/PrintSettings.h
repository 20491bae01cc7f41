// The print settings the programs keep between jobs, as a plain value: which printer, how
// many copies, which pages, which way up and on what paper. Empty texts mean "the
// server's default".
#pragma once

#include "platform/print/PrintResult.h"

#include <cstdint>
#include <string>

enum class PrintOrientation { Portrait, Landscape };

struct PrintSettings {
    std::string printer; // queue name; empty: the default destination
    int32_t copies = 1;  // 1 to kMaxCopies
    bool collate = true; // copies come as whole sets (1 2 3 1 2 3), else page by page (1 1 2 2 3 3)
    // Pages of the document the server prints, 1-based and inclusive; 0 and 0 mean all.
    // A caller that draws only the chosen pages itself leaves this at all pages.
    int32_t fromPage = 0;
    int32_t toPage = 0;
    PrintOrientation orientation = PrintOrientation::Portrait;
    std::string paper; // a PrintMedia name of the printer; empty: its default paper

    static constexpr int32_t kMaxCopies = 999;

    bool allPages() const { return fromPage == 0 && toPage == 0; }
    // None when the values can be printed as they are; else BadSettings with the reason.
    PrintResult Validate() const;

    bool operator==(const PrintSettings&) const = default;
};

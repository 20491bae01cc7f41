#include "platform/print/PrintSettings.h"

PrintResult PrintSettings::Validate() const {
    PrintResult r;
    auto bad = [&](std::string text) {
        r.error = PrintError::BadSettings;
        r.text = std::move(text);
        return r;
    };
    if (copies < 1 || copies > kMaxCopies)
        return bad("The number of copies must be from 1 to " + std::to_string(kMaxCopies) + ".");
    if (!allPages()) {
        if (fromPage < 1 || toPage < 1)
            return bad("The page range must start and end at page 1 or later.");
        if (fromPage > toPage)
            return bad("The page range must not end before it starts.");
    }
    // Names go to the server as attribute values; control characters have no place there.
    for (const std::string* text : {&printer, &paper})
        for (unsigned char c : *text)
            if (c < 0x20 || c == 0x7F)
                return bad("A printer or paper name contains a control character.");
    if (printer.size() > 127)
        return bad("The printer name is too long.");
    if (paper.size() > 255)
        return bad("The paper name is too long.");
    return r;
}

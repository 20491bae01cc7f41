// Which program opens files of an extension. The application registers the associations it
// keeps itself (from its settings, such as the preview program for ".dvf"); every other
// extension is looked up in the desktop's MIME database (GIO): the content type of a name
// with that extension, and the default application for that type.
#pragma once

#include <string>

// Registers (or, with an empty command, removes) the program command for `extension`
// (".dvf"; compared without regard to ASCII case). Any thread.
void SetOpenCommand(const std::string& extension, const std::string& command);
// The command registered for the extension, or the desktop's default application's
// command; empty when no program is registered (also for an empty extension).
std::string GetOpenCommand(const std::string& extension);
bool HasOpenCommand(const std::string& extension);

#include "browser/images/ImageMessages.h"

#include "platform/resources/Resources.h"
#include "platform/ui/classlib/AppMessageBox.h"

#include <string>

void ShowStringMessage(UINT id) {
    std::string text;
    LoadString(id, text);
    AfxMessageBox(text.c_str(), MB_OK | MB_ICONEXCLAMATION);
}

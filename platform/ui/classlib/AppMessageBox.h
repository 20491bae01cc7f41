// The application's message box: the caption is the application's title, which the
// application object sets when it starts (until then, the program's file name).
#pragma once

#include "platform/ui/system/MessageBox.h"

#include <string>

int AfxMessageBox(const char* text, UINT type = MB_OK, UINT helpId = 0);
std::string GetAppTitleForMessages();
void SetAppTitleForMessages(const std::string& title);

// How the drive monitor's worker hands a text to a window: it posts the message with
// wParam 0 and lParam holding a text of the receiver's own, which the receiver takes back
// with TakeDriveMonitorText (and so frees it) when it handles the message.
#pragma once

#include "browser/shell/DriveMonitor.h"

#include <memory>
#include <string>

std::unique_ptr<IDriveMonitorSink> MakePostingDriveMonitorSink();
// The text a posted monitor message carries; the message's lParam is spent afterwards.
std::unique_ptr<std::string> TakeDriveMonitorText(LPARAM lParam);
// Texts posted and not yet taken or freed by the queue (0 once every message was handled or
// dropped): what a leak would leave behind, visible without a leak checker.
size_t DriveMonitorTextsInFlight();

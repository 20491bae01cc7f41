// What code that changes files on a card calls afterwards, so that the card's print order
// drops the pictures that are gone. The folder pane, the file operations and the card
// conversion hold one of these (CDpofCardSync, or a stand-in in their tests).
#pragma once

#include <string>

class IPrintOrderSync {
  public:
    virtual ~IPrintOrderSync() = default;
    // `cardFolder` is any folder on the card whose files changed (the card root, its
    // picture folder, ...); empty means the card the drive monitor finds.
    virtual void SyncWithCard(const std::string& cardFolder) = 0;
};

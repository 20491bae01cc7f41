// One picture of a card's print order.
#pragma once

#include <cstdint>
#include <string>

// Where an entry's picture is, as far as the card tells.
enum class DpofPlace {
    OnCard,  // found below the card root
    Missing, // no such file on the card (dropped by the synchronisation)
    OffCard, // the path leaves the card root, by ".." or a symbolic link: never opened,
             // never dropped, written back as it was read
};

class CDpofEntry {
  public:
    CDpofEntry() = default;
    CDpofEntry(int32_t quantity, std::string path, std::string cardPath)
        : quantity(quantity), path(std::move(path)), cardPath(std::move(cardPath)) {}

    // The name without its folder ("IM000001.JPG").
    std::string GetFileName() const;

    int32_t quantity = 0; // prints, 0 to 999; 0 = not printed
    // The picture's path on this machine (the card root, then the path on the card as it
    // exists there). Empty for an entry off the card.
    std::string path;
    // The path below the card root from its first '/' on, as the order file names it
    // ("/DCIM/100ABCDE/IM000001.JPG"); entries are matched on it.
    std::string cardPath;
    DpofPlace place = DpofPlace::OnCard;
};

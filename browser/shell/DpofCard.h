// Where a card's DPOF files and pictures are: the card root of a folder, the order file
// and its backup, and the picture a path of the order file names. Names on the card are
// looked up without regard to case; nothing is followed off the card.
#pragma once

#include "browser/shell/DpofEntry.h"
#include "platform/base/Files.h"

#include <string>

// The order file below the card root, and the folder that holds it.
constexpr const char* kDpofFolderName = "MISC";
constexpr const char* kPrintOrderName = "AUTPRINT.MRK";

// The card root of a folder on the card: the nearest folder, from `folder` up to the root
// of its volume, that holds a DCIM or MISC folder; else the volume root (a card mounted
// as a volume has its layout there). The folder itself when no volume holds it or when it
// does not exist (a card taken out).
std::string FindCardRoot(const std::string& folder);

// The part of `path` below `root`, from its first '/' on ("/DCIM/100ABCDE/X.JPG"); empty
// when the path is not below the root.
std::string PathBelowRoot(const std::string& root, const std::string& path);

// Where the picture of a path below the root is: OnCard with `fullPath` set when it is
// found (names in any case), Missing when it is not there, OffCard when the path leaves
// the root by ".." or resolves through a symbolic link that leaves it.
DpofPlace ResolveCardPicture(const std::string& root, const std::string& cardPath, std::string& fullPath);

// The existing order file of the card (MISC/AUTPRINT.MRK in any case). NotFound when the
// card has none; NotReady when the card root itself is gone; Other when the folder or the
// file leads off the card or is not a file.
FileError LocateOrderFile(const std::string& root, std::string& path);

// The order file to write and its backup ("AUTPRINT.bak" beside it): the existing folder
// and names where they exist in another case. The MISC folder is made when the card has a
// DCIM folder but no MISC yet. Fails when the folder is missing or leads off the card.
FileError PrepareOrderFolder(const std::string& root, std::string& orderPath, std::string& backupPath);

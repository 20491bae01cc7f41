// The counts and shown entries of an item store as the bars need them, read under the
// store's lock so that the worker's scan cannot change the lists half-way through.
#pragma once

#include "browser/shell/ThumbListAccess.h"

class CItemStore;

ThumbListCounts CountThumbList(CItemStore& store);
bool GetShownStoreEntry(CItemStore& store, int position, std::string& name, bool& selected);

// What the view hands to each print or preview call.
#pragma once

#include <string>

class CItemStore;
class IPrintJobView;

struct PrintJobParams {
    CItemStore* store = nullptr;
    std::string folder; // the view's current folder
    IPrintJobView* view = nullptr;
};

// IThumbListAccess: what the frame's bars ask of the thumbnail list: its counts, the
// selected names of the shown list, the folder, and the view settings the bars change.
// The thumbnail view implements it; the frame finds it through CMainFrame::GetThumbList.
#pragma once

#include <string>

struct ThumbListCounts {
    int total = 0;         // records of the folder
    int shown = 0;         // entries of the shown (filtered) list
    int selectedAll = 0;   // selected records over all of them
    int selectedShown = 0; // selected records over the shown list
};

class IThumbListAccess {
  public:
    virtual ~IThumbListAccess() = default;
    // The four counts, taken together under the item store's lock (CountThumbList).
    virtual ThumbListCounts GetListCounts() = 0;
    // Entry `position` of the shown list: its file name and whether it is selected;
    // false past the end.
    virtual bool GetShownEntry(int position, std::string& name, bool& selected) = 0;
    virtual std::string GetCurrentFolder() = 0;
    // The view's settings, as the frame's commands set them (display type 1-3, thumbnail
    // size 1-5, filter 1-8).
    virtual void SetDisplayType(int type) = 0;
    virtual void SetThumbSize(int size) = 0;
    virtual void SetFilter(int filter) = 0;
};

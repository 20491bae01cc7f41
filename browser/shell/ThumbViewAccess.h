// CThumbViewAccess: the thumbnail view as the frame's bars see it (IThumbListAccess, and
// IMenuBarView for the menu bar's counts). The view lives below the shell and cannot know
// the bars' interfaces, so the frame keeps this adapter beside it.
#pragma once

#include "browser/shell/MenuBarView.h"
#include "browser/shell/ThumbListAccess.h"

class CThumbView;

class CThumbViewAccess : public IThumbListAccess, public IMenuBarView {
  public:
    void Attach(CThumbView* view) { m_view = view; }

    ThumbListCounts GetListCounts() override;
    bool GetShownEntry(int position, std::string& name, bool& selected) override;
    std::string GetCurrentFolder() override;
    void SetDisplayType(int type) override;
    void SetThumbSize(int size) override;
    void SetFilter(int filter) override;
    // IMenuBarView
    CItemStore* GetItemStore() override;

  private:
    CThumbView* m_view = nullptr;
};

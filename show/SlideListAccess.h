// CSlideListAccess: the slide list as the card code and the show-settings dialog see it
// (ISlideList), over the program's slide-list view and its frame.
#pragma once

#include "show/card/SlideList.h"

class CRavendelView;

class CSlideListAccess : public ISlideList {
  public:
    explicit CSlideListAccess(CRavendelView& view) : m_view(view) {}

    int GetSlideCount() const override;
    SlideRecord& GetSlide(int index) override;
    void AddSlide(const std::string& path, int duration) override;
    void ClearSlides() override;
    void DiscardUndo() override;
    void ScrollToFirst() override;
    void Repaint() override;
    void RedrawStrip() override;
    ShowSettings& GetShowSettings() override;
    CWnd* GetViewWnd() override;
    CWnd* GetFrameWnd() override;
    void SetFrameTitle(const std::string& title) override;

  private:
    CRavendelView& m_view;
};

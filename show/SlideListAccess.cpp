#include "show/SlideListAccess.h"

#include "show/MainFrame.h"
#include "show/RavendelView.h"

#include "platform/ui/classlib/FrameWnd.h"

int CSlideListAccess::GetSlideCount() const {
    return m_view.GetSlideCount();
}

SlideRecord& CSlideListAccess::GetSlide(int index) {
    // The card code asks only for indexes below the count.
    return *m_view.GetSlideRecord(index);
}

void CSlideListAccess::AddSlide(const std::string& path, int duration) {
    m_view.AddSlide(path, duration);
}

void CSlideListAccess::ClearSlides() {
    m_view.ClearSlides();
}

void CSlideListAccess::DiscardUndo() {
    m_view.DiscardUndo();
}

void CSlideListAccess::ScrollToFirst() {
    m_view.ScrollToFirst();
}

void CSlideListAccess::Repaint() {
    if (m_view.GetSafeHwnd()) {
        m_view.Invalidate(TRUE);
        m_view.UpdateWindow();
    }
}

void CSlideListAccess::RedrawStrip() {
    m_view.RedrawStrip();
}

ShowSettings& CSlideListAccess::GetShowSettings() {
    return m_view.ShowSettingsBlock();
}

CWnd* CSlideListAccess::GetViewWnd() {
    return &m_view;
}

CWnd* CSlideListAccess::GetFrameWnd() {
    CFrameWnd* frame = m_view.GetParentFrame();
    return frame ? static_cast<CWnd*>(frame) : &m_view;
}

void CSlideListAccess::SetFrameTitle(const std::string& title) {
    if (auto* frame = dynamic_cast<ravendel::CMainFrame*>(m_view.GetParentFrame()))
        frame->SetShowTitle(title);
    else if (CFrameWnd* other = m_view.GetParentFrame())
        other->SetWindowText(title);
}

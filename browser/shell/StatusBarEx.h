// CStatusBarEx: the bottom bar that shows the thumbnail list's counts over the bundle's
// pictures: all files, shown files, and the selected ones of those shown.
#pragma once

#include "browser/shell/BrowserBar.h"

class CStatusBarEx : public CBrowserBar {
  public:
    static constexpr UINT kLayoutTable = 154;
    static constexpr UINT kFirstBitmap = 327; // records 0-5 use 327-332
    static constexpr UINT kTotalText = 1500, kShownText = 1501, kSelectedText = 1502;
    static constexpr const char* kFontFace = "ＭＳＰゴシック";

    CStatusBarEx();

    // Reads the counts from the view's list and repaints the three count fields at once.
    void UpdateStatusBar();

    int GetTotalCount() const { return m_total; }
    int GetShownCount() const { return m_shown; }
    int GetSelectedCount() const { return m_selectedAll; }
    int GetShownSelectedCount() const { return m_selectedShown; }
    // The text of count field `index` (0-2) as it is drawn.
    std::string FieldText(int index) const;
    // Where picture `record` (0-5) of the table is drawn, in client coordinates.
    RECT PictureRect(int record) const;

    // The frame's idle update: the counts are read again and the fields repainted when
    // they changed (the scan and the selection change them between the frame's updates).
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

  protected:
    void OnPaint();
    void OnLButtonDown(UINT flags, CPoint point);

    int m_total = 0;
    int m_shown = 0;
    int m_selectedAll = 0; // kept, never drawn
    int m_selectedShown = 0;

    DECLARE_MESSAGE_MAP()
};

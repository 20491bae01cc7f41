// The small modeless window that follows long work: a message line, the percentage and a
// bar drawn by the dialog itself, whose colour tells the kind of work (blue, green, red).
// Built from template 102 of the resource module: 1020 the message, 1021 the percentage,
// 1022 the frame the bar is drawn in (it draws nothing itself), 1023 cancel.
//
// The browser's dialog tells its parent of every change with WM_PARENTNOTIFY (1535 for the
// progress, position in the low word and range in the high word; 1536 for a message id),
// so that the parent can mirror it; its percentage is the position itself, as its callers
// pass percentages with a range of 100. The slide show's dialog notifies nobody and shows
// the position as a share of the range.
#pragma once

#include "platform/ui/classlib/Dialog.h"

#include <cstdint>

class CProgressDlg : public CDialog {
  public:
    static constexpr UINT kTemplateId = 102;
    static constexpr int kMessageId = 1020;
    static constexpr int kPercentId = 1021;
    static constexpr int kBarId = 1022;
    static constexpr int kCancelId = 1023;
    // WM_PARENTNOTIFY codes sent to the parent.
    static constexpr WPARAM kNotifyProgress = 1535;
    static constexpr WPARAM kNotifyMessageId = 1536;

    enum BarColour : uint16_t { kBlue = 1, kGreen = 2, kRed = 3 };
    enum class Variant { Browser, SlideShow };

    explicit CProgressDlg(Variant variant = Variant::Browser) : m_variant(variant) {}
    ~CProgressDlg() override;

    // Creates the dialog (hidden, as its template is) from template 102 of `module` (the
    // resource module when null), centred over `parent`'s window.
    BOOL Create(CWnd* parent, HINSTANCE module = nullptr);

    void SetProgress(int position, int range);
    void SetMessage(const char* text);
    void SetMessageId(UINT stringId);
    void SetPercentText(UINT stringId);
    void SetBarColour(uint16_t state);
    void ShowProgress(BOOL show);

    int GetPosition() const { return m_nPos; }
    int GetRange() const { return m_nRange; }
    uint16_t GetBarColour() const { return m_wColour; }
    BOOL IsProgressShown() const { return m_bShowProgress; }

    // The cancel button (or Escape) was pressed since the dialog was made or the flag was
    // reset; the dialog stays until its owner destroys or hides it.
    bool IsCancelled() const { return m_bCancelled; }
    void ResetCancelled() { m_bCancelled = false; }

    // The bar's frame (control 1022's window) in the dialog's client coordinates.
    RECT BarRect() const;

  protected:
    void OnPaint();
    LRESULT OnCtlColorStatic(WPARAM dc, LPARAM control);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}
    void OnCancel() override { m_bCancelled = true; }
    DECLARE_MESSAGE_MAP()

  private:
    void NotifyParent(WPARAM code, LPARAM value);
    void InvalidateItem(int id);
    HINSTANCE Module() const;

    Variant m_variant;
    HINSTANCE m_module = nullptr;
    HWND m_parent = nullptr;
    int m_nRange = 100;
    int m_nPos = 0;
    uint16_t m_wColour = kBlue;
    BOOL m_bShowProgress = TRUE;
    bool m_bCancelled = false;
};

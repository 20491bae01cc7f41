// The show-settings dialog (template 2000 of the program's module): picture size,
// stepping by timer or by mouse click, seconds for every slide, repeat and background.
#pragma once

#include "platform/ui/classlib/Dialog.h"

class ISlideList;

class CSlideSettingsDlg : public CDialog {
  public:
    static constexpr UINT kTemplateId = 2000;
    static constexpr int kSizeFirstId = 2003;
    static constexpr int kSmallerSizeId = 1010;
    static constexpr int kSecondsId = 1003;
    static constexpr int kSpinId = 1004;
    static constexpr int kApplyAllId = 1009;
    static constexpr int kByTimerId = 1011;
    static constexpr int kByClickId = 1012;
    static constexpr int kRepeatId = 2007;
    static constexpr int kColourId = 2008;
    static constexpr UINT kSmallerSizeText = 502;

    // `texts`: the module with string 502 (the resource module when null).
    explicit CSlideSettingsDlg(HINSTANCE texts = nullptr, CWnd* parent = nullptr)
        : CDialog(kTemplateId, parent), m_texts(texts) {}

    // The settings command: the dialog on the list's show settings; OK stores them and,
    // with "全てに適用", gives every slide the seconds shown.
    static void EditShowSettings(ISlideList& list, HINSTANCE texts = nullptr);

    int m_nColour = -1;
    int m_bRepeat = 0;
    int m_nSize = -1;
    int m_nSeconds = 5;
    int m_bApplyAll = 0;
    int m_bByClick = 0;
    int m_bByTimer = 0;

  protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnByClick();
    void OnByTimer();
    void OnApplyAll();
    void OnSpin(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

  private:
    void Enable(int id, bool on);
    void EnableForTimer(bool byTimer);

    HINSTANCE m_texts = nullptr;
};

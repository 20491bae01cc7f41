// CDvTransferDlg: the settings of an automatic capture (template 103): the still kind, from
// where, once per found still or at intervals, and the interval.
#pragma once

#include "platform/ui/classlib/Dialog.h"

class CDvTransferDlg : public CDialog {
  public:
    static constexpr UINT kTemplate = 103;
    explicit CDvTransferDlg(CWnd* parent = nullptr) : CDialog(kTemplate, parent) {}

    // The interval index of `ms` for the dialog's mode (0 when it is not offered).
    void SetInterval(int ms);
    // The interval of the chosen index in ms; 0 when none was chosen.
    int IntervalMs() const;

    int m_atIntervals = 0; // radio 1204/1205
    int m_fromStart = 0;   // radio 1202/1203: 0 = from the beginning
    int m_interval = 0;    // combo 1206
    int m_stillKind = 0;   // radio 1200/1201
    int m_mode = 1;        // 1 tape, 2 camera, 4 card
    bool m_deck = false;

  protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOnce();
    void OnAtIntervals();

    int m_keptInterval = 0;

    DECLARE_MESSAGE_MAP()
};

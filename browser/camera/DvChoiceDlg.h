// CDvChoiceDlg: the link speed (template 227): reconnect, or one of five rates.
#pragma once

#include "platform/ui/classlib/Dialog.h"

class CDvChoiceDlg : public CDialog {
  public:
    static constexpr UINT kTemplate = 227;
    static constexpr int kCombo = 1042;
    // The rates of entries 1-5.
    static constexpr unsigned kRates[] = {9600, 19200, 38400, 57600, 115200};

    explicit CDvChoiceDlg(CWnd* parent = nullptr) : CDialog(kTemplate, parent) {}

    // The entry of a line running at `baud`; 0 (reconnect) when not connected or unknown.
    // 56,000 and 57,600 both stand for entry 4.
    static int PresetFor(bool connected, unsigned baud);
    // The rate of an entry; 0 for reconnect or an index out of range.
    static unsigned RateOf(int index);

    int m_index = 0;

  protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
};

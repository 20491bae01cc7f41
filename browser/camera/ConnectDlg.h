// CConnectDlg: the modeless connection status (template 104) that follows a port search:
// what is being done (1040), the port (1042) and the card search (1041).
#pragma once

#include "browser/camera/DvLinkHooks.h"
#include "platform/ui/classlib/Dialog.h"

class CConnectDlg : public CDialog, public IDvConnectDialog {
  public:
    static constexpr UINT kTemplate = 104;
    static constexpr int kDoing = 1040, kCard = 1041, kPort = 1042;

    // The port's shown name for index 0-21: "USB1", "USB2", "COM1"-"COM20"; "" otherwise.
    static std::string PortName(int index);
    void ShowCardSearch();

    // IDvConnectDialog.
    void Open() override;
    void ShowPortName(int index) override;
    void Close() override;

  protected:
    BOOL OnInitDialog() override;
};

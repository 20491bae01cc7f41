// The print-order dialog (template 105 of the browser's bundle): a print quantity for each
// selected JPEG picture of the thumbnail view, with the picture's thumbnail beside it, and
// on OK the card's order written back (with a backup and a progress window) and brought in
// step with the card.
#pragma once

#include "browser/shell/DpofMessageReporter.h"
#include "browser/shell/DpofProgress.h"
#include "browser/shell/DpofSelection.h"
#include "browser/shell/PrintOrder.h"
#include "platform/ui/classlib/Dialog.h"

#include <memory>
#include <optional>
#include <string>

class CItemStore;

class CDpofDlg : public CDialog {
  public:
    static constexpr UINT kTemplateId = 105;
    // Controls of the template.
    static constexpr int kPreviewId = 1009;  // frame the thumbnail is drawn in
    static constexpr int kApplyAllId = 1014; // the quantity shown, for every picture
    static constexpr int kPictureId = 1070;  // combo box of the pictures' names
    static constexpr int kPictureSpinId = 1071;
    static constexpr int kPrintId = 1072;
    static constexpr int kNoPrintId = 1073;
    static constexpr int kQuantityId = 1074;
    static constexpr int kQuantitySpinId = 1075;
    static constexpr int kTotalId = 1076;
    static constexpr int kQuantityChars = 3;

    // The pictures are the selected records of `store`, whose files are in `viewFolder`.
    CDpofDlg(CItemStore& store, std::string viewFolder, CWnd* parent = nullptr);

    // What the thumbnail view's print-order command runs: the dialog over `owner` for the
    // view's selection. IDOK when the order was written.
    static INT_PTR ShowForView(CItemStore& store, const std::string& viewFolder, CWnd* owner);

    const CDpofSelection& GetSelection() const { return m_selection; }
    const CPrintOrder& GetOrder() const { return m_order; }
    // How the last OK's write ended (none when OK was not pressed or the write not begun).
    std::optional<DpofWriteResult> GetWriteResult() const { return m_writeResult; }
    // For tests: the picture format probe of the order written.
    void SetFormatProbe(CPrintOrder::FormatProbe probe) { m_order.SetFormatProbe(std::move(probe)); }

  protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    // The window that follows the write, shown for this dialog over its parent frame.
    virtual std::unique_ptr<IDpofProgress> CreateWriteProgress();

    void OnPaint();
    void OnPictureChange();
    void OnPictureSpin(NMHDR* header, LRESULT* result);
    void OnPrint();
    void OnNoPrint();
    void OnQuantityChange();
    void OnQuantitySpin(NMHDR* header, LRESULT* result);
    void OnApplyToAll();
    LRESULT OnCtlColorStatic(WPARAM dc, LPARAM control);
    DECLARE_MESSAGE_MAP()

  private:
    // Shows the current picture: the name chosen, its quantity, the radio and the edit,
    // the total, and a new preview.
    void ShowCurrent();
    void ShowTotal();
    RECT PreviewFrame() const;
    HWND MessageOwner() const;
    HWND ParentFrame() const;

    CItemStore& m_store;
    std::string m_folder;
    HINSTANCE m_texts = nullptr;
    CDpofMessageReporter m_reporter;
    CPrintOrder m_order;
    CDpofSelection m_selection;
    std::optional<DpofWriteResult> m_writeResult;
    bool m_filling = false;  // the controls are being set from the selection
    bool m_progress = false; // OK is writing the order
};

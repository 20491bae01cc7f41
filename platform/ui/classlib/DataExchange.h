// Dialog data exchange: DoDataExchange moves values between a dialog's members and its
// controls in both directions; on the way back each value is checked, and the first one
// that fails tells the user with a message box, takes the focus and stops the exchange
// (UpdateData then returns FALSE; members exchanged before it keep their new values, those
// after it are untouched).
#pragma once

#include "platform/ui/classlib/Wnd.h"

#include <string>

// Thrown by Fail and caught by UpdateData; it never leaves the exchange.
struct DataExchangeFailure {};

class CDataExchange {
  public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate)
        : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

    BOOL m_bSaveAndValidate = FALSE;
    CWnd* m_pDlgWnd = nullptr;
    int m_idLastControl = 0;
    BOOL m_bEditLastControl = FALSE;

    HWND PrepareCtrl(int id);
    HWND PrepareEditCtrl(int id);
    // Gives the focus back to the last control and stops the exchange.
    [[noreturn]] void Fail();
};

void DDX_Text(CDataExchange* dx, int id, std::string& value);
void DDX_Text(CDataExchange* dx, int id, int& value);
void DDX_Text(CDataExchange* dx, int id, UINT& value);
void DDX_Text(CDataExchange* dx, int id, long& value);
void DDX_Check(CDataExchange* dx, int id, int& value);
// `id` is the first radio button of its group; the value is the index of the checked one
// (-1 for none).
void DDX_Radio(CDataExchange* dx, int id, int& value);
void DDX_CBIndex(CDataExchange* dx, int id, int& value);
void DDX_LBIndex(CDataExchange* dx, int id, int& value);
// Binds a control to a wrapper object.
void DDX_Control(CDataExchange* dx, int id, CWnd& control);

// Limits the edit on the way in, refuses longer text on the way back (in characters).
void DDV_MaxChars(CDataExchange* dx, const std::string& value, int maxChars);
void DDV_MinMaxInt(CDataExchange* dx, int value, int minValue, int maxValue);
void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT minValue, UINT maxValue);
void DDV_MinMaxLong(CDataExchange* dx, long value, long minValue, long maxValue);

// The texts a failed check shows.
namespace ddx_text {
inline const char* const kEnterInteger = "整数を入力してください。";
inline const char* const kEnterIntegerBetween = "%d から %d までの整数を入力してください。";
inline const char* const kEnterUnsignedBetween = "%u から %u までの整数を入力してください。";
inline const char* const kMaxChars = "%d 文字以内で入力してください。";
} // namespace ddx_text

#include "browser/camera/DvErrorMessages.h"

#include "platform/resources/Resources.h"
#include "platform/ui/classlib/AppMessageBox.h"
#include "platform/ui/system/MessageBox.h"

#include <string>

DvMessageIds DvMessageFor(int code) {
    struct Entry {
        int code;
        UINT ok;
        UINT question;
        UINT boxType;
        bool returnsNo;
    };
    static const Entry kTable[] = {
        {0, 20090, 0, MB_OK, false},
        {1, 20011, 0, MB_YESNOCANCEL, false},
        {2, 20013, 0, MB_YESNO, false},
        {42, 20251, 0, MB_YESNO, false},
        {61, 20270, 0, MB_OK, false},
        {62, 20271, 0, MB_OK, false},
        {-5, 20050, 0, MB_OK, false},
        {-10, 20254, 0, MB_OK, false},
        {-11, 20257, 0, MB_OK, true},
        {-203, 20257, 0, MB_OK, true},
        {-20, 20101, 0, MB_OK, false},
        {-28, 20101, 0, MB_OK, false},
        {-21, 20101, 0, MB_OK, false},
        {-29, 20103, 0, MB_OK, false},
        {-30, 20252, 20253, MB_OK, false},
        {-40, 20272, 20273, MB_OK, false},
        {-101, 20205, 0, MB_OK, false},
        {-102, 20201, 0, MB_OK, false},
        {-103, 20200, 0, MB_OK, false},
        {-106, 20255, 20256, MB_OK, false},
        {-107, 20206, 20209, MB_OK, false},
        {-108, 20250, 0, MB_OK, false},
        {-110, 20260, 20261, MB_OK, false},
        {-111, 20262, 20263, MB_OK, false},
        {-112, 20264, 20265, MB_OK, false},
        {-113, 20266, 20267, MB_OK, false},
        {-114, 20268, 0, MB_OK, false},
        {-120, 20280, 0, MB_OK, false},
        {-121, 20281, 0, MB_OK, false},
        {-122, 20282, 0, MB_OK, false},
        {-123, 20283, 0, MB_OK, false},
        {-130, 20202, 0, MB_OK, false},
        {-140, 20207, 20210, MB_OK, false},
        {-141, 20208, 20211, MB_OK, false},
        {-142, 20212, 20213, MB_OK, false},
        {-143, 20290, 20291, MB_OK, false},
        {-144, 20292, 20293, MB_OK, false},
        {-145, 20258, 0, MB_OK, true},
        {-200, 20015, 0, MB_YESNOCANCEL, false},
        {-201, 20014, 0, MB_OK, false},
        {-202, 20012, 0, MB_YESNO, false},
    };
    for (const Entry& e : kTable)
        if (e.code == code)
            return DvMessageIds{e.ok, e.question, e.boxType, e.returnsNo ? DV_ANSWER_NO : code};
    return {};
}

int ShowDvErrorMessage(int code, BOOL ask) {
    const DvMessageIds ids = DvMessageFor(code);
    if (ids.ok == 0)
        return code;
    const bool question = ask && ids.question != 0;
    std::string text;
    LoadString(question ? ids.question : ids.ok, text);
    if (text.empty())
        text = "DV error " + std::to_string(code);
    const UINT type = question ? MB_YESNO | MB_ICONQUESTION
                               : ids.boxType | (ids.boxType == MB_OK ? MB_ICONEXCLAMATION : MB_ICONQUESTION);
    const int answer = AfxMessageBox(text.c_str(), type);
    if (question || ids.boxType != MB_OK)
        return answer;
    return ids.okResult;
}

#include "platform/ui/classlib/CmdTarget.h"

#include "platform/ui/classlib/CmdUI.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {nullptr, entries};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const {
    return GetThisMessageMap();
}

const AFX_MSGMAP_ENTRY* CCmdTarget::FindEntry(const AFX_MSGMAP* map, UINT message, UINT code, UINT id) {
    for (; map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfn; ++e) {
            if (e->nMessage != message)
                continue;
            if (message == WM_NOTIFY || message == WM_REFLECT_BASE + WM_NOTIFY) {
                if (WORD(e->nCode) != WORD(code))
                    continue;
            } else if (e->nCode != code) {
                continue;
            }
            if ((message == WM_COMMAND || message == WM_NOTIFY) && (id < e->nID || id > e->nLastID))
                continue;
            return e;
        }
        if (!map->pfnGetBaseMap)
            break;
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    const AFX_MSGMAP* map = GetMessageMap();
    bool notify = HIWORD(UINT(nCode)) == WM_NOTIFY;
    UINT message = notify ? WM_NOTIFY : WM_COMMAND;
    UINT code = notify ? UINT(LOWORD(UINT(nCode))) : UINT(nCode);
    // Walk every matching entry: an _EX handler may decline and let a base class entry run.
    for (const AFX_MSGMAP* m = map; m;) {
        const AFX_MSGMAP_ENTRY* e = FindEntry(m, message, code, nID);
        if (!e)
            return FALSE;
        if (pHandlerInfo) {
            pHandlerInfo->pTarget = this;
            return TRUE;
        }
        AfxMessageCall call;
        call.message = message;
        call.id = nID;
        if (notify) {
            auto* n = static_cast<AFX_NOTIFY*>(pExtra);
            call.extra = n ? n->pNMHDR : nullptr;
            call.result = n ? n->pResult : nullptr;
        } else {
            call.extra = pExtra;
        }
        e->pfn(this, call);
        if (code == UINT(CN_UPDATE_COMMAND_UI) && !notify) {
            // The handler may have declined with ContinueRouting.
            auto* ui = static_cast<CCmdUI*>(pExtra);
            if (ui && ui->m_bContinueRouting) {
                ui->m_bContinueRouting = FALSE;
                return FALSE;
            }
        }
        if (call.handled)
            return TRUE;
        // Continue in the maps after the one that held this entry.
        const AFX_MSGMAP* holder = m;
        for (; holder; holder = holder->pfnGetBaseMap ? holder->pfnGetBaseMap() : nullptr) {
            bool here = false;
            for (const AFX_MSGMAP_ENTRY* x = holder->lpEntries; x->pfn; ++x)
                if (x == e)
                    here = true;
            if (here || !holder->pfnGetBaseMap)
                break;
        }
        m = holder && holder->pfnGetBaseMap ? holder->pfnGetBaseMap() : nullptr;
    }
    return FALSE;
}

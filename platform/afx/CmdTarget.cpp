// Message maps: the search through a class's map and its bases' maps.
#include <afxwin.h>

// The root map holds only the terminator, an entry with a null pfn, and has no base getter, so
// both searches below stop here when nothing matched.
const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

// Searches from the most derived map towards the root, so a derived class's entry hides its base's
// entry for the same message. WM_COMMAND entries never match here, because OnCmdMsg picks those by
// ID.
const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT message) const {
    for (const AFX_MSGMAP* map = GetMessageMap(); map;
         map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr)
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfn; ++e)
            if (e->nMessage == message && message != WM_COMMAND) return e;
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void*, void*) {
    // Menus (0), accelerators (1) and button clicks (BN_CLICKED, 0) are commands.
    if (nCode != 0 && nCode != 1) return FALSE;
    for (const AFX_MSGMAP* map = GetMessageMap(); map;
         map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr)
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfn; ++e)
            if (e->nMessage == WM_COMMAND && nID >= e->nID && nID <= e->nLastID) {
                // The handler's result is dropped: finding an entry is what counts as handled.
                e->pfn(this, MAKEWPARAM(nID, nCode), 0);
                return TRUE;
            }
    return FALSE;
}

// The program's resource table and the lookups by id or name.
#include <cstdlib>
#include <string>
#include <strings.h>

#include <quibres.h>

namespace {

// Borrowed, not copied: the registered table must stay alive as long as lookups run or their
// results are in use. While it is null, every lookup finds nothing.
const QuibResourceTable* g_table = nullptr;

// MAKEINTRESOURCE(id), "#id" and "id" all give the id; other strings give nothing.
bool ResourceId(LPCSTR name, unsigned& id) {
    if (!name) return false;
    if (IS_INTRESOURCE(name)) {
        id = static_cast<unsigned>(reinterpret_cast<ULONG_PTR>(name));
        return true;
    }
    const char* digits = name[0] == '#' ? name + 1 : name;
    // strtoul reads no digits from "" or "#" and stops at the terminator, so without this test
    // both would pass as id 0.
    if (!*digits) return false;
    char* end = nullptr;
    unsigned long value = std::strtoul(digits, &end, 10);
    // The whole string must be a number of at most 16 bits: "#102" gives 102, while "12a" and
    // "70000" are refused.
    if (*end != '\0' || value > 0xFFFF) return false;
    id = static_cast<unsigned>(value);
    return true;
}

}  // namespace

extern "C" void QuibRegisterResources(const QuibResourceTable* table) { g_table = table; }
extern "C" const QuibResourceTable* QuibGetResources() { return g_table; }

extern "C" const QuibDialogTemplate* QuibFindDialog(LPCSTR name) {
    unsigned id = 0;
    if (!g_table || !ResourceId(name, id)) return nullptr;
    for (int i = 0; i < g_table->dialogCount; ++i)
        if (g_table->dialogs[i].id == id) return &g_table->dialogs[i];
    return nullptr;
}

extern "C" const QuibIconResource* QuibFindIcon(LPCSTR name) {
    unsigned id = 0;
    if (!g_table || !ResourceId(name, id)) return nullptr;
    for (int i = 0; i < g_table->iconCount; ++i)
        if (g_table->icons[i].id == id) return &g_table->icons[i];
    return nullptr;
}

// Bitmaps are matched by name, ignoring case, so an integer id is turned into text first: 130 is
// searched as "#130". A string "130" is searched as it stands and does not match "#130".
extern "C" const QuibBitmapResource* QuibFindBitmap(LPCSTR name) {
    if (!g_table || !name) return nullptr;
    std::string wanted = IS_INTRESOURCE(name)
                             ? "#" + std::to_string(reinterpret_cast<ULONG_PTR>(name))
                             : std::string(name);
    for (int i = 0; i < g_table->bitmapCount; ++i)
        if (g_table->bitmaps[i].name && strcasecmp(g_table->bitmaps[i].name, wanted.c_str()) == 0)
            return &g_table->bitmaps[i];
    return nullptr;
}

// The text belongs to the table, so the caller must not free it.
extern "C" const char* QuibFindString(UINT id) {
    if (!g_table) return nullptr;
    for (int i = 0; i < g_table->stringCount; ++i)
        if (g_table->strings[i].id == id) return g_table->strings[i].text;
    return nullptr;
}

// Linked into test builds of the headless viewer with --wrap=QuibRegisterResources: the program
// registers its resource table as always, and this passes it on without some of its bitmaps
// (DROP_BITMAP names the one left out; without it, all are).
#include <cstring>
#include <vector>

#include <quibres.h>

extern "C" void __real_QuibRegisterResources(const QuibResourceTable* table);

extern "C" void __wrap_QuibRegisterResources(const QuibResourceTable* table) {
    static QuibResourceTable filtered;
    static std::vector<QuibBitmapResource> kept;
    if (table == nullptr) {
        __real_QuibRegisterResources(table);
        return;
    }
    filtered = *table;
    kept.clear();
#ifdef DROP_BITMAP
    for (int i = 0; i < table->bitmapCount; i++) {
        if (std::strcmp(table->bitmaps[i].name, DROP_BITMAP) != 0)
            kept.push_back(table->bitmaps[i]);
    }
#endif
    filtered.bitmaps = kept.empty() ? nullptr : kept.data();
    filtered.bitmapCount = static_cast<int>(kept.size());
    __real_QuibRegisterResources(&filtered);
}

/*
 * Holds the process-wide texture and material handle tables, each built on first use.
 */
#include "ddraw/Handles.h"

namespace runtime::ddraw {

HandleTable<Surface>& TextureHandles() {
    static HandleTable<Surface> table;
    return table;
}

HandleTable<Material>& MaterialHandles() {
    static HandleTable<Material> table;
    return table;
}

}  // namespace runtime::ddraw

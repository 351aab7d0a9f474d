// Where the rows of a popup menu go: a raised frame, one row per item, the labels in one column
// after the check-mark space and the accelerators right-aligned in another.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "user/draw/MenuModel.h"

namespace platform::user::draw {

struct MenuGeometry {
    SIZE size{};               // the popup's client size
    std::vector<RECT> rows;    // one per entry, in client coordinates
    int labelLeft = 0;         // where labels start
    int acceleratorRight = 0;  // where accelerators end
};

// Classic sizes in pixels.
constexpr int kMenuFrame = 3;            // two bevel lines and a line of face
constexpr int kMenuCheckColumn = 17;     // before the labels
constexpr int kMenuArrowColumn = 17;     // after the labels and accelerators
constexpr int kMenuAcceleratorGap = 18;  // at least this between a label and its accelerator
constexpr int kMenuSeparatorHeight = 9;
constexpr int kMenuMinimumItemHeight = 17;

// width(text) is the pixel width of a text as drawn (prefixes already removed); lineHeight is the
// menu font's.
using TextWidth = std::function<int(const std::string& text)>;
MenuGeometry LayOutMenu(const std::vector<MenuEntry>& entries, const TextWidth& width,
                        int lineHeight);

// The row under point (client coordinates), or -1.
int RowAt(const MenuGeometry& geometry, POINT point);

}  // namespace platform::user::draw

/*
 * Builds the shared brushes, pens, font and 1 x 1 monochrome bitmap together, on the first
 * request, and returns the same handles from then on. StockObject looks them up by index, while
 * DefaultBitmap returns the bitmap, which is kept outside the table. Both go through TheStock, so
 * either may be called first.
 */
#include <array>

#include "gdi/DibSection.h"
#include "gdi/GdiObjects.h"

namespace platform::gdi {
namespace {

constexpr int kStockCount = DEFAULT_GUI_FONT + 1;

template <class T, class... Args>
HGDIOBJ AddStock(Args&&... args) {
    auto object = std::make_unique<T>(std::forward<Args>(args)...);
    // Must come before the move, which gives up ownership of the object.
    object->MarkStock();
    return AddObject(std::move(object));
}

struct Stock {
    // Indices that the constructor does not fill stay null, so StockObject returns null for them
    // as it does for those out of range.
    std::array<HGDIOBJ, kStockCount> objects{};
    HBITMAP bitmap = nullptr;

    Stock() {
        objects[WHITE_BRUSH] = AddStock<Brush>(RGB(255, 255, 255));
        objects[LTGRAY_BRUSH] = AddStock<Brush>(RGB(192, 192, 192));
        objects[GRAY_BRUSH] = AddStock<Brush>(RGB(128, 128, 128));
        objects[DKGRAY_BRUSH] = AddStock<Brush>(RGB(64, 64, 64));
        objects[BLACK_BRUSH] = AddStock<Brush>(RGB(0, 0, 0));
        objects[NULL_BRUSH] = AddStock<Brush>(RGB(0, 0, 0), true);
        objects[WHITE_PEN] = AddStock<Pen>(RGB(255, 255, 255));
        objects[BLACK_PEN] = AddStock<Pen>(RGB(0, 0, 0));
        objects[NULL_PEN] = AddStock<Pen>(RGB(0, 0, 0), true);
        objects[DEFAULT_GUI_FONT] = AddStock<Font>();

        DibShape mono;
        mono.width = mono.height = 1;
        mono.bitsPerPixel = 1;
        mono.colorTable = {{0, 0, 0, 0}, {255, 255, 255, 0}};
        auto dib = DibSection::Create(std::move(mono));
        dib->MarkStock();
        bitmap = ToHandle<HBITMAP>(AddObject(std::move(dib)));
    }
};

Stock& TheStock() {
    static Stock stock;
    return stock;
}

}  // namespace

HGDIOBJ StockObject(int index) {
    if (index < 0 || index >= kStockCount) return nullptr;
    return TheStock().objects[index];
}

HBITMAP DefaultBitmap() { return TheStock().bitmap; }

}  // namespace platform::gdi

// Icons: shared handles on the program's icon resources and on the stock icons drawn here.
#include <cmath>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include <windows.h>

#include "gdi/WindowLayer.h"

namespace platform::gdi {

namespace {

// A stock icon, computed once: its images and the resource record that lists them.
struct StockIcon {
    // The resource points into images, and those point into indices and masks. Moving a StockIcon
    // keeps these buffers, but a copy would still point into the original's.
    std::vector<std::vector<BYTE>> indices, masks;
    std::vector<QuibIconImage> images;
    QuibIconResource resource{};
};

using Shape = int (*)(double u, double v);  // palette index at (u, v) in [0, 1]², -1 outside

// RGBQUAD lists blue, green, red, so {0, 255, 255, 0} is yellow and {128, 0, 0, 0} is navy.
const RGBQUAD kStockColors[16] = {
    {0, 0, 0, 0},       {0, 255, 255, 0},   {255, 255, 255, 0}, {128, 0, 0, 0},
    {192, 192, 192, 0}, {128, 128, 128, 0}, {0, 0, 0, 0},       {0, 0, 0, 0},
    {0, 0, 0, 0},       {0, 0, 0, 0},       {0, 0, 0, 0},       {0, 0, 0, 0},
    {0, 0, 0, 0},       {0, 0, 0, 0},       {0, 0, 0, 0},       {0, 0, 0, 0}};
constexpr int kBlack = 0, kYellow = 1, kWhite = 2, kNavy = 3, kGrey = 5;

// The half width grows linearly from 0 at the tip to its full value at the base. With inset 0 the
// triangle spans v 0.04 to 0.94, and at v = 0.49 the half width is 0.23, so u from 0.27 to 0.73 is
// inside.
bool InTriangle(double u, double v, double inset) {
    const double top = 0.04 + inset * 2.2, bottom = 0.94 - inset;
    if (v < top || v > bottom) return false;
    double halfWidth = (0.46 - inset * 2.2) * (v - top) / (bottom - top);
    return std::abs(u - 0.5) <= halfWidth;
}

// A yellow warning triangle with a black outline and exclamation mark.
int Exclamation(double u, double v) {
    if (!InTriangle(u, v, 0.0)) return -1;
    // Inside the full triangle but outside the one inset by 0.05 is the outline.
    if (!InTriangle(u, v, 0.05)) return kBlack;
    // The width of 0.12 covers the two middle columns at 16 pixels and the four middle ones at 32.
    bool stem = std::abs(u - 0.5) <= 0.06 && v >= 0.32 && v <= 0.68;
    bool dot = std::abs(u - 0.5) <= 0.06 && v >= 0.75 && v <= 0.86;
    return stem || dot ? kBlack : kYellow;
}

// A small window: frame, title bar, white client area.
int Application(double u, double v) {
    if (u < 0.06 || u > 0.94 || v < 0.12 || v > 0.88) return -1;
    // The frame is 0.04 thick, which at 16 pixels still catches one column: column 1 is sampled at
    // 0.094, between 0.06 and 0.1.
    if (u < 0.1 || u > 0.9 || v < 0.16 || v > 0.84) return kBlack;
    if (v < 0.32) return kNavy;
    return v > 0.78 ? kGrey : kWhite;
}

StockIcon MakeStock(WORD id, Shape shape) {
    StockIcon icon;
    for (int size : {32, 16}) {
        std::vector<BYTE> idx(static_cast<std::size_t>(size) * size), mask(idx.size());
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // Samples at pixel centres, so the same shape serves both sizes; the first of 32
                // columns is at 0.5 / 32, about 0.016.
                int c = shape((x + 0.5) / size, (y + 0.5) / size);
                // A pixel outside the shape gets index 0, the same as black, so only the mask
                // tells the two apart.
                idx[static_cast<std::size_t>(y) * size + x] = static_cast<BYTE>(c < 0 ? 0 : c);
                mask[static_cast<std::size_t>(y) * size + x] = c < 0 ? 1 : 0;
            }
        icon.indices.push_back(std::move(idx));
        icon.masks.push_back(std::move(mask));
    }
    for (std::size_t i = 0; i < icon.indices.size(); ++i) {
        QuibIconImage image{};
        image.width = image.height = i == 0 ? 32 : 16;
        std::copy(std::begin(kStockColors), std::end(kStockColors), image.colors);
        image.indices = icon.indices[i].data();
        image.mask = icon.masks[i].data();
        icon.images.push_back(image);
    }
    // Taken once images is complete, since a later push_back could move its storage and leave
    // resource.images dangling.
    icon.resource.id = id;
    icon.resource.images = icon.images.data();
    icon.resource.imageCount = static_cast<int>(icon.images.size());
    return icon;
}

// Both icons are built on the first call and never freed, so their resource addresses stay valid
// as keys for the handle maps.
const QuibIconResource* StockResource(ULONG_PTR id) {
    static auto* exclamation = new StockIcon(MakeStock(32515, Exclamation));
    static auto* application = new StockIcon(MakeStock(32512, Application));
    if (id == 32515) return &exclamation->resource;
    if (id == 32512) return &application->resource;
    return nullptr;
}

// One handle per icon resource, shared by every load.
std::unordered_map<const QuibIconResource*, HICON>& HandlesByResource() {
    static auto* map = new std::unordered_map<const QuibIconResource*, HICON>;
    return *map;
}

// The inverse of HandlesByResource. HandleFor adds to both together, so every handle it has given
// out can be found here.
std::unordered_map<HICON, const QuibIconResource*>& ResourcesByHandle() {
    static auto* map = new std::unordered_map<HICON, const QuibIconResource*>;
    return *map;
}

HICON HandleFor(const QuibIconResource* resource) {
    // An empty resource gets no handle, so IconImageForSize finds at least one image for any
    // handle it knows.
    if (!resource || resource->imageCount <= 0) return nullptr;
    auto& handles = HandlesByResource();
    auto it = handles.find(resource);
    if (it != handles.end()) return it->second;
    static std::uintptr_t next = 1;
    // Handles are made-up numbers, not addresses: the first is 0x30010, the next 0x30020. They are
    // to be looked up, never dereferenced.
    HICON icon = reinterpret_cast<HICON>(static_cast<std::uintptr_t>(0x30000) + (next++ << 4));
    handles[resource] = icon;
    ResourcesByHandle()[icon] = resource;
    return icon;
}

}  // namespace

const QuibIconImage* IconImageForSize(HICON icon, int size) {
    auto it = ResourcesByHandle().find(icon);
    if (it == ResourcesByHandle().end()) return nullptr;
    const QuibIconResource* res = it->second;
    const QuibIconImage* best = nullptr;
    for (int i = 0; i < res->imageCount; ++i) {
        const QuibIconImage& image = res->images[i];
        // The strict comparison keeps the earlier image on a tie: for size 24, a 32 listed before
        // a 16 wins, both being 8 away.
        if (!best || std::abs(image.width - size) < std::abs(best->width - size)) best = &image;
    }
    return best;
}

// The wanted size is not used, because a handle stands for all the images of an icon and DrawIcon
// picks one when drawing.
HANDLE LoadIconImage(HINSTANCE hInst, LPCSTR name, int cx, int cy, UINT flags) {
    (void)cx;
    (void)cy;
    if (flags & LR_LOADFROMFILE) return nullptr;  // icons come from resources only
    return LoadIconA(hInst, name);
}

}  // namespace platform::gdi

extern "C" HICON LoadIconA(HINSTANCE hInstance, LPCSTR name) {
    if (!name) return nullptr;
    // Without an instance only stock icons are searched, by integer id or by text such as
    // "#32515". Any other name leaves id at 0, which matches none and gives null without setting
    // the last error.
    if (!hInstance) {
        ULONG_PTR id = 0;
        if (IS_INTRESOURCE(name))
            id = reinterpret_cast<ULONG_PTR>(name);
        else if (name[0] == '#')
            id = std::strtoul(name + 1, nullptr, 10);
        return platform::gdi::HandleFor(platform::gdi::StockResource(id));
    }
    HICON icon = platform::gdi::HandleFor(QuibFindIcon(name));
    if (!icon) SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return icon;
}

extern "C" BOOL DrawIcon(HDC hdc, int x, int y, HICON hIcon) {
    const QuibIconImage* image = platform::gdi::IconImageForSize(hIcon,
                                                                 GetSystemMetrics(SM_CXICON));
    if (!image || !hdc) return FALSE;
    for (int row = 0; row < image->height; ++row)
        for (int col = 0; col < image->width; ++col) {
            std::size_t i = static_cast<std::size_t>(row) * image->width + col;
            // A nonzero mask entry is transparent, so the destination pixel stays as it was.
            if (image->mask[i]) continue;
            // The & 15 keeps the index within the 16 colours.
            const RGBQUAD& c = image->colors[image->indices[i] & 15];
            SetPixel(hdc, x + col, y + row, RGB(c.rgbRed, c.rgbGreen, c.rgbBlue));
        }
    return TRUE;
}

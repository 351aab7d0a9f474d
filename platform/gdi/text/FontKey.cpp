#include "gdi/text/FontKey.h"

#include <functional>

namespace platform::gdi::text {

namespace {

constexpr int kDefaultPointSize = 9;

// Points to pixels at 96 dpi, rounded half away from zero as MulDiv does.
int PointsToPixels(int points) { return (points * 96 + 36) / 72; }

}  // namespace

std::size_t FontKeyHash::operator()(const FontKey& key) const {
    std::size_t h = std::hash<std::string>{}(key.face);
    for (int part : {key.pointSize, key.weight, key.italic ? 1 : 0, key.logicalHeight})
        h = h * 1000003u ^ std::hash<int>{}(part);
    return h;
}

int LogicalHeightOf(const FontKey& key) {
    if (key.pointSize > 0) return -PointsToPixels(key.pointSize);
    if (key.logicalHeight != 0) return key.logicalHeight;
    return -PointsToPixels(kDefaultPointSize);
}

}  // namespace platform::gdi::text

// number * numerator / denominator in 64 bits, rounded half away from zero; -1 on division by
// zero or overflow.
#include <cstdint>
#include <limits>

#include <winbase.h>

extern "C" int MulDiv(int number, int numerator, int denominator) {
    if (denominator == 0) return -1;
    std::int64_t product = static_cast<std::int64_t>(number) * numerator;
    bool negative = (product < 0) != (denominator < 0);
    std::int64_t p = product < 0 ? -product : product;
    std::int64_t d = denominator < 0 ? -static_cast<std::int64_t>(denominator) : denominator;
    std::int64_t q = (p + d / 2) / d;
    if (negative) q = -q;
    if (q > std::numeric_limits<int>::max() || q < std::numeric_limits<int>::min()) return -1;
    return static_cast<int>(q);
}

/*
 * Reads the whole file within the size limit and passes its bytes to DecodeBmp; out is reset
 * first, so a failed read leaves it empty.
 */
#include "gdi/bmp/BmpFile.h"

#include <vector>

#include "kernel/InputFile.h"

namespace platform::gdi::bmp {

bool LoadBmpFile(const std::string& path, DecodedBitmap& out, std::string* error) {
    out = DecodedBitmap{};
    std::vector<std::uint8_t> bytes;
    std::string why;
    if (!platform::kernel::ReadWholeFile(path, kMaxBmpFileBytes, bytes, why)) {
        if (error) *error = why;
        return false;
    }
    return DecodeBmp(bytes.data(), bytes.size(), out, error);
}

}  // namespace platform::gdi::bmp

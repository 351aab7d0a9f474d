// Reading a BMP file from disk for LoadImage's LR_LOADFROMFILE and for bmp2ppm, so both read the
// same bytes the same way: through the platform's InputFile, so a FIFO, a device or a folder is
// refused without blocking.
#pragma once

#include <cstdint>
#include <string>

#include "gdi/bmp/BmpReader.h"

namespace platform::gdi::bmp {

// Larger than any file the size limits let through (64 Mi pixels of 32 bits plus headers), so
// a bigger file is refused before a byte of it is read.
inline constexpr std::uint64_t kMaxBmpFileBytes = 300ULL * 1024 * 1024;

// Reads the file at path (refusing one that is not a regular file or is larger than
// kMaxBmpFileBytes) and decodes it.
bool LoadBmpFile(const std::string& path, DecodedBitmap& out, std::string* error);

}  // namespace platform::gdi::bmp

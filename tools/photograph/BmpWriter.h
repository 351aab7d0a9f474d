// Writes 24-bit uncompressed Windows bitmaps: file header, 40-byte info header, then the rows
// bottom to top in B G R order, each padded to a multiple of 4 bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "photograph/Image.h"

namespace photo {

std::vector<uint8_t> EncodeBmp24(const Image& image);

// Writes the file whole or not at all (kernel/OutputFile.h): false with the reason, and refused
// set when the name is one where no regular file can go.
bool WriteBmp24(const std::string& path, const Image& image, std::string& why,
                bool* refused = nullptr);

}  // namespace photo

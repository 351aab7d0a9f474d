#include "gdi/bmp/BmpFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace platform::gdi::bmp {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

bool Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

}  // namespace

bool LoadBmpFile(const std::string& path, DecodedBitmap& out, std::string* error) {
    out = DecodedBitmap{};
    FilePtr file(std::fopen(path.c_str(), "rb"));
    if (!file) return Fail(error, std::strerror(errno));
    struct stat info {};
    if (fstat(fileno(file.get()), &info) != 0) return Fail(error, std::strerror(errno));
    if (!S_ISREG(info.st_mode)) return Fail(error, "not a regular file");
    if (static_cast<std::uint64_t>(info.st_size) > kMaxBmpFileBytes)
        return Fail(error, "file too large (" + std::to_string(info.st_size) + " bytes)");

    // Read in chunks rather than trusting the size: the file may change while it is read.
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    std::uint8_t chunk[65536];
    for (;;) {
        const std::size_t got = std::fread(chunk, 1, sizeof chunk, file.get());
        if (bytes.size() + got > kMaxBmpFileBytes) return Fail(error, "file too large");
        bytes.insert(bytes.end(), chunk, chunk + got);
        if (got < sizeof chunk) break;
    }
    if (std::ferror(file.get())) return Fail(error, "read error");
    return DecodeBmp(bytes.data(), bytes.size(), out, error);
}

}  // namespace platform::gdi::bmp

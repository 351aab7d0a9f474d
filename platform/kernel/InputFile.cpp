/*
 * Opens a file for bounded reading and hands out its bytes, never past the size fstat gave at the
 * open. Open tests the descriptor rather than the path, so the file that was checked is the one
 * that gets read. The object owns that descriptor. Read advances the kernel's offset and read_
 * together, while ReadAt uses pread and moves neither; ReadWholeFile loops over Read until the
 * size is reached or the file ends.
 */
#include "kernel/InputFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "kernel/FileKind.h"

namespace platform::kernel {

std::optional<InputFile> InputFile::Open(const std::string& path, std::uint64_t maxBytes,
                                         std::string& why) {
    // O_NONBLOCK only for the open itself: a FIFO opens at once instead of waiting for a writer,
    // and is refused below like anything else that is not a regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return std::nullopt;
    }
    // The descriptor has an owner from here on, so the early returns below close it; the size
    // stays 0 until the checks have passed.
    InputFile file(fd, 0);
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        why = std::strerror(errno);
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        why = NotARegularFile(info.st_mode);
        return std::nullopt;
    }
    const auto size = static_cast<std::uint64_t>(info.st_size);
    if (size > maxBytes) {
        why = "too large (" + std::to_string(size) + " bytes, at most " + std::to_string(maxBytes) +
              ")";
        return std::nullopt;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    file.size_ = size;
    return file;
}

// The source keeps -1, which its destructor skips, so the descriptor is closed only once.
InputFile::InputFile(InputFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), size_(other.size_), read_(other.read_) {}

InputFile& InputFile::operator=(InputFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        size_ = other.size_;
        read_ = other.read_;
    }
    return *this;
}

InputFile::~InputFile() {
    if (fd_ >= 0) ::close(fd_);
}

// Each read is capped by what remains, so read_ cannot pass size_ and the subtraction cannot wrap:
// with size 10 and read_ 8, a count of 5 asks for 2. A short read is returned as it is, so a
// caller that needs more must loop.
std::optional<std::size_t> InputFile::Read(void* buffer, std::size_t count, std::string& why) {
    // A file that grew since it was opened gives no more than it held then.
    const std::size_t wanted = static_cast<std::size_t>(
        std::min<std::uint64_t>(count, size_ - read_));
    if (wanted == 0) return 0;
    for (;;) {
        const ssize_t got = ::read(fd_, buffer, wanted);
        if (got >= 0) {
            read_ += static_cast<std::uint64_t>(got);
            return static_cast<std::size_t>(got);
        }
        if (errno != EINTR) {
            why = std::strerror(errno);
            return std::nullopt;
        }
    }
}

std::optional<std::size_t> InputFile::ReadAt(std::uint64_t offset, void* buffer, std::size_t count,
                                             std::string& why) {
    // Keeps the subtraction below from wrapping when the offset lies past the size.
    if (offset >= size_) return 0;
    const std::size_t wanted = static_cast<std::size_t>(
        std::min<std::uint64_t>(count, size_ - offset));
    std::size_t filled = 0;
    // Short reads are continued here, so a result below wanted means the file ended early.
    while (filled < wanted) {
        const ssize_t got = ::pread(fd_, static_cast<char*>(buffer) + filled, wanted - filled,
                                    static_cast<off_t>(offset + filled));
        if (got > 0) {
            filled += static_cast<std::size_t>(got);
        } else if (got == 0) {
            break;  // the file shrank since it was opened
        } else if (errno != EINTR) {
            why = std::strerror(errno);
            return std::nullopt;
        }
    }
    return filled;
}

bool ReadWholeFile(const std::string& path, std::uint64_t maxBytes,
                   std::vector<std::uint8_t>& bytes, std::string& why) {
    bytes.clear();
    std::optional<InputFile> file = InputFile::Open(path, maxBytes, why);
    if (!file) return false;
    bytes.resize(static_cast<std::size_t>(file->Size()));
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        std::optional<std::size_t> got = file->Read(bytes.data() + filled, bytes.size() - filled,
                                                    why);
        if (!got) {
            bytes.clear();
            return false;
        }
        if (*got == 0) break;  // the file shrank since it was opened
        filled += *got;
    }
    // Drops the unfilled tail after an early end: 100 bytes expected and 60 read leaves 60, and
    // that still counts as success.
    bytes.resize(filled);
    return true;
}

}  // namespace platform::kernel

// Files the platform reads (bitmaps, the headless runner's script) are opened through here, so
// that no file can hold the program up or make it read without end: the file is opened so that
// open() cannot block (a FIFO without a writer would wait forever), it must be a regular file
// (not a FIFO, a device or a folder), and no more is read than its size said when it was opened,
// which must be within the caller's bound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::kernel {

class InputFile {
public:
    // The open file, or nothing with the reason in why ("not a regular file (a FIFO)",
    // "too large (N bytes, at most M)", or the system's text for a file that cannot be opened).
    static std::optional<InputFile> Open(const std::string& path, std::uint64_t maxBytes,
                                         std::string& why);

    InputFile(InputFile&& other) noexcept;
    InputFile& operator=(InputFile&& other) noexcept;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile();

    // The size the file had when it was opened: the most that Read gives in all.
    std::uint64_t Size() const { return size_; }

    // Reads up to count bytes into buffer. The number read, 0 at the end (the size is reached or
    // the file ends sooner), or nothing with the reason after a read error.
    std::optional<std::size_t> Read(void* buffer, std::size_t count, std::string& why);
    // Reads up to count bytes from offset, leaving Read's position as it is: the number read, 0
    // at or past the size the file had when it was opened, or nothing after a read error.
    std::optional<std::size_t> ReadAt(std::uint64_t offset, void* buffer, std::size_t count,
                                      std::string& why);

private:
    InputFile(int fd, std::uint64_t size) : fd_(fd), size_(size) {}

    int fd_ = -1;
    std::uint64_t size_ = 0;
    std::uint64_t read_ = 0;
};

// The whole file, read through InputFile: false with the reason when it cannot be read.
bool ReadWholeFile(const std::string& path, std::uint64_t maxBytes,
                   std::vector<std::uint8_t>& bytes, std::string& why);

}  // namespace platform::kernel

// Files the programs write (the headless runner's captures, bmp2ppm's pictures, the reference
// photographs, the desktop icons) are written through here, so that no output can hold a program
// up or be left half-written:
// - the name must be that of a regular file or of none yet (a FIFO, a device, a folder or a link
//   to nothing is refused at once, and the name itself is never opened, so nothing can block);
// - the bytes go to a new file beside it, which replaces the named one (by rename) only once it
//   is complete and on the disk; on any failure it is removed, and the named file is untouched.
// A file that is replaced keeps its permissions; a symbolic link to a regular file is followed.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace platform::kernel {

class OutputFile {
public:
    // The file being written, or nothing with the reason in why ("not a regular file (a FIFO)",
    // or the system's text when no file can be made beside it). refused, when given, tells
    // whether the name itself was refused (what it names, or a NUL byte in it) rather than the
    // file system failing.
    static std::optional<OutputFile> Create(const std::string& path, std::string& why,
                                            bool* refused = nullptr);

    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&& other) noexcept;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    // A file that was not committed is removed.
    ~OutputFile();

    // Appends the bytes; false with the reason (the file system full, ...).
    bool Write(const void* data, std::size_t count, std::string& why);
    // Puts the file in place of the named one. After false, nothing is left of it.
    bool Commit(std::string& why);

private:
    OutputFile(int fd, std::string temporary, std::string target)
        : fd_(fd), temporary_(std::move(temporary)), target_(std::move(target)) {}
    void Discard();

    int fd_ = -1;
    std::string temporary_;  // the new file, until it is committed
    std::string target_;     // the name it takes
};

// The whole of a file through OutputFile: false with the reason (and refused as above).
bool WriteWholeFile(const std::string& path, const void* data, std::size_t count, std::string& why,
                    bool* refused = nullptr);

}  // namespace platform::kernel

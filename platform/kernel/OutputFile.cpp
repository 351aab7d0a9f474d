#include "kernel/OutputFile.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "kernel/FileKind.h"

namespace platform::kernel {

namespace {

// The new file's name: hidden, beside the named one, and unlike any other run's.
std::string TemporaryName(const std::string& target, unsigned attempt) {
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    // Room for the dot and the suffix within the longest name a folder may hold.
    const std::string base = target.substr(slash == std::string::npos ? 0 : slash + 1,
                                           NAME_MAX - 16);
    static std::atomic<unsigned> counter{0};
    unsigned long long mix = static_cast<unsigned long long>(
        std::chrono::steady_clock::now().time_since_epoch().count());
    mix ^= static_cast<unsigned long long>(getpid()) << 32;
    mix += counter.fetch_add(1, std::memory_order_relaxed) * 0x9E3779B97F4A7C15ull + attempt;
    mix ^= mix >> 29;
    mix *= 0xBF58476D1CE4E5B9ull;
    mix ^= mix >> 32;
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string suffix;
    for (int i = 0; i < 8; ++i, mix /= 36) suffix += kDigits[mix % 36];
    return folder + "." + base + "." + suffix;
}

std::string SystemText(int error) { return std::strerror(error); }

}  // namespace

std::optional<OutputFile> OutputFile::Create(const std::string& path, std::string& why,
                                             bool* refused) {
    bool refusedName = false;
    auto fail = [&](std::string reason) -> std::optional<OutputFile> {
        why = std::move(reason);
        if (refused) *refused = refusedName;
        return std::nullopt;
    };
    if (refused) *refused = false;
    if (path.empty()) return fail(SystemText(ENOENT));
    if (path.find('\0') != std::string::npos) {
        refusedName = true;
        return fail("the name holds a NUL byte");
    }
    // What the name stands for now: a regular file (through a link, possibly), or nothing. Only
    // looked at, never opened: opening a FIFO to write waits for a reader.
    std::string target = path;
    struct stat existing {};
    bool exists = false;
    struct stat link {};
    if (::lstat(path.c_str(), &link) == 0) {
        if (S_ISLNK(link.st_mode)) {
            if (::stat(path.c_str(), &existing) != 0) {
                const int error = errno;
                refusedName = error == ENOENT;
                return fail(error == ENOENT ? "a symbolic link to nothing" : SystemText(error));
            }
        } else {
            existing = link;
        }
        if (!S_ISREG(existing.st_mode)) {
            refusedName = true;
            return fail(NotARegularFile(existing.st_mode));
        }
        exists = true;
        if (S_ISLNK(link.st_mode)) {
            // The file the link leads to is the one replaced; the link stays.
            char* real = ::realpath(path.c_str(), nullptr);
            if (!real) return fail(SystemText(errno));
            target = real;
            std::free(real);
        }
    } else if (errno != ENOENT) {
        return fail(SystemText(errno));
    }

    // Made new, so it is a regular file of ours whatever else appears under the names around it.
    // A file that replaces another starts private and then takes the other's permissions.
    for (unsigned attempt = 0;; ++attempt) {
        std::string temporary = TemporaryName(target, attempt);
        const int fd = ::open(temporary.c_str(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
                              exists ? 0600 : 0666);
        if (fd < 0) {
            if (errno == EEXIST && attempt < 100) continue;
            return fail(SystemText(errno));
        }
        OutputFile file(fd, std::move(temporary), std::move(target));
        if (exists) {
            struct stat made {};
            if (::fstat(fd, &made) == 0 &&
                (made.st_uid != existing.st_uid || made.st_gid != existing.st_gid))
                (void)!::fchown(fd, existing.st_uid, existing.st_gid);  // only where allowed
            if (::fchmod(fd, existing.st_mode & 07777) != 0) return fail(SystemText(errno));
        }
        return file;
    }
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), temporary_(std::move(other.temporary_)),
      target_(std::move(other.target_)) {
    other.temporary_.clear();
}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
    if (this != &other) {
        Discard();
        fd_ = std::exchange(other.fd_, -1);
        temporary_ = std::move(other.temporary_);
        other.temporary_.clear();
        target_ = std::move(other.target_);
    }
    return *this;
}

OutputFile::~OutputFile() { Discard(); }

void OutputFile::Discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

bool OutputFile::Write(const void* data, std::size_t count, std::string& why) {
    if (fd_ < 0) {
        why = "the file was given up after an earlier failure";
        return false;
    }
    const char* at = static_cast<const char*>(data);
    while (count > 0) {
        const ssize_t wrote = ::write(fd_, at, count);
        if (wrote < 0) {
            if (errno == EINTR) continue;
            why = SystemText(errno);
            Discard();
            return false;
        }
        at += wrote;
        count -= static_cast<std::size_t>(wrote);
    }
    return true;
}

bool OutputFile::Commit(std::string& why) {
    if (fd_ < 0) {
        why = "the file was given up after an earlier failure";
        return false;
    }
    // On the disk before it takes the name: a crash then leaves the old file or the new one,
    // never an empty one. Some file systems report a full disk only here or at the close.
    if (::fsync(fd_) != 0 && errno != EINVAL) {
        why = SystemText(errno);
        Discard();
        return false;
    }
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0) {
        why = SystemText(errno);
        Discard();
        return false;
    }
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        why = SystemText(errno);
        Discard();
        return false;
    }
    temporary_.clear();
    return true;
}

bool WriteWholeFile(const std::string& path, const void* data, std::size_t count, std::string& why,
                    bool* refused) {
    std::optional<OutputFile> file = OutputFile::Create(path, why, refused);
    return file && file->Write(data, count, why) && file->Commit(why);
}

}  // namespace platform::kernel

#include "kernel/ModuleFile.h"

#include <cstdint>
#include <cstring>
#include <elf.h>
#include <optional>
#include <vector>

#include "kernel/InputFile.h"

namespace platform::kernel {

namespace {

// Larger than any library of ours by far; the loader would map no more than the file holds.
constexpr std::uint64_t kMaxModuleBytes = std::uint64_t{1} << 32;
// Program headers a library may have (ours have about ten).
constexpr unsigned kMaxSegments = 256;

bool ReadExactly(InputFile& file, std::uint64_t offset, void* buffer, std::size_t count,
                 std::string& why) {
    std::optional<std::size_t> got = file.ReadAt(offset, buffer, count, why);
    if (!got) return false;
    if (*got != count) {
        why = "truncated: its headers end past the end of the file";
        return false;
    }
    return true;
}

}  // namespace

bool ModuleFileComplete(const std::string& path, std::string& why) {
    std::optional<InputFile> file = InputFile::Open(path, kMaxModuleBytes, why);
    if (!file) return false;
    const std::uint64_t size = file->Size();
    Elf64_Ehdr header{};
    if (size < sizeof header) {
        why = "not an ELF file (too short)";
        return false;
    }
    if (!ReadExactly(*file, 0, &header, sizeof header, why)) return false;
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ELFDATA2LSB) {
        why = "not a 64-bit little-endian ELF file";
        return false;
    }
    if (header.e_phentsize != sizeof(Elf64_Phdr) || header.e_phnum == 0 ||
        header.e_phnum > kMaxSegments) {
        why = "not a loadable ELF file (no usable program headers)";
        return false;
    }
    std::vector<Elf64_Phdr> segments(header.e_phnum);
    const std::uint64_t tableBytes = std::uint64_t{header.e_phnum} * sizeof(Elf64_Phdr);
    if (header.e_phoff > size || tableBytes > size - header.e_phoff) {
        why = "truncated: its program headers end past the end of the file";
        return false;
    }
    if (!ReadExactly(*file, header.e_phoff, segments.data(), tableBytes, why)) return false;
    for (const Elf64_Phdr& s : segments) {
        // Every segment's bytes in the file, not only those mapped: none may lie past the end.
        if (s.p_offset > size || s.p_filesz > size - s.p_offset) {
            why = "truncated: a segment ends at byte " + std::to_string(s.p_offset + s.p_filesz) +
                  " of a file of " + std::to_string(size);
            return false;
        }
    }
    return true;
}

}  // namespace platform::kernel

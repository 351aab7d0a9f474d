/*
 * Walks the program headers of a 64-bit ELF file and returns the highest file offset at which a
 * segment's bytes end; a file whose header cannot be read gives 0.
 */
#include "ElfFile.h"

#include <algorithm>
#include <elf.h>
#include <fstream>

namespace quibtest {

std::uint64_t LoadedEnd(const std::string& library) {
    std::ifstream in(library, std::ios::binary);
    Elf64_Ehdr header{};
    in.read(reinterpret_cast<char*>(&header), sizeof header);
    std::uint64_t end = 0;
    for (int i = 0; in && i < header.e_phnum; ++i) {
        Elf64_Phdr segment{};
        in.seekg(static_cast<std::streamoff>(header.e_phoff + i * sizeof segment));
        in.read(reinterpret_cast<char*>(&segment), sizeof segment);
        // Takes the size in the file, not in memory, as zero-filled data has no bytes there:
        // offset 0x1000 with 0x234 bytes ends at 0x1234.
        end = std::max<std::uint64_t>(end, segment.p_offset + segment.p_filesz);
    }
    return end;
}

}  // namespace quibtest

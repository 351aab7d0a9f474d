// Writes the valid fixtures into a folder, one file each: the fuzzer's seed corpus.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "BmpFixtures.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bmp_seed_corpus DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    // An existing folder is accepted, so a second run writes the files over in place.
    std::filesystem::create_directories(dir);
    for (const bmptest::Fixture& f : bmptest::ValidFixtures()) {
        std::ofstream out(dir / (f.name + ".bmp"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(f.file.data()),
                  static_cast<std::streamsize>(f.file.size()));
        // One test serves for the open and the write, because a stream that failed to open keeps
        // its fail state through write().
        if (!out) {
            std::fprintf(stderr, "bmp_seed_corpus: cannot write %s\n", f.name.c_str());
            return 1;
        }
    }
    return 0;
}

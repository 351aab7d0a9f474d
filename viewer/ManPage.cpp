// Writes a manual page from its template, with the key list of viewer/KeyBindings.cpp in place of
// the template's marker line. A build tool: quib-man-page TEMPLATE OUTPUT.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "viewer/KeyBindings.h"

namespace {

constexpr const char kMarker[] = ".\\\" The key list of viewer/KeyBindings.cpp goes here.\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: quib-man-page TEMPLATE OUTPUT\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string page = text.str();
    const std::size_t at = page.find(kMarker);
    if (!in || at == std::string::npos) {
        std::fprintf(stderr, "quib-man-page: no key list marker in %s\n", argv[1]);
        return 1;
    }
    page.replace(at, sizeof(kMarker) - 1, viewer::ManualKeyEntries());
    std::ofstream out(argv[2], std::ios::binary);
    out << page;
    out.close();
    if (!out) {
        std::fprintf(stderr, "quib-man-page: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}

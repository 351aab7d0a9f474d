// Run-time module loading: "x.dll" is "libx.so" beside the executable, and nowhere else; a file
// the loader cannot take whole is refused, not loaded.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include <quibtest.h>
#include <windows.h>

#include "ElfFile.h"
#include "InChild.h"
#include "kernel/ModuleFile.h"

namespace {

namespace fs = std::filesystem;

using ValueFn = int (*)();

// Follows the kernel's link to the running binary, so the answer does not change with the current
// directory, which one test below moves.
fs::path ExecutableDir() { return fs::read_symlink("/proc/self/exe").parent_path(); }

// A copy of the test module in a folder of its own, under another name.
class ModuleElsewhere : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the six X's, so the pattern has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/quib-modules-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        // The tests take a failed load of this name as proof that the folder was not searched, so
        // no module of that name may stand beside the executable.
        fs::copy_file(ExecutableDir() / "libquibtestmod.so", dir / "libquibelsewhere.so");
        original = fs::current_path();
    }
    void TearDown() override {
        // The current directory and the module folder belong to the whole process, so both are put
        // back for later tests, and the directory is left before it is deleted.
        fs::current_path(original);
        QuibSetModuleDirectory(nullptr);
        fs::remove_all(dir);
    }
    fs::path dir, original;
};

TEST(Modules, NameWithDllLoadsTheSharedObjectBesideTheExecutable) {
    HMODULE module = LoadLibraryA("quibtestmod.dll");
    ASSERT_NE(module, nullptr) << GetLastError();
    // The cast goes by way of void (*)() because compilers can warn about a direct cast between
    // unlike function types.
    auto fn = reinterpret_cast<ValueFn>(
        reinterpret_cast<void (*)()>(GetProcAddress(module, "QuibTestModuleValue")));
    ASSERT_NE(fn, nullptr);
    EXPECT_EQ(fn(), 42);
    // Asked while the library is still loaded: the lookup must give the handle that LoadLibraryA
    // gave.
    EXPECT_EQ(GetModuleHandleA("quibtestmod.dll"), module);
    EXPECT_TRUE(FreeLibrary(module));
}

TEST(Modules, NamesAreCaseInsensitiveAndTheExtensionIsOptional) {
    // All three come down to libquibtestmod.so: the letters are lowered, since Linux file names
    // are case-sensitive, and .dll is dropped where present.
    for (const char* name : {"QUIBTESTMOD.DLL", "QuibTestMod.Dll", "quibtestmod"}) {
        HMODULE module = LoadLibraryA(name);
        EXPECT_NE(module, nullptr) << name;
        if (module) FreeLibrary(module);
    }
}

TEST(Modules, MissingModuleAndEntryPointGiveTheLoadersCodes) {
    // Cleared first, so that the code read below can only come from the failed load.
    SetLastError(0);
    EXPECT_EQ(LoadLibraryA("nosuchmodule.dll"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    HMODULE module = LoadLibraryA("quibtestmod.dll");
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(GetProcAddress(module, "NoSuchEntry"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    // MAKEINTRESOURCE(1) is the number 1 in the form of a pointer; a lookup that read it as a
    // string would touch an invalid address.
    EXPECT_EQ(GetProcAddress(module, MAKEINTRESOURCE(1)), nullptr) << "no ordinals";
    FreeLibrary(module);
}

TEST(Modules, NamesThatCouldPointElsewhereAreRefused) {
    const std::string beside = (ExecutableDir() / "libquibtestmod.so").string();
    // The absolute path names a library that exists, so its refusal cannot come from a missing
    // file.
    for (const std::string& name :
         {std::string("./quibtestmod.dll"), beside, std::string("tests/quibtestmod.dll"),
          std::string("..\\quibtestmod.dll"), std::string("C:quibtestmod.dll"),
          std::string("libquibtestmod.so"), std::string(""), std::string("quib.test.dll")}) {
        SetLastError(0);
        HMODULE module = LoadLibraryA(name.c_str());
        EXPECT_EQ(module, nullptr) << name;
        if (module) FreeLibrary(module);
    }
    EXPECT_EQ(LoadLibraryA(nullptr), nullptr);
}

TEST_F(ModuleElsewhere, AModuleInTheCurrentDirectoryIsNotLoaded) {
    // The current directory now holds libquibelsewhere.so, so the load would succeed if that
    // directory were searched.
    fs::current_path(dir);
    SetLastError(0);
    EXPECT_EQ(LoadLibraryA("quibelsewhere.dll"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

// Each name is refused for what it is, not because nothing lies where it points: the file it would
// name if it were taken as it stands exists, and a plain name finds its module in the same folder.
TEST_F(ModuleElsewhere, NamesThatCouldPointElsewhereAreRefusedWhereTheirTargetsExist) {
    QuibSetModuleDirectory(dir.c_str());
    // Each target is "lib", the name in lower case without .dll, then ".so": C:quibelsewhere.dll
    // gives libc:quibelsewhere.so, and a name without .dll keeps its own ending, hence .so.so. A
    // backslash is an ordinary character in a Linux file name, so the second target lies directly
    // in the module folder.
    const struct {
        const char* name;
        const char* target;  // in the module folder
    } cases[] = {
        {"sub/quibelsewhere.dll", "libsub/quibelsewhere.so"},
        {"sub\\quibelsewhere.dll", "libsub\\quibelsewhere.so"},
        {"C:quibelsewhere.dll", "libc:quibelsewhere.so"},
        {"quib.elsewhere.dll", "libquib.elsewhere.so"},
        {"quib elsewhere.dll", "libquib elsewhere.so"},
        {"libquibelsewhere.so", "liblibquibelsewhere.so.so"},
    };
    for (const auto& c : cases) {
        const fs::path target = dir / c.target;
        // Makes libsub for the first case; for the others the parent is the module folder itself
        // and nothing happens.
        fs::create_directories(target.parent_path());
        fs::copy_file(dir / "libquibelsewhere.so", target);
        SetLastError(0);
        HMODULE module = LoadLibraryA(c.name);
        EXPECT_EQ(module, nullptr) << c.name;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND)) << c.name;
        if (module) FreeLibrary(module);
    }
    // The control: the same folder serves a plain name, so the refusals above are not due to a
    // wrong folder setting.
    HMODULE plain = LoadLibraryA("quibelsewhere.dll");
    EXPECT_NE(plain, nullptr);
    if (plain) FreeLibrary(plain);
}

TEST_F(ModuleElsewhere, TestsMayNameTheModuleFolder) {
    QuibSetModuleDirectory(dir.c_str());
    HMODULE module = LoadLibraryA("quibelsewhere.dll");
    ASSERT_NE(module, nullptr);
    auto fn = reinterpret_cast<ValueFn>(
        reinterpret_cast<void (*)()>(GetProcAddress(module, "QuibTestModuleValue")));
    ASSERT_NE(fn, nullptr);
    EXPECT_EQ(fn(), 42);
    FreeLibrary(module);
    // Null takes the override back, and the same name that just loaded is no longer found.
    QuibSetModuleDirectory(nullptr);
    EXPECT_EQ(LoadLibraryA("quibelsewhere.dll"), nullptr);
}

// A library cut short anywhere within what the loader maps is refused as a bad image (the loader
// itself would touch the missing pages and die of SIGBUS); cut after that (only the debugging
// sections lost) it still loads.
TEST_F(ModuleElsewhere, ATruncatedModuleIsABadImageNotACrash) {
    QuibSetModuleDirectory(dir.c_str());
    const fs::path whole = dir / "libquibelsewhere.so";
    const std::uint64_t size = fs::file_size(whole), loaded = quibtest::LoadedEnd(whole.string());
    // With more than 8192 bytes loaded, the cuts at 4096, at half and at 4096 before the end all
    // fall inside the loaded part, as their false entries require.
    ASSERT_GT(loaded, 8192u);
    // Otherwise resizing to the loaded length would lengthen the file instead of cutting it.
    ASSERT_LE(loaded, size);
    const struct {
        std::uint64_t length;
        // A 64-bit ELF header takes 64 bytes, so 63 cuts into it and 64 leaves it with nothing
        // after. The last three cases stand on either side of the limit: one byte short of the
        // loaded end is refused, exactly at it loads.
        bool loads;
    } cases[] = {{0, false},          {1, false},     {63, false},         {64, false},
                 {1000, false},       {4096, false},  {loaded / 2, false}, {loaded - 4096, false},
                 {loaded - 1, false}, {loaded, true}, {size, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE("cut at " + std::to_string(c.length) + " of " + std::to_string(size) +
                     " bytes, " + std::to_string(loaded) + " loaded");
        const fs::path cut = dir / "libquibcut.so";
        // Every round starts from the whole library again, since the last one left this file cut.
        // Only children load it, so overwriting it changes no pages mapped in this process.
        fs::copy_file(whole, cut, fs::copy_options::overwrite_existing);
        fs::resize_file(cut, c.length);
        // In a child with a time limit: a loader that crashes fails the case, not the test run.
        const int code = quibtest::RunInChild([&] {
            SetLastError(0);
            HMODULE module = LoadLibraryA("quibcut.dll");
            if (!module) return GetLastError() == ERROR_BAD_EXE_FORMAT ? 0 : 2;
            // A handle alone does not show that the contents arrived, so the function is also
            // called and its value checked.
            auto fn = reinterpret_cast<ValueFn>(
                reinterpret_cast<void (*)()>(GetProcAddress(module, "QuibTestModuleValue")));
            return fn && fn() == 42 ? 1 : 3;
        });
        EXPECT_EQ(code, c.loads ? 1 : 0) << "0: refused as a bad image, 1: loaded and working, "
                                         << "2: another error, 3: loaded but broken, -1: crashed";
    }
}

TEST(ModuleFile, TheReasonSaysWhereTheFileEnds) {
    char pattern[] = "/tmp/quib-modules-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path dir = pattern, cut = dir / "cut.so";
    fs::copy_file(ExecutableDir() / "libquibtestmod.so", cut);
    // Measured while the file is still whole; the cuts and the expected message below are reckoned
    // from it.
    const std::uint64_t loaded = quibtest::LoadedEnd(cut.string());
    std::string why;
    EXPECT_TRUE(platform::kernel::ModuleFileComplete(cut.string(), why)) << why;
    fs::resize_file(cut, loaded - 1);
    EXPECT_FALSE(platform::kernel::ModuleFileComplete(cut.string(), why));
    // Searching backwards from position 0 can match only at the start, so this tests the beginning
    // of the reason and lets more text follow.
    EXPECT_EQ(why.rfind("truncated: a segment ends at byte " + std::to_string(loaded) +
                            " of a file of " + std::to_string(loaded - 1),
                        0),
              0u)
        << why;
    // Still begins as an ELF file but is shorter than the 64-byte header, so the length decides
    // the reason.
    fs::resize_file(cut, 20);
    EXPECT_FALSE(platform::kernel::ModuleFileComplete(cut.string(), why));
    EXPECT_EQ(why, "not an ELF file (too short)");
    { std::ofstream(cut, std::ios::binary) << std::string(4096, 'x'); }
    // The stream was destroyed, and so flushed, before this check. 4096 bytes are enough for a
    // header, so here the contents are what is refused.
    EXPECT_FALSE(platform::kernel::ModuleFileComplete(cut.string(), why));
    EXPECT_EQ(why, "not a 64-bit little-endian ELF file");
    fs::remove_all(dir);
}

TEST(Modules, TheProgramsOwnHandleIsNotALibrary) {
    // A null name gives the handle of the program itself, which is not null, yet neither
    // FreeLibrary nor GetProcAddress treats it as a loaded library.
    HMODULE self = GetModuleHandleA(nullptr);
    EXPECT_NE(self, nullptr);
    EXPECT_FALSE(FreeLibrary(self));
    EXPECT_EQ(GetProcAddress(self, "QuibTestModuleValue"), nullptr);
}

}  // namespace

// Run-time module loading: "x.dll" is "libx.so" beside the executable, and nowhere else.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include <quibtest.h>
#include <windows.h>

namespace {

namespace fs = std::filesystem;

using ValueFn = int (*)();

// Modules are loaded by Windows-style names and their entry point is called, first from the folder
// of the running executable and then from a temporary one. The executable's folder is read from
// /proc/self/exe, so it does not depend on the current directory. The fixture keeps a renamed copy
// of the test module elsewhere, which lets tests show that a file exists and is still refused. The
// current directory and the module folder are both process-wide, so the fixture puts them back
// after each test.
fs::path ExecutableDir() { return fs::read_symlink("/proc/self/exe").parent_path(); }

// A copy of the test module in a folder of its own, under another name.
class ModuleElsewhere : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/quib-modules-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        // The new name matters: a copy still called quibtestmod could be confused with the one
        // beside the executable.
        fs::copy_file(ExecutableDir() / "libquibtestmod.so", dir / "libquibelsewhere.so");
        original = fs::current_path();
    }
    void TearDown() override {
        // Back to the old directory before the folder is deleted, since a test may have made it
        // the current one.
        fs::current_path(original);
        // Null brings back the default folder, so later tests find their modules beside the
        // executable again.
        QuibSetModuleDirectory(nullptr);
        fs::remove_all(dir);
    }
    fs::path dir, original;
};

TEST(Modules, NameWithDllLoadsTheSharedObjectBesideTheExecutable) {
    HMODULE module = LoadLibraryA("quibtestmod.dll");
    ASSERT_NE(module, nullptr) << GetLastError();
    // The cast goes through void (*)() because GCC accepts that type as a go-between and does not
    // warn about mismatched function types.
    auto fn = reinterpret_cast<ValueFn>(
        reinterpret_cast<void (*)()>(GetProcAddress(module, "QuibTestModuleValue")));
    ASSERT_NE(fn, nullptr);
    EXPECT_EQ(fn(), 42);
    // Asking for the handle of a loaded module gives the same handle and adds no reference, so the
    // single FreeLibrary below balances the load.
    EXPECT_EQ(GetModuleHandleA("quibtestmod.dll"), module);
    EXPECT_TRUE(FreeLibrary(module));
}

TEST(Modules, NamesAreCaseInsensitiveAndTheExtensionIsOptional) {
    for (const char* name : {"QUIBTESTMOD.DLL", "QuibTestMod.Dll", "quibtestmod"}) {
        HMODULE module = LoadLibraryA(name);
        EXPECT_NE(module, nullptr) << name;
        if (module) FreeLibrary(module);
    }
}

TEST(Modules, MissingModuleAndEntryPointGiveTheLoadersCodes) {
    // Cleared first, so that the code read afterwards must come from the failed load.
    SetLastError(0);
    EXPECT_EQ(LoadLibraryA("nosuchmodule.dll"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    HMODULE module = LoadLibraryA("quibtestmod.dll");
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(GetProcAddress(module, "NoSuchEntry"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    // MAKEINTRESOURCE packs a small number into the pointer, so it has to be recognised before
    // anything reads it as a string.
    EXPECT_EQ(GetProcAddress(module, MAKEINTRESOURCE(1)), nullptr) << "no ordinals";
    FreeLibrary(module);
}

TEST(Modules, NamesThatCouldPointElsewhereAreRefused) {
    const std::string beside = (ExecutableDir() / "libquibtestmod.so").string();
    // Between them the names hold slashes, an absolute path, a backslash, a drive letter, the
    // shared object's own file name, nothing at all, and a dot too many.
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
    // The copy now lies in the current directory, but the module folder is still the default one,
    // so the load has to fail.
    fs::current_path(dir);
    SetLastError(0);
    EXPECT_EQ(LoadLibraryA("quibelsewhere.dll"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

// Each name is refused for what it is, not because nothing lies where it points: the file it would
// name if it were taken as it stands exists, and a plain name finds its module in the same folder.
TEST_F(ModuleElsewhere, NamesThatCouldPointElsewhereAreRefusedWhereTheirTargetsExist) {
    QuibSetModuleDirectory(dir.c_str());
    // A target is what plain translation would give: "lib", the name in lower case, and ".so" in
    // place of ".dll". "C:quibelsewhere.dll" becomes "libc:quibelsewhere.so"; a name without
    // ".dll" gets ".so" added, hence "liblibquibelsewhere.so.so".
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
        // This makes a folder for the first case, whose target has a slash; the other targets lie
        // directly in dir, as a backslash is an ordinary character here.
        fs::create_directories(target.parent_path());
        fs::copy_file(dir / "libquibelsewhere.so", target);
        SetLastError(0);
        HMODULE module = LoadLibraryA(c.name);
        EXPECT_EQ(module, nullptr) << c.name;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND)) << c.name;
        if (module) FreeLibrary(module);
    }
    // The counter-check: with the same folder set, a plain name loads, so the refusals above were
    // due to the names.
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
    QuibSetModuleDirectory(nullptr);
    EXPECT_EQ(LoadLibraryA("quibelsewhere.dll"), nullptr);
}

TEST(Modules, TheProgramsOwnHandleIsNotALibrary) {
    HMODULE self = GetModuleHandleA(nullptr);
    EXPECT_NE(self, nullptr);
    // The program's handle did not come from LoadLibraryA, so there is no load to undo and
    // FreeLibrary reports failure.
    EXPECT_FALSE(FreeLibrary(self));
    EXPECT_EQ(GetProcAddress(self, "QuibTestModuleValue"), nullptr);
}

}  // namespace

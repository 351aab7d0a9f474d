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

fs::path ExecutableDir() { return fs::read_symlink("/proc/self/exe").parent_path(); }

// A copy of the test module in a folder of its own, under another name.
class ModuleElsewhere : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/quib-modules-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        fs::copy_file(ExecutableDir() / "libquibtestmod.so", dir / "libquibelsewhere.so");
        original = fs::current_path();
    }
    void TearDown() override {
        fs::current_path(original);
        QuibSetModuleDirectory(nullptr);
        fs::remove_all(dir);
    }
    fs::path dir, original;
};

TEST(Modules, NameWithDllLoadsTheSharedObjectBesideTheExecutable) {
    HMODULE module = LoadLibraryA("quibtestmod.dll");
    ASSERT_NE(module, nullptr) << GetLastError();
    auto fn = reinterpret_cast<ValueFn>(
        reinterpret_cast<void (*)()>(GetProcAddress(module, "QuibTestModuleValue")));
    ASSERT_NE(fn, nullptr);
    EXPECT_EQ(fn(), 42);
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
    SetLastError(0);
    EXPECT_EQ(LoadLibraryA("nosuchmodule.dll"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    HMODULE module = LoadLibraryA("quibtestmod.dll");
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(GetProcAddress(module, "NoSuchEntry"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    EXPECT_EQ(GetProcAddress(module, MAKEINTRESOURCE(1)), nullptr) << "no ordinals";
    FreeLibrary(module);
}

TEST(Modules, NamesThatCouldPointElsewhereAreRefused) {
    const std::string beside = (ExecutableDir() / "libquibtestmod.so").string();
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
    fs::current_path(dir);
    SetLastError(0);
    EXPECT_EQ(LoadLibraryA("quibelsewhere.dll"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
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
    EXPECT_FALSE(FreeLibrary(self));
    EXPECT_EQ(GetProcAddress(self, "QuibTestModuleValue"), nullptr);
}

}  // namespace

// Run-time module loading. A module name "x.dll" means "libx.so" in the executable's own folder
// and nowhere else: no current directory and no search path, since loading code from a place the
// user did not choose is how a program gets hijacked.
#include <cctype>
#include <dlfcn.h>
#include <mutex>
#include <optional>
#include <string>
#include <sys/stat.h>

#include <quibtest.h>
#include <winbase.h>

#include "kernel/ExecutablePath.h"
#include "kernel/ModuleFile.h"

namespace {

// The program's own module handle: never a loader handle, so it cannot be freed.
HMODULE ProgramModule() {
    // The address of a static object is unique in the process and not null, so it can be compared
    // with handles but must not reach dlsym, dlclose or dlinfo.
    static char marker;
    return reinterpret_cast<HMODULE>(&marker);
}

// Guards g_directoryOverride, which QuibSetModuleDirectory may change while another thread looks
// up a module.
std::mutex g_directoryMutex;
std::optional<std::string> g_directoryOverride;

std::string ModuleDirectory() {
    std::lock_guard lock(g_directoryMutex);
    // Returns a copy made under the lock, so a later change cannot touch the string the caller is
    // using.
    if (g_directoryOverride) return *g_directoryOverride;
    return platform::kernel::ExecutableDirectory();
}

bool EndsWithDll(const std::string& name) {
    if (name.size() < 4) return false;
    std::string tail = name.substr(name.size() - 4);
    // The cast to unsigned char matters: tolower is undefined for negative values other than EOF,
    // which a plain char may hold.
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".dll";
}

// "DDraw.dll" -> "libddraw.so"; nothing for names that could point anywhere else.
std::optional<std::string> SharedObjectName(LPCSTR fileName) {
    if (!fileName || !*fileName) return std::nullopt;
    std::string name = fileName;
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
        name.find(':') != std::string::npos)
        return std::nullopt;
    // Only one ".dll" is removed, and any dot still there is refused: "ddraw" and "ddraw.dll" both
    // pass, "a.b.dll" does not, and ".dll" alone leaves an empty name.
    if (EndsWithDll(name)) name.erase(name.size() - 4);
    if (name.empty() || name.find('.') != std::string::npos) return std::nullopt;
    for (char& c : name) {
        unsigned char u = static_cast<unsigned char>(c);
        if (!std::isalnum(u) && c != '_' && c != '-') return std::nullopt;
        c = static_cast<char>(std::tolower(u));
    }
    return "lib" + name + ".so";
}

std::optional<std::string> ModulePath(LPCSTR fileName) {
    std::optional<std::string> so = SharedObjectName(fileName);
    if (!so) return std::nullopt;
    std::string dir = ModuleDirectory();
    // A relative folder would be resolved against the current directory, so it is refused, as is
    // an empty one when the executable's path is unknown. The root is handled apart to avoid a
    // double slash.
    if (dir.empty() || dir.front() != '/') return std::nullopt;
    return dir == "/" ? "/" + *so : dir + "/" + *so;
}

}  // namespace

extern "C" HMODULE LoadLibraryA(LPCSTR fileName) {
    std::optional<std::string> path = ModulePath(fileName);
    if (!path) {
        SetLastError(fileName ? ERROR_MOD_NOT_FOUND : ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    struct stat st {};
    if (stat(path->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    // A file that would crash the loader (a truncated library) is refused like any other that
    // it cannot load.
    std::string why;
    if (!platform::kernel::ModuleFileComplete(*path, why)) {
        SetLastError(ERROR_BAD_EXE_FORMAT);
        return nullptr;
    }
    void* handle = dlopen(path->c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        SetLastError(ERROR_BAD_EXE_FORMAT);
        return nullptr;
    }
    SetLastError(ERROR_SUCCESS);
    return static_cast<HMODULE>(handle);
}

extern "C" FARPROC GetProcAddress(HMODULE module, LPCSTR procName) {
    if (!module || module == ProgramModule()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // An ordinal is a small integer carried in the pointer, so dlsym would read it as an address;
    // it has to be caught first.
    if (!procName || IS_INTRESOURCE(procName)) {  // ordinals are not supported
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    void* symbol = dlsym(static_cast<void*>(module), procName);
    if (!symbol) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(symbol);
}

extern "C" BOOL FreeLibrary(HMODULE module) {
    if (!module || module == ProgramModule()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Drops one reference; the module stays loaded while others remain.
    return dlclose(static_cast<void*>(module)) == 0 ? TRUE : FALSE;
}

// Finds a module only if it is already loaded, and takes no reference for the caller, so the
// result must not be passed to FreeLibrary and holds only as long as someone else keeps the module
// loaded.
extern "C" HMODULE GetModuleHandleA(LPCSTR moduleName) {
    if (!moduleName) return ProgramModule();
    std::optional<std::string> path = ModulePath(moduleName);
    if (!path) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    void* handle = dlopen(path->c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    dlclose(handle);  // RTLD_NOLOAD counted a reference; this handle borrows the loaded one
    return static_cast<HMODULE>(handle);
}

// Affects later lookups by name only; handles already given out stay as they are. Null goes back
// to the executable's folder, and a path that is not absolute makes each later lookup fail in
// ModulePath.
extern "C" void QuibSetModuleDirectory(const char* path) {
    std::lock_guard lock(g_directoryMutex);
    if (path)
        g_directoryOverride = path;
    else
        g_directoryOverride.reset();
}

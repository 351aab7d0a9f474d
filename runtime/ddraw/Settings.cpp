/*
 * Turns environment variables into the settings the library runs by, and passes them to the parts
 * that act on them. Load runs once during static initialization and again through ReloadSettings.
 * Each time it builds a new Settings from defaults, replaces g_settings whole, then sets the
 * thread count, failure plan, video memory budget and loss tracking. The list parsers skip a
 * malformed device or loss item and keep the others. CurrentSettings returns a reference, so its
 * holders see the new values after a reload.
 */
#include "ddraw/Settings.h"

#include <cstdio>

#include <d3dtypes.h>

#include "ddraw/Formats.h"
#include "ddraw/SurfaceLoss.h"
#include "ddraw/VideoMemory.h"
#include "raster/Threads.h"
#include "support/EnvText.h"

namespace runtime::ddraw {

namespace {

constexpr unsigned long long kDefaultVideoMemory = 256ull << 20;

// Defined above g_loaded, whose initializer fills both: objects in one file are built in order, so
// these must exist before Load runs.
Settings g_settings;
support::FailPlan g_failures;

// Joins names and plain numbers by OR, so "rgb+mono" sets both bits and a number adds its bits as
// they are. False on an unknown word; models may then be partly filled, and the caller drops the
// device.
bool ParseModels(const std::string& text, DWORD& models) {
    models = 0;
    for (const std::string& m : support::SplitList(text, "+|")) {
        if (m == "rgb" || m == "RGB") {
            models |= D3DCOLOR_RGB;
        } else if (m == "mono" || m == "MONO" || m == "ramp") {
            models |= D3DCOLOR_MONO;
        } else {
            unsigned long long v = 0;
            if (!support::ParseNumber(m, v)) return false;
            models |= static_cast<DWORD>(v);
        }
    }
    return true;
}

bool ParseDepths(const std::string& text, DWORD& depths) {
    depths = 0;
    for (const std::string& d : support::SplitList(text, "+|")) {
        if (d == "16") {
            depths |= DDBD_16;
        } else if (d == "24") {
            depths |= DDBD_24;
        } else if (d == "32") {
            depths |= DDBD_32;
        } else if (d == "8") {
            depths |= DDBD_8;
        } else if (d != "none" && d != "0") {
            return false;
        }
    }
    return true;
}

std::vector<HardwareDevice> ParseDevices(const char* text) {
    std::vector<HardwareDevice> devices;
    if (!text) return devices;
    for (const std::string& item : support::SplitList(text, ";")) {
        std::vector<std::string> parts = support::SplitList(item, ":");
        HardwareDevice device;
        // Needs a name and models; depths are optional and stay 0 when left out. "card:rgb:16+24"
        // gives D3DCOLOR_RGB and DDBD_16 | DDBD_24.
        if (parts.size() < 2 || parts.size() > 3 || parts[0].empty()) continue;
        device.name = parts[0];
        if (!ParseModels(parts[1], device.colorModels)) continue;
        if (parts.size() == 3 && !ParseDepths(parts[2], device.zBufferDepths)) continue;
        devices.push_back(device);
    }
    return devices;
}

void ParseLoss(const char* text, Settings& s) {
    if (!text) return;
    for (const std::string& item : support::SplitList(text, ",;|")) {
        std::vector<std::string> parts = support::SplitList(item, ":");
        if (parts.empty() || parts.size() > 2) continue;
        LossRule rule;
        rule.enabled = true;
        unsigned long long n = 0;
        if (parts.size() == 2) {
            if (!support::ParseNumber(parts[1], n)) continue;
            rule.afterPresents = static_cast<unsigned long>(n);
        }
        // A later item of the same kind replaces an earlier one; other kinds are ignored.
        if (parts[0] == "primary") s.losePrimary = rule;
        if (parts[0] == "zbuffer") s.loseZBuffer = rule;
    }
}

void Load() {
    Settings s;
    s.hardwareDevices = ParseDevices(support::EnvValue("QUIB_DDRAW_HW_DEVICES"));
    if (const char* formats = support::EnvValue("QUIB_DDRAW_TEXTURE_FORMATS")) {
        s.customTextureFormats = true;
        for (const std::string& name : support::SplitList(formats, ",;")) {
            // Unknown names are dropped. The custom flag stays set even if that empties the list.
            if (FindNamedFormat(name)) s.textureFormats.push_back(name);
        }
    }
    ParseLoss(support::EnvValue("QUIB_DDRAW_LOSE"), s);
    if (const char* noMmx = support::EnvValue("QUIB_DDRAW_NO_MMX")) {
        s.noMmx = noMmx[0] != '\0' && std::string(noMmx) != "0";
    }
    // Set first, so an unset or unparsable variable keeps 256 MiB.
    s.videoMemory = kDefaultVideoMemory;
    if (const char* vidmem = support::EnvValue("QUIB_DDRAW_VIDMEM")) {
        unsigned long long v = 0;
        if (support::ParseNumber(vidmem, v)) s.videoMemory = v;
    }
    if (const char* threads = support::EnvValue("QUIB_RASTER_THREADS")) {
        unsigned long long v = 0;
        if (support::ParseNumber(threads, v)) {
            // More threads than processors would only take turns on them.
            const int processors = raster::ProcessorCount();
            if (v > static_cast<unsigned long long>(processors)) {
                std::fprintf(stderr,
                             "ddraw: QUIB_RASTER_THREADS=%llu asks for more threads than the %d "
                             "processors this process may run on; %d draw\n",
                             v, processors, processors);
                // Clamped before the cast below, so the value fits an int: 20 on 8 processors
                // becomes 8.
                v = static_cast<unsigned long long>(processors);
            }
            s.rasterThreads = static_cast<int>(v);
        }
    }
    g_settings = std::move(s);
    raster::SetThreadCount(g_settings.rasterThreads);
    g_failures.Parse(support::EnvValue("QUIB_DDRAW_FAIL"));
    SetVideoMemoryBudget(g_settings.videoMemory);
    RestartLoss();
}

// Read once as the library loads.
const bool g_loaded = (Load(), true);

}  // namespace

const Settings& CurrentSettings() { return g_settings; }
support::FailPlan& Failures() { return g_failures; }
void ReloadSettings() { Load(); }

}  // namespace runtime::ddraw

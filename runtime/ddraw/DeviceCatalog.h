// The 3D devices this runtime reports: the software ones ("Ramp Emulation", "RGB Emulation",
// "MMX HEL Driver" unless the settings turn it off), then the hardware devices the settings
// describe, all drawn by the same rasterizer.
#pragma once

#include <string>
#include <vector>

#include <d3d.h>

#include "raster/Raster.h"

namespace runtime::ddraw {

struct DeviceEntry {
    GUID guid;
    std::string name;
    std::string description;
    bool hardware = false;
    D3DDEVICEDESC hardwareDesc;  // dcmColorModel 0 for software devices
    D3DDEVICEDESC softwareDesc;  // dcmColorModel 0 for hardware devices
    raster::Path path = raster::Path::Scalar;
};

// In enumeration order, as the settings now describe them.
std::vector<DeviceEntry> DeviceCatalog();
// The device created for an identifier; false when there is none.
bool FindDevice(REFCLSID guid, DeviceEntry& entry);
// Whether the settings report a hardware device (and so a 3D, texturing driver).
bool HasHardwareDevice();

}  // namespace runtime::ddraw

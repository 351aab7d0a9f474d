/*
 * Ties SDL's video and the backend on it into one object, handed out only once the video has
 * started.
 */
#include "backend/sdl/Desktop.h"

#include <optional>

#include "backend/sdl/DesktopVideo.h"
#include "backend/sdl/SdlBackend.h"

namespace platform::backend::sdl {

namespace {

class SdlDesktop final : public Desktop {
public:
    bool Open() {
        if (!video_.Start()) return false;
        backend_.emplace();
        return true;
    }
    Backend& GetBackend() override { return *backend_; }

private:
    DesktopVideo video_;  // outlives the backend
    // Stays empty until the video runs, so GetBackend relies on a successful Open.
    std::optional<SdlBackend> backend_;
};

}  // namespace

std::unique_ptr<Desktop> OpenDesktop() {
    auto desktop = std::make_unique<SdlDesktop>();
    if (!desktop->Open()) return nullptr;
    return desktop;
}

}  // namespace platform::backend::sdl

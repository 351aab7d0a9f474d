// Surface creation: checking the description, choosing format and placement, taking memory.
#include "ddraw/Surface.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include <windows.h>

#include "ddraw/DirectDraw.h"
#include "ddraw/SurfaceLoss.h"
#include "ddraw/VideoMemory.h"

namespace runtime::ddraw {

namespace {

constexpr DWORD kKnownDescFlags = DDSD_ALL;
// Caps of surfaces this runtime cannot make in windowed mode.
constexpr DWORD kUnsupportedCaps = DDSCAPS_ALPHA | DDSCAPS_BACKBUFFER | DDSCAPS_COMPLEX |
                                   DDSCAPS_FLIP | DDSCAPS_FRONTBUFFER | DDSCAPS_OVERLAY |
                                   DDSCAPS_PALETTE | DDSCAPS_MIPMAP | DDSCAPS_NONLOCALVIDMEM;
// No single surface may take more than this: beyond it the answer is "out of memory", as it
// would be long before on the machines this program was written for.
constexpr std::uint64_t kMaxSurfaceBytes = 1ull << 30;
constexpr int kAlignment = 64;

// GetSystemMetrics answers 0 when it fails, and a size of zero must not become the primary's width
// or height.
int ScreenMetric(int index, int fallback) {
    int value = GetSystemMetrics(index);
    return value > 0 ? value : fallback;
}

}  // namespace

// Descriptions are refused before any memory is taken, and the caller's pointer stays null until
// the surface is complete. Flags are judged first, then caps, size and format, because later steps
// rely on combinations already ruled out.
HRESULT Surface::Create(DirectDraw* owner, const DDSURFACEDESC& desc, Surface** out) {
    *out = nullptr;
    DWORD flags = desc.dwFlags;
    if (flags & ~kKnownDescFlags) return DDERR_INVALIDPARAMS;
    // Flipping chains, caller-owned memory and colour keys are not offered.
    if (flags & (DDSD_BACKBUFFERCOUNT | DDSD_LPSURFACE | DDSD_PITCH)) return DDERR_INVALIDPARAMS;
    if (flags & (DDSD_CKDESTOVERLAY | DDSD_CKDESTBLT | DDSD_CKSRCOVERLAY | DDSD_CKSRCBLT |
                 DDSD_MIPMAPCOUNT | DDSD_REFRESHRATE | DDSD_ALPHABITDEPTH)) {
        return DDERR_UNSUPPORTED;
    }
    DWORD caps = (flags & DDSD_CAPS) ? desc.ddsCaps.dwCaps : DDSCAPS_OFFSCREENPLAIN;
    if (caps & ~kKnownSurfaceCaps) return DDERR_INVALIDPARAMS;
    // These flags are known ones, so they get a different answer from the unknown bits above. The
    // check covers what the caller asked for: DDSCAPS_FRONTBUFFER is still added to the primary's
    // own caps further down.
    if (caps & kUnsupportedCaps) return DDERR_INVALIDCAPS;
    if ((caps & DDSCAPS_SYSTEMMEMORY) && (caps & DDSCAPS_VIDEOMEMORY)) return DDERR_INVALIDCAPS;

    const bool primary = caps & DDSCAPS_PRIMARYSURFACE;
    const bool zbuffer = caps & DDSCAPS_ZBUFFER;
    // A surface is the primary or a Z-buffer, not both; the loss registration at the end counts on
    // this to put it on the list once.
    if (primary && (caps & (DDSCAPS_TEXTURE | DDSCAPS_ZBUFFER | DDSCAPS_3DDEVICE |
                            DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY))) {
        return DDERR_INVALIDCAPS;
    }
    if (zbuffer && (caps & (DDSCAPS_TEXTURE | DDSCAPS_3DDEVICE | DDSCAPS_OFFSCREENPLAIN))) {
        return DDERR_INVALIDCAPS;
    }

    int width = 0, height = 0;
    if (primary) {
        if (flags & (DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT | DDSD_ZBUFFERBITDEPTH)) {
            return DDERR_INVALIDPARAMS;
        }
        if (owner->Primary()) return DDERR_PRIMARYSURFACEALREADYEXISTS;
        width = ScreenMetric(SM_CXSCREEN, 640);
        height = ScreenMetric(SM_CYSCREEN, 480);
    } else {
        if (!(flags & DDSD_WIDTH) || !(flags & DDSD_HEIGHT) || desc.dwWidth == 0 ||
            desc.dwHeight == 0) {
            return DDERR_INVALIDPARAMS;
        }
        // Sizes are kept as int, so a larger DWORD would turn negative in the casts below.
        if (desc.dwWidth > 0x7FFFFFFF || desc.dwHeight > 0x7FFFFFFF) return DDERR_OUTOFMEMORY;
        width = static_cast<int>(desc.dwWidth);
        height = static_cast<int>(desc.dwHeight);
    }

    // The pixel format.
    DDPIXELFORMAT format{};
    DWORD zDepth = 0;
    if (zbuffer) {
        // An explicit bit depth wins when a pixel format is given as well; one of the two is
        // required.
        if (flags & DDSD_ZBUFFERBITDEPTH) {
            zDepth = desc.dwZBufferBitDepth;
        } else if (flags & DDSD_PIXELFORMAT) {
            const DDPIXELFORMAT& f = desc.ddpfPixelFormat;
            if (f.dwSize != sizeof(DDPIXELFORMAT) || !(f.dwFlags & DDPF_ZBUFFER)) {
                return DDERR_INVALIDPARAMS;
            }
            zDepth = f.dwZBufferBitDepth;
        } else {
            return DDERR_INVALIDPARAMS;
        }
        if (zDepth != 16 && zDepth != 24 && zDepth != 32) return DDERR_INVALIDPARAMS;
        format = ZBufferFormat(zDepth);
    } else {
        if (flags & DDSD_ZBUFFERBITDEPTH) return DDERR_INVALIDPARAMS;
        if (flags & DDSD_PIXELFORMAT) {
            if (HRESULT hr = CheckColorFormat(desc.ddpfPixelFormat); hr != DD_OK) return hr;
            format = desc.ddpfPixelFormat;
        } else {
            format = DesktopFormat();
        }
        if (IsTextureOnly(format) && (caps & DDSCAPS_3DDEVICE)) return DDERR_INVALIDPIXELFORMAT;
    }

    // Memory: the primary has none of its own (it is the screen).
    const int bits = StoredBits(format);
    std::uint64_t pitch = RowPitch(static_cast<std::uint64_t>(width), bits);
    // The product is taken in 64 bits so that a huge request meets the limit instead of wrapping:
    // 65536 rows of 262144 bytes make 2^34, which would be 0 in 32 bits.
    std::uint64_t bytes = primary ? 0 : pitch * static_cast<std::uint64_t>(height);
    // The primary counts 0 bytes, so the separate pitch test is what keeps its pitch within the
    // int that stores it.
    if (bytes > kMaxSurfaceBytes || pitch > 0x7FFFFFFF) return DDERR_OUTOFMEMORY;

    // What is taken goes back by itself on every way out until the surface holds it.
    DWORD placement = caps & (DDSCAPS_SYSTEMMEMORY | DDSCAPS_VIDEOMEMORY);
    VideoMemoryReservation video;
    // Naming both placements was refused earlier. A request for system memory needs no branch
    // here: it reserves nothing and its flag is already set.
    if (primary) {
        caps |= DDSCAPS_VIDEOMEMORY | DDSCAPS_VISIBLE | DDSCAPS_FRONTBUFFER;
    } else if (placement == DDSCAPS_VIDEOMEMORY) {
        if (!video.Reserve(bytes)) return DDERR_OUTOFVIDEOMEMORY;
        caps |= DDSCAPS_LOCALVIDMEM;
    } else if (placement == 0) {
        // Video memory first, then system memory.
        if (video.Reserve(bytes)) {
            caps |= DDSCAPS_VIDEOMEMORY | DDSCAPS_LOCALVIDMEM;
        } else {
            caps |= DDSCAPS_SYSTEMMEMORY;
        }
    }

    std::unique_ptr<std::uint8_t, FreeDeleter> memory;
    if (!primary) {
        // aligned_alloc wants a multiple of the alignment: 100 bytes become (100 + 63) / 64 * 64 =
        // 128. Both placements get their pixels from this call; the reservation only counts them
        // against the budget.
        std::uint64_t rounded = (bytes + kAlignment - 1) / kAlignment * kAlignment;
        memory.reset(static_cast<std::uint8_t*>(std::aligned_alloc(kAlignment, rounded)));
        if (!memory) return DDERR_OUTOFMEMORY;
        std::memset(memory.get(), 0, rounded);
    }

    // On failure the locals' destructors give back the memory and the reservation. After the moves
    // below the surface owns both, so a later failure has to go through Release.
    auto* surface = new (std::nothrow) Surface(owner, caps, width, height, format, zDepth);
    if (!surface) return DDERR_OUTOFMEMORY;
    surface->memory_ = std::move(memory);
    surface->pitch_ = static_cast<int>(pitch);
    surface->video_ = std::move(video);
    // Registering also checks the loss triggers, so a surface can be returned with DD_OK and
    // already be lost. It comes before SetPrimary so that a failure does not leave the owner
    // pointing at a released surface.
    if ((primary && !RegisterForLoss(surface, LossKind::Primary)) ||
        (zbuffer && !RegisterForLoss(surface, LossKind::ZBuffer))) {
        surface->Release();  // gives its memory back
        return DDERR_OUTOFMEMORY;
    }
    if (primary) owner->SetPrimary(surface);
    *out = surface;
    return DD_OK;
}

}  // namespace runtime::ddraw

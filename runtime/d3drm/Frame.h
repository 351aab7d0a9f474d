// A frame of the Retained Mode scene: a position relative to its parent. A parent holds its
// children (one reference each); a child only points back.
#pragma once

#include <vector>

#include <d3drm.h>

#include "support/ComObject.h"

namespace runtime::d3drm {

class Frame final : public IDirect3DRMFrame2, support::ComObject {
public:
    // parent may be null (a root frame).
    explicit Frame(Frame* parent);

    HRESULT QueryInterface(REFIID riid, void** out) override;
    ULONG AddRef() override { return AddRefImpl(); }
    ULONG Release() override { return ReleaseImpl(); }
    HRESULT GetParent(LPDIRECT3DRMFRAME* parent) override;
    HRESULT GetPosition(LPDIRECT3DRMFRAME reference, LPD3DVECTOR position) override;
    HRESULT SetPosition(LPDIRECT3DRMFRAME reference, D3DVALUE x, D3DVALUE y, D3DVALUE z) override;

private:
    ~Frame() override;
    // The frame's position in the scene's coordinates.
    D3DVECTOR World() const;
    bool InSameScene(const Frame* other) const;
    const Frame* Root() const;

    Frame* parent_;
    std::vector<Frame*> children_;
    D3DVECTOR local_{0.0f, 0.0f, 0.0f};
};

}  // namespace runtime::d3drm

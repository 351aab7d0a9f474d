/*
 * Keeps a tree of positions in which a frame stores its offset from its parent, and scene
 * coordinates are found by adding the offsets up to the root. GetPosition and SetPosition convert
 * between those sums and the stored offset, optionally relative to another frame of the same tree.
 * Ownership runs downwards, so a frame stays alive while its parent does.
 */
#include "d3drm/Frame.h"

#include <algorithm>
#include <cmath>

#include "d3drm/Settings.h"
#include "support/QueryInterface.h"

namespace runtime::d3drm {

namespace {
constexpr const char* kIface = "IDirect3DRMFrame2";
}

Frame::Frame(Frame* parent) : parent_(parent) {
    if (parent_) {
        AddRefImpl();  // the parent's reference
        parent_->children_.push_back(this);
    }
}

Frame::~Frame() {
    for (Frame* child : children_) {
        // The back pointer is cleared before the release, which may delete the child. A child that
        // others still hold becomes a root, and its unchanged offset then counts as its scene
        // position.
        child->parent_ = nullptr;
        child->Release();
    }
}

HRESULT Frame::QueryInterface(REFIID riid, void** out) {
    return support::AnswerQuery(
        InjectedFor(kIface, "QueryInterface", out), D3DRMERR_BADVALUE, riid, out,
        support::Offer{static_cast<IDirect3DRMFrame2*>(this),
                       {IID_IUnknown, IID_IDirect3DRMFrame, IID_IDirect3DRMFrame2}});
}

HRESULT Frame::GetParent(LPDIRECT3DRMFRAME* parent) {
    if (HRESULT hr = Injected(kIface, "GetParent")) return hr;
    if (!parent) return D3DRMERR_BADVALUE;
    *parent = parent_;
    // A root frame answers D3DRM_OK with a null parent, so callers must test the pointer before
    // releasing it.
    if (parent_) parent_->AddRef();
    return D3DRM_OK;
}

const Frame* Frame::Root() const {
    const Frame* f = this;
    while (f->parent_) f = f->parent_;
    return f;
}

bool Frame::InSameScene(const Frame* other) const { return Root() == other->Root(); }

D3DVECTOR Frame::World() const {
    // Offsets of 3, 2 and 1 on x for a frame, its parent and the root add up to 6.
    D3DVECTOR p = local_;
    for (const Frame* f = parent_; f; f = f->parent_) {
        p.x += f->local_.x;
        p.y += f->local_.y;
        p.z += f->local_.z;
    }
    return p;
}

HRESULT Frame::GetPosition(LPDIRECT3DRMFRAME reference, LPD3DVECTOR position) {
    if (HRESULT hr = Injected(kIface, "GetPosition")) return hr;
    if (!position) return D3DRMERR_BADVALUE;
    const Frame* ref = nullptr;
    if (reference) {
        // World and Root exist on this class alone, so a frame of another implementation cannot
        // serve as reference.
        ref = dynamic_cast<Frame*>(reference);
        if (!ref) return D3DRMERR_BADOBJECT;
        if (!InSameScene(ref)) return D3DRMERR_BADVALUE;
    }
    D3DVECTOR p = World();
    if (ref) {
        D3DVECTOR r = ref->World();
        p = {p.x - r.x, p.y - r.y, p.z - r.z};
    }
    *position = p;
    return D3DRM_OK;
}

HRESULT Frame::SetPosition(LPDIRECT3DRMFRAME reference, D3DVALUE x, D3DVALUE y, D3DVALUE z) {
    if (HRESULT hr = Injected(kIface, "SetPosition")) return hr;
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return D3DRMERR_BADVALUE;
    D3DVECTOR target{x, y, z};
    if (reference) {
        auto* ref = dynamic_cast<Frame*>(reference);
        if (!ref) return D3DRMERR_BADOBJECT;
        if (!InSameScene(ref)) return D3DRMERR_BADVALUE;
        D3DVECTOR r = ref->World();
        // The reference may be this frame itself: its place before the move counts.
        target = {r.x + x, r.y + y, r.z + z};
    }
    // The target is in scene coordinates, so the parent's position is taken off again: under a
    // parent at x = 10, a target of 12 stores 2. Children keep their offsets and move along.
    D3DVECTOR base = parent_ ? parent_->World() : D3DVECTOR{0.0f, 0.0f, 0.0f};
    local_ = {target.x - base.x, target.y - base.y, target.z - base.z};
    return D3DRM_OK;
}

}  // namespace runtime::d3drm

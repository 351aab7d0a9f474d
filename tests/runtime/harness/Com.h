// A reference the test owns: released when it goes, so a failing assertion leaks nothing.
#pragma once

#include <wintypes.h>

namespace rt {

template <class T>
class Ref {
public:
    Ref() = default;
    explicit Ref(T* owned) : p_(owned) {}
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    Ref(Ref&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    Ref& operator=(Ref&& o) noexcept {
        if (this != &o) {
            Reset();
            p_ = o.p_;
            o.p_ = nullptr;
        }
        return *this;
    }
    ~Ref() { Reset(); }

    void Reset() {
        if (p_) p_->Release();
        p_ = nullptr;
    }
    // For out-parameters: releases what is held and hands out the slot.
    T** Out() {
        Reset();
        return &p_;
    }
    template <class U>
    U** OutAs() {
        Reset();
        return reinterpret_cast<U**>(&p_);
    }
    T* Get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};

}  // namespace rt

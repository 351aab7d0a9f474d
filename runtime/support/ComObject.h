// Reference counting and the live-object count shared by every object a runtime library hands
// out. Each library links its own copy, so each counts only its own objects.
#pragma once

#include <atomic>

#include <wintypes.h>

namespace runtime::support {

// Objects of this library alive right now.
long LiveObjects();

// Base of every object handed out through an interface. It starts with one reference (the one
// the creator hands over) and deletes itself when the last is released.
class ComObject {
public:
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

protected:
    ComObject();
    virtual ~ComObject();

    ULONG AddRefImpl() { return ++refs_; }
    ULONG ReleaseImpl() {
        ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }

private:
    ULONG refs_ = 1;
};

// Releases what it holds when it goes, and can hand its reference on.
template <class T>
class ComPtr {
public:
    ComPtr() = default;
    // Takes over a reference the caller owns.
    explicit ComPtr(T* owned) : p_(owned) {}
    ComPtr(const ComPtr& other) : p_(other.p_) {
        if (p_) p_->AddRef();
    }
    ComPtr(ComPtr&& other) noexcept : p_(other.p_) { other.p_ = nullptr; }
    ComPtr& operator=(ComPtr other) noexcept {
        T* old = p_;
        p_ = other.p_;
        other.p_ = old;
        return *this;
    }
    ~ComPtr() { Reset(); }

    void Reset() {
        T* old = p_;
        p_ = nullptr;
        if (old) old->Release();
    }
    // Hands the reference to the caller.
    T* Detach() {
        T* p = p_;
        p_ = nullptr;
        return p;
    }
    T* Get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};

}  // namespace runtime::support

// Holds one reference to a COM-shaped object of the platform stand-ins (a Direct3D device
// object, a D3DX effect or buffer, a DirectSound device or buffer) and releases it when it goes
// or is reset. Every owner of such an object keeps it in one of these instead of a raw pointer
// released by hand. Move-only. Same thread rules as the object held.
//
// Release: how a reference is given back; by default the object's own Release. An owner whose
// objects another cache may still name (the renderer's bound vertex and index buffers) gives a
// policy that tells the cache first.
#pragma once

#include <utility>

namespace VZR::Platform {

struct ReleaseReference {
    template <class T> void operator()(T* object) const { object->Release(); }
};

template <class T, class Release = ReleaseReference> class ComRef {
public:
    ComRef() = default;
    // Takes over a reference the caller owns.
    explicit ComRef(T* object) : m_pObject(object) {}
    ~ComRef() { Reset(); }
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;
    ComRef(ComRef&& other) noexcept : m_pObject(std::exchange(other.m_pObject, nullptr)) {}
    ComRef& operator=(ComRef&& other) noexcept
    {
        if (this != &other) {
            Reset();
            m_pObject = std::exchange(other.m_pObject, nullptr);
        }
        return *this;
    }

    // Releases what is held; then holds the given reference (owned by the caller until now).
    void Reset(T* object = nullptr)
    {
        T* old = std::exchange(m_pObject, object);
        if (old != nullptr) Release{}(old);
    }
    // Releases what is held and hands out the slot for a call that fills it.
    T** Out()
    {
        Reset();
        return &m_pObject;
    }
    // Gives up the reference without releasing it; the caller owns it.
    [[nodiscard]] T* Detach() { return std::exchange(m_pObject, nullptr); }
    T* Get() const { return m_pObject; }
    T* operator->() const { return m_pObject; }
    // Lends the object to calls that take it (the reference stays here); taking ownership
    // always goes through Reset or Out.
    operator T*() const { return m_pObject; }

private:
    T* m_pObject = nullptr;
};

}  // namespace VZR::Platform

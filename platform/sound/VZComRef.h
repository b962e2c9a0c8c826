// Holds one reference to a COM-shaped object of the platform (a DirectSound device or buffer)
// and releases it when it goes or is reset. Move-only. Same thread rules as the object held.
#pragma once

#include <utility>

namespace VZR::Platform {

template <class T>
class ComRef {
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

    void Reset()
    {
        if (m_pObject) m_pObject->Release();
        m_pObject = nullptr;
    }
    // Releases what is held and hands out the slot for a call that fills it.
    T** Out()
    {
        Reset();
        return &m_pObject;
    }
    T* Get() const { return m_pObject; }
    T* operator->() const { return m_pObject; }
    explicit operator bool() const { return m_pObject != nullptr; }

private:
    T* m_pObject = nullptr;
};

}  // namespace VZR::Platform

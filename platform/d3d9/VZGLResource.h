// Platform-internal: the reference counting every GL-backed Direct3D object shares.
//
// Two counts keep an object alive. The public count is the caller's (AddRef / Release); while
// it is above 0 the object holds one public reference on its device, so a device outlives
// every resource a caller still holds, and a DEFAULT-pool resource counts against Reset. The
// binding count is the device's own: a texture on a stage, a buffer on the stream, a surface
// on a target slot stays alive while bound even after its caller released it. The object is
// deleted when both counts are 0, except objects the device owns (the implicit back buffer and
// depth surface), which the device deletes itself. Main thread only.
#pragma once

#include "VZTypes.h"
#include "platform/d3d9/VZD3D9Constants.h"

namespace VZR::Platform {

class VZGLDevice;

// What the device needs to know of any of its objects.
class VZGLObject {
public:
    virtual ~VZGLObject() = default;
    virtual void BindRef() = 0;
    virtual void BindUnref() = 0;
};

// Public count notifications, implemented by VZGLDevice (see VZGLDevice.cpp).
void DeviceAddPublicRef(VZGLDevice* device, D3DPOOL pool);
void DeviceReleasePublicRef(VZGLDevice* device, D3DPOOL pool);

template <class Interface> class VZGLResource : public Interface, public VZGLObject {
public:
    ULONG AddRef() override
    {
        if (m_publicRefs++ == 0) DeviceAddPublicRef(m_device, m_pool);
        return m_publicRefs;
    }

    ULONG Release() override
    {
        if (m_publicRefs == 0) return 0;
        const ULONG left = --m_publicRefs;
        if (left == 0) {
            VZGLDevice* device = m_device;
            const D3DPOOL pool = m_pool;
            const bool destroy = m_bindRefs == 0 && !m_deviceOwned;
            if (destroy) delete this;
            DeviceReleasePublicRef(device, pool);  // may destroy the device: last
        }
        return left;
    }

    void BindRef() override { ++m_bindRefs; }
    void BindUnref() override
    {
        if (m_bindRefs > 0 && --m_bindRefs == 0 && m_publicRefs == 0 && !m_deviceOwned) delete this;
    }

    VZGLDevice* Device() const { return m_device; }
    D3DPOOL Pool() const { return m_pool; }
    ULONG PublicRefs() const { return m_publicRefs; }

protected:
    // A new object starts with no reference; AdoptCreation gives the creator its first one.
    VZGLResource(VZGLDevice* device, D3DPOOL pool, bool deviceOwned)
        : m_device(device), m_pool(pool), m_deviceOwned(deviceOwned)
    {
    }
    ~VZGLResource() override = default;

    // Hands the first public reference to the caller.
    void AdoptCreation()
    {
        m_publicRefs = 1;
        DeviceAddPublicRef(m_device, m_pool);
    }

private:
    VZGLDevice* m_device;
    D3DPOOL m_pool;
    bool m_deviceOwned;
    ULONG m_publicRefs = 0;
    ULONG m_bindRefs = 0;
};

}  // namespace VZR::Platform

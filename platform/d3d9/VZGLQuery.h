// Platform-internal: IDirect3DQuery9 over a GL query (occlusion: samples passed) or a GL fence
// (event). Created by the device; main thread.
#pragma once

#include <epoxy/gl.h>

#include "platform/d3d9/IDirect3DQuery9.h"
#include "platform/d3d9/VZGLResource.h"

namespace VZR::Platform {

class VZGLQuery final : public VZGLResource<IDirect3DQuery9> {
public:
    // The query with one reference for the caller; null for a type the device does not offer.
    static VZGLQuery* Create(VZGLDevice* device, D3DQUERYTYPE type);

    HRESULT GetDevice(IDirect3DDevice9** ppDevice) override;
    D3DQUERYTYPE GetType() override { return m_type; }
    DWORD GetDataSize() override { return m_type == D3DQUERYTYPE_OCCLUSION ? sizeof(DWORD) : sizeof(BOOL); }
    HRESULT Issue(DWORD dwIssueFlags) override;
    HRESULT GetData(void* pData, DWORD dwSize, DWORD dwGetDataFlags) override;

private:
    // Queries belong to no pool and do not hold up Reset; they count as SCRATCH.
    VZGLQuery(VZGLDevice* device, D3DQUERYTYPE type) : VZGLResource(device, D3DPOOL_SCRATCH, false), m_type(type) {}
    ~VZGLQuery() override;

    D3DQUERYTYPE m_type;
    GLuint m_query = 0;
    GLsync m_fence = nullptr;
    bool m_active = false;  // between BEGIN and END (occlusion)
    bool m_issued = false;  // ended and not yet read
};

}  // namespace VZR::Platform

/*
 * Answers Direct3D occlusion and event queries with GL objects. Issue starts and ends the work,
 * and GetData polls for the outcome without waiting, returning S_FALSE until it is ready. An
 * occlusion query keeps one GL query object for life and runs through the device, while an event
 * query gets a new fence at each END.
 */
#include "platform/d3d9/VZGLQuery.h"

#include "platform/d3d9/VZGLDevice.h"

namespace VZR::Platform {

VZGLQuery* VZGLQuery::Create(VZGLDevice* device, D3DQUERYTYPE type)
{
    if (type != D3DQUERYTYPE_OCCLUSION && type != D3DQUERYTYPE_EVENT) return nullptr;
    VZGLQuery* query = new VZGLQuery(device, type);
    if (type == D3DQUERYTYPE_OCCLUSION) {
        device->MakeCurrent();
        glGenQueries(1, &query->m_query);
    }
    query->AdoptCreation();
    return query;
}

VZGLQuery::~VZGLQuery()
{
    Device()->MakeCurrent();
    // A running query must be ended before its name is deleted, and the device must stop referring
    // to this object.
    if (m_active) Device()->EndOcclusionQuery(this);
    if (m_query != 0) glDeleteQueries(1, &m_query);
    if (m_fence != nullptr) glDeleteSync(m_fence);
}

HRESULT VZGLQuery::GetDevice(IDirect3DDevice9** ppDevice)
{
    return Device()->HandOut(ppDevice);
}

HRESULT VZGLQuery::Issue(DWORD dwIssueFlags)
{
    VZGLDevice* device = Device();
    device->MakeCurrent();
    if (m_type == D3DQUERYTYPE_EVENT) {
        if ((dwIssueFlags & D3DISSUE_END) == 0) return D3DERR_INVALIDCALL;
        if (m_fence != nullptr) glDeleteSync(m_fence);
        m_fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        m_issued = true;
        return D3D_OK;
    }
    // BEGIN is handled before END, so a call with both flags starts and ends an empty query. A
    // second BEGIN restarts the count.
    if (dwIssueFlags & D3DISSUE_BEGIN) {
        if (m_active) device->EndOcclusionQuery(this);
        // GL allows one occlusion query at a time; a new one ends the one running.
        if (!device->BeginOcclusionQuery(this, m_query)) return D3DERR_INVALIDCALL;
        m_active = true;
        m_issued = false;
    }
    if (dwIssueFlags & D3DISSUE_END) {
        if (!m_active) return D3DERR_INVALIDCALL;
        device->EndOcclusionQuery(this);
        m_active = false;
        m_issued = true;
    }
    return D3D_OK;
}

HRESULT VZGLQuery::GetData(void* pData, DWORD dwSize, DWORD dwGetDataFlags)
{
    // An event query never sets m_active, so asking before its first END is an invalid call.
    // Reading leaves m_issued set, so the same result can be fetched again.
    if (!m_issued) return m_active ? S_FALSE : D3DERR_INVALIDCALL;
    if (pData != nullptr && dwSize < GetDataSize()) return D3DERR_INVALIDCALL;
    VZGLDevice* device = Device();
    device->MakeCurrent();
    if (device->IsLost()) {
        // Direct3D answers lost queries as complete, with a zero result.
        if (pData != nullptr) *static_cast<DWORD*>(pData) = m_type == D3DQUERYTYPE_EVENT ? TRUE : 0;
        return D3D_OK;
    }
    if (m_type == D3DQUERYTYPE_EVENT) {
        const GLbitfield flush = (dwGetDataFlags & D3DGETDATA_FLUSH) ? GL_SYNC_FLUSH_COMMANDS_BIT : 0;
        // The timeout of 0 makes this a poll.
        const GLenum state = glClientWaitSync(m_fence, flush, 0);
        if (state == GL_TIMEOUT_EXPIRED) return S_FALSE;
        if (pData != nullptr) *static_cast<BOOL*>(pData) = TRUE;
        return D3D_OK;
    }
    GLuint available = 0;
    // Asking for GL_QUERY_RESULT too early would block until the GPU catches up, so availability
    // is tested first.
    glGetQueryObjectuiv(m_query, GL_QUERY_RESULT_AVAILABLE, &available);
    if (!available) {
        if (dwGetDataFlags & D3DGETDATA_FLUSH) glFlush();
        return S_FALSE;
    }
    GLuint samples = 0;
    glGetQueryObjectuiv(m_query, GL_QUERY_RESULT, &samples);
    if (pData != nullptr) *static_cast<DWORD*>(pData) = samples;
    return D3D_OK;
}

}  // namespace VZR::Platform

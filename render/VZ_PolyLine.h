// VZ_PolyLine: a line strip with a vertex buffer of its own, in screen space (pre-transformed
// pixels, 20-byte vertices) or in world space (16-byte vertices drawn through the current
// transforms); the outlines of the course features use it. The owner fills all capacity points
// (Lock, AddPoint, Unlock) before drawing: the whole buffer is drawn.
//
// The buffer lives in the default pool: after a device loss it is gone until the owner calls
// CreateVB and fills it again. Owned by its user; main thread.
#pragma once

#include "foundation/VZ_Vector3.h"
#include "platform/VZDirectX.h"
#include "render/VZ_DeviceRef.h"

namespace VZR {

class VZ_PolyLine {
public:
    explicit VZ_PolyLine(bool screenSpace);
    ~VZ_PolyLine();
    VZ_PolyLine(const VZ_PolyLine&) = delete;
    VZ_PolyLine& operator=(const VZ_PolyLine&) = delete;

    // Releases any buffer and makes one of that many points; without a buffer (a failed
    // creation) the line draws nothing.
    void CreateVB(int points);
    // Locks the whole buffer (discarding it) and starts counting again; the lock's result, 0
    // without a buffer.
    HRESULT Lock();
    // While locked, the next point; points beyond the capacity are dropped.
    void AddPoint(const VZ_Vector3& position, DWORD colour);
    void Unlock();
    // A line strip through all capacity points (nothing for fewer than two).
    void Draw();

    void Release();
    void InvalidateDeviceObjects();
    void RestoreDeviceObjects() { m_bLost = false; }

    int GetCapacity() const { return m_iCapacity; }
    int GetCount() const { return m_iCount; }
    bool IsLost() const { return m_bLost; }
    bool HasBuffer() const { return m_pxBuffer != nullptr; }

private:
    VertexBufferRef m_pxBuffer;
    int m_iCapacity = 0;
    BYTE* m_pWrite = nullptr;
    DWORD m_dwFVF;
    UINT m_uStride;
    int m_iCount = 0;
    bool m_bLost = false;
};

}  // namespace VZR

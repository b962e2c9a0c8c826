// VZ_SpeedTreeBaseBuffer: the device vertex and index buffers of one part of a tree model
// (branches, fronds or leaf cards), in the managed pool with 32-bit indices. The three part
// classes differ only in their vertex size and format. Owned by the model; main thread only.
#pragma once

#include "platform/VZDirectX.h"

namespace VZR {

class VZ_SpeedTreeBaseBuffer {
public:
    VZ_SpeedTreeBaseBuffer() = default;
    virtual ~VZ_SpeedTreeBaseBuffer();
    VZ_SpeedTreeBaseBuffer(const VZ_SpeedTreeBaseBuffer&) = delete;
    VZ_SpeedTreeBaseBuffer& operator=(const VZ_SpeedTreeBaseBuffer&) = delete;

    virtual UINT VertexSize() const = 0;
    virtual DWORD VertexFormat() const = 0;
    virtual const char* CallerText() const = 0;

    // Fills both buffers (an existing buffer is released first). False when the device is
    // missing or refuses; then nothing is bound later.
    bool Create(const void* pVertices, UINT uiVertexCount, const UINT* pIndices, UINT uiIndexCount);
    // Stream source, indices and vertex format, each only when it differs from the cached state.
    void Bind() const;

    IDirect3DVertexBuffer9* m_pxVertices = nullptr;
    IDirect3DIndexBuffer9* m_pxIndices = nullptr;
    UINT m_uiVertexCount = 0;
};

// Branch vertex: position, normal, five texture sets of 2, 4, 2, 3, 3 floats (80 bytes).
class VZ_SpeedTreeBranchBuffer : public VZ_SpeedTreeBaseBuffer {
public:
    static constexpr DWORD kFVF = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX5 | D3DFVF_TEXCOORDSIZE2(0) |
                                  D3DFVF_TEXCOORDSIZE4(1) | D3DFVF_TEXCOORDSIZE2(2) | D3DFVF_TEXCOORDSIZE3(3) |
                                  D3DFVF_TEXCOORDSIZE3(4);
    UINT VertexSize() const override { return 80; }
    DWORD VertexFormat() const override { return kFVF; }
    const char* CallerText() const override { return "SpeedTree Branch Buffer"; }
};

// Frond vertex: position, normal, two texture sets of 2 and 4 floats (48 bytes).
class VZ_SpeedTreeFrondBuffer : public VZ_SpeedTreeBaseBuffer {
public:
    static constexpr DWORD kFVF =
        D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX2 | D3DFVF_TEXCOORDSIZE2(0) | D3DFVF_TEXCOORDSIZE4(1);
    UINT VertexSize() const override { return 48; }
    DWORD VertexFormat() const override { return kFVF; }
    const char* CallerText() const override { return "SpeedTree Frond Buffer"; }
};

// Leaf-card vertex: position, normal, four texture sets of 4, 4, 3 and 4 floats (84 bytes).
class VZ_SpeedTreeLeafCardBuffer : public VZ_SpeedTreeBaseBuffer {
public:
    static constexpr DWORD kFVF = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX4 | D3DFVF_TEXCOORDSIZE4(0) |
                                  D3DFVF_TEXCOORDSIZE4(1) | D3DFVF_TEXCOORDSIZE3(2) | D3DFVF_TEXCOORDSIZE4(3);
    UINT VertexSize() const override { return 84; }
    DWORD VertexFormat() const override { return kFVF; }
    const char* CallerText() const override { return "SpeedTree Leaf Card Buffer"; }
};

}  // namespace VZR

// The renderer's holders for the device objects it owns: each owner keeps its buffers,
// textures, surfaces and effects in one of these (the platform's reference holder,
// platform/VZComRef.h) and never releases them by hand. Vertex and index buffers are released
// through the state cache, which forgets a buffer that is still bound (a new buffer may get the
// same address). Main thread.
#pragma once

#include "platform/VZComRef.h"
#include "platform/VZDirectX.h"
#include "platform/d3dxeffect/ID3DXEffect.h"

namespace VZR {

namespace VZ_Rendering {
// The state cache forgets its stream and index buffer when they are this buffer.
void ForgetIfBound(IDirect3DVertexBuffer9* buffer);
void ForgetIfBound(IDirect3DIndexBuffer9* buffer);
}  // namespace VZ_Rendering

struct VZ_ReleaseBoundBuffer {
    template <class T> void operator()(T* buffer) const
    {
        VZ_Rendering::ForgetIfBound(buffer);
        buffer->Release();
    }
};

using VertexBufferRef = Platform::ComRef<IDirect3DVertexBuffer9, VZ_ReleaseBoundBuffer>;
using IndexBufferRef = Platform::ComRef<IDirect3DIndexBuffer9, VZ_ReleaseBoundBuffer>;
using TextureRef = Platform::ComRef<IDirect3DTexture9>;
using SurfaceRef = Platform::ComRef<IDirect3DSurface9>;
using EffectRef = Platform::ComRef<ID3DXEffect>;
using QueryRef = Platform::ComRef<IDirect3DQuery9>;
using BufferRef = Platform::ComRef<ID3DXBuffer>;

}  // namespace VZR

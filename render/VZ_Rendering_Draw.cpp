// Draw wrappers, the built-in primitives' draws, the viewport.
#include "foundation/VZ_Log.h"
#include "foundation/VZ_Vector3.h"
#include "render/VZ_RenderingClient.h"
#include "render/VZ_RenderingState.h"

namespace VZR {

// Draws nothing and stays silent when there is no device or nothing to draw; FlushLines relies on
// this when its last batch is empty. A failed draw is logged and not returned, so the caller
// carries on either way.
void DrawPrims(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount)
{
    IDirect3DDevice9* device = RenderingState().pxDevice;
    if (device == nullptr || primitiveCount == 0) return;
    if (FAILED(device->DrawPrimitive(type, startVertex, primitiveCount)))
        LogMessage(u"ERROR WITH CALL TO DRAWPRIMITIVE\n   %d; %d; %d\n", static_cast<int>(type),
                   static_cast<int>(startVertex), static_cast<int>(primitiveCount));
}

// The indexed twin of DrawPrims, with the same early return and logging. minIndex and vertexCount
// give the range of vertices the indices may reach, counted from baseVertex, not the number of
// indices.
void DrawIndexedPrims(D3DPRIMITIVETYPE type, INT baseVertex, UINT minIndex, UINT vertexCount, UINT startIndex,
                      UINT primitiveCount)
{
    IDirect3DDevice9* device = RenderingState().pxDevice;
    if (device == nullptr || primitiveCount == 0) return;
    if (FAILED(device->DrawIndexedPrimitive(type, baseVertex, minIndex, vertexCount, startIndex, primitiveCount)))
        LogMessage(u"ERROR WITH CALL TO DRAWINDEXEDPRIMS\n   %d; %d; %d; %d; %d; %d\n", static_cast<int>(type),
                   static_cast<int>(baseVertex), static_cast<int>(minIndex), static_cast<int>(vertexCount),
                   static_cast<int>(startIndex), static_cast<int>(primitiveCount));
}

void ClearDevice(DWORD flags, D3DCOLOR colour, float z, DWORD stencil)
{
    IDirect3DDevice9* device = RenderingState().pxDevice;
    // A count of 0 with no rectangles clears the whole current viewport, so a smaller viewport
    // limits what is cleared.
    if (device != nullptr) device->Clear(0, nullptr, flags, colour, z, stencil);
}

namespace VZ_Rendering {

namespace {

// Binds format, stream and indices before drawing and leaves them bound afterwards. The caller
// sets up blending, textures and transforms; a missing buffer makes the call do nothing.
void DrawIndexedPrimitive(IDirect3DVertexBuffer9* vertices, IDirect3DIndexBuffer9* indices, UINT vertexCount,
                          UINT triangles)
{
    if (RenderingState().pxDevice == nullptr || vertices == nullptr || indices == nullptr) return;
    SetFVF(kPrimitiveFVF);
    SetStreamSource(vertices, 0, kPrimitiveStride);
    SetIndices(indices);
    DrawIndexedPrims(D3DPT_TRIANGLELIST, 0, 0, vertexCount, 0, triangles);
}

}  // namespace

void DrawSphere()
{
    VZ_RenderingState& s = RenderingState();
    DrawIndexedPrimitive(s.pxPrimitiveVB, s.pxPrimitiveIB, kSphereVertices, kSphereTriangles);
}

void DrawPrimitive2()
{
    VZ_RenderingState& s = RenderingState();
    DrawIndexedPrimitive(s.pxPrimitive2VB, s.pxPrimitive2IB, kCubeVertices, kCubeTriangles);
}

void DrawBigSquare()
{
    VZ_RenderingState& s = RenderingState();
    if (s.pxDevice == nullptr || s.pxBigSquareVB == nullptr) return;
    // The vertices are already in screen pixels, so the camera and world transforms have no effect
    // on them. The stride of 16 is four floats: x, y, z and rhw.
    SetFVF(D3DFVF_XYZRHW);
    SetStreamSource(s.pxBigSquareVB, 0, 16);
    DrawPrims(D3DPT_TRIANGLESTRIP, 0, 2);
}

// Blends one flat colour over the pixels the stencil has marked. Depth testing is turned off so
// that the scene's depth cannot hide the square, then both switches are set to fixed values at the
// end; the blend mode, stage states and texture factor stay as set here.
void DrawStencilShadowQuad()
{
    if (RenderingState().pxDevice == nullptr) return;
    SetZEnable(FALSE);
    SetStencilEnable(TRUE);
    SetBlendMode(1);
    // The colour is the factor alone: no texture left bound by an earlier draw counts in it.
    SetTexture(0, nullptr);
    SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TFACTOR);
    SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TFACTOR);
    // Turning stage 1 off ends the texture cascade, so stage 0 alone decides the result.
    SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    SetStencilRef(1);
    // The test compares the reference with the stored value: 1 <= stencil. Pixels holding 0 are
    // skipped, those holding 1 or more are drawn, and KEEP leaves their count unchanged.
    SetStencilFunc(D3DCMP_LESSEQUAL);
    SetStencilPass(D3DSTENCILOP_KEEP);
    // Black with alpha 0x40, which is 64 of 255 or about a quarter.
    SetTextureFactor(0x40000000);
    DrawBigSquare();
    SetZEnable(TRUE);
    SetStencilEnable(FALSE);
}

// Returns 1 once the device has taken the rectangle, 0 without a device or when the device rejects
// it as invalid. With clamp, the edges are limited, not the size: x = -10 and width = 100 on a 640
// wide back buffer give left 0, right 90 and so width 90.
int SetViewport(float x, float y, float width, float height, bool clamp)
{
    VZ_RenderingState& s = RenderingState();
    if (s.pxDevice == nullptr) return 0;
    D3DVIEWPORT9 viewport{};
    // Reading the current viewport first keeps its depth range, which is not changed here.
    s.pxDevice->GetViewport(&viewport);
    float left = x, top = y, right = x + width, bottom = y + height;
    if (clamp) {
        const float w = static_cast<float>(s.xBackBufferDesc.Width);
        const float h = static_cast<float>(s.xBackBufferDesc.Height);
        auto limit = [](float v, float hi) { return v < 0.0f ? 0.0f : (v > hi ? hi : v); };
        left = limit(left, w);
        right = limit(right, w);
        top = limit(top, h);
        bottom = limit(bottom, h);
    }
    // Position and size are cut to whole pixels separately: left 10.6 and right 20.4 give X 10 and
    // Width 9. The step through INT matters because converting a negative float straight to an
    // unsigned type is undefined.
    viewport.X = static_cast<DWORD>(static_cast<INT>(left));
    viewport.Y = static_cast<DWORD>(static_cast<INT>(top));
    viewport.Width = static_cast<DWORD>(static_cast<INT>(right - left));
    viewport.Height = static_cast<DWORD>(static_cast<INT>(bottom - top));
    if (s.pxDevice->SetViewport(&viewport) == D3DERR_INVALIDCALL) return 0;
    // Runs only after the device has accepted the new viewport.
    if (s.pxClient != nullptr) s.pxClient->RefreshCameraScreenMatrix();
    return 1;
}

// Goes back to the full back buffer as last recorded by CaptureDevice, keeping the depth range.
void ResetViewport()
{
    VZ_RenderingState& s = RenderingState();
    if (s.pxDevice == nullptr) return;
    D3DVIEWPORT9 viewport{};
    s.pxDevice->GetViewport(&viewport);
    viewport.X = 0;
    viewport.Y = 0;
    viewport.Width = s.xBackBufferDesc.Width;
    viewport.Height = s.xBackBufferDesc.Height;
    s.pxDevice->SetViewport(&viewport);
}

// Divides pixels by the back buffer size and passes z through: (320, 240) on 640 x 480 becomes
// (0.5, 0.5). Without a device or a known size the point comes back in pixels, which avoids a
// division by zero.
void ScreenToUnit(const VZ_Vector3& point, VZ_Vector3& out)
{
    VZ_RenderingState& s = RenderingState();
    if (s.pxDevice == nullptr || s.xBackBufferDesc.Width == 0 || s.xBackBufferDesc.Height == 0) {
        out = point;
        return;
    }
    out = VZ_Vector3(point.x / static_cast<float>(s.xBackBufferDesc.Width),
                     point.y / static_cast<float>(s.xBackBufferDesc.Height), point.z);
}

}  // namespace VZ_Rendering
}  // namespace VZR

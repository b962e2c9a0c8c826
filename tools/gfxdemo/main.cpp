// vzgfxdemo: a small program of the graphics stand-in. It opens a window (or runs headless
// when there is no display or VZ_HEADLESS=1), and draws a turning textured cube through the
// fixed-function pipeline with fog, over a blended 2D panel. Escape or closing the window
// ends it. Headless it draws a few frames and writes the last one as a PNG file.
//
// Usage: vzgfxdemo [output.png]   (the file is written headless only; default gfxdemo.png)
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/VZDirectX.h"
#include "platform/VZPlatformText.h"
#include "platform/framework/VZFramework.h"

using namespace VZR::Platform;

namespace {

// Field order and sizes have to match kCubeFvf, since the device reads raw memory: 12 bytes of
// position, 4 of diffuse colour, then 8 of texture coordinates, 24 in all.
struct CubeVertex {
    float x, y, z;
    DWORD colour;
    float u, v;
};
constexpr DWORD kCubeFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// Having rhw beside x, y and z marks these vertices as already transformed, so x and y are back
// buffer pixels and the matrices set for the cube don't touch them.
struct PanelVertex {
    float x, y, z, rhw;
    DWORD colour;
};
constexpr DWORD kPanelFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;

// SetRenderState takes a DWORD even for float states, so the bit pattern has to pass unchanged:
// 4.0f goes in as 0x40800000, where a plain cast would give 4.
DWORD FloatBits(float value)
{
    DWORD bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}

// The demo's device objects: a MANAGED texture and index buffer made once, a DEFAULT vertex
// buffer made on every reset and released on every loss, as the game's owners do.
class Demo {
public:
    ~Demo() { Release(); }

    // Once the texture exists, a reset goes straight to the vertex buffer. MakeVertices overwrites
    // m_vertices without releasing it, so OnLost has to run between two resets.
    HRESULT OnReset(IDirect3DDevice9* device)
    {
        if (m_texture == nullptr) {
            HRESULT result = MakeTexture(device);
            if (FAILED(result)) return result;
            result = MakeIndices(device);
            if (FAILED(result)) return result;
        }
        return MakeVertices(device);
    }

    // Direct3D 9 refuses a device reset while DEFAULT pool objects are alive, so the buffer must
    // go here. Clearing the pointer makes a repeated call harmless.
    void OnLost()
    {
        if (m_vertices != nullptr) m_vertices->Release();
        m_vertices = nullptr;
    }

    void Render(IDirect3DDevice9* device, double time)
    {
        D3DSURFACE_DESC back;
        IDirect3DSurface9* surface = nullptr;
        device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &surface);
        surface->GetDesc(&back);
        // GetBackBuffer adds a reference; keeping it would leak one each frame and hold the back
        // buffer across a reset.
        surface->Release();
        device->BeginScene();
        // The clear colour equals the fog colour in DrawCube, so the cube's far parts fade into
        // the background. Depth starts at 1.0, the farthest value.
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF374B69, 1.0f, 0);
        // The cube goes first because the panel blends with whatever is already in the back
        // buffer. The sizes are cast before dividing, as 800 / 600 in integers would give an
        // aspect of 1.
        DrawCube(device, static_cast<float>(time), static_cast<float>(back.Width) / static_cast<float>(back.Height));
        DrawPanel(device, static_cast<float>(back.Width), static_cast<float>(back.Height));
        device->EndScene();
    }

    // Both the destructor and main call this; the pointers are set to null, so the second call
    // finds nothing left to release.
    void Release()
    {
        OnLost();
        if (m_indices != nullptr) m_indices->Release();
        if (m_texture != nullptr) m_texture->Release();
        m_indices = nullptr;
        m_texture = nullptr;
    }

private:
    HRESULT MakeTexture(IDirect3DDevice9* device)
    {
        // Zero levels asks for the full mip chain, 64, 32, 16 and so on down to 1, which makes
        // seven levels for the loop below to fill.
        HRESULT result = D3DXCreateTexture(device, 64, 64, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &m_texture);
        if (FAILED(result)) return result;
        for (DWORD level = 0; level < m_texture->GetLevelCount(); ++level) {
            D3DLOCKED_RECT locked;
            D3DSURFACE_DESC desc;
            m_texture->GetLevelDesc(level, &desc);
            if (FAILED(m_texture->LockRect(level, &locked, nullptr, 0))) continue;
            for (UINT y = 0; y < desc.Height; ++y) {
                // Pitch counts bytes and may exceed the width times four, so the row is found by
                // byte arithmetic before the cast to DWORD.
                DWORD* row = reinterpret_cast<DWORD*>(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch);
                for (UINT x = 0; x < desc.Width; ++x) {
                    // Scaling by the level's own size keeps eight squares across as the levels
                    // shrink: x = 9 of 64 gives 72 / 64 = 1, and x = 3 of 16 gives 24 / 16 = 1.
                    const bool light = ((x * 8 / desc.Width) + (y * 8 / desc.Height)) % 2 == 0;
                    row[x] = light ? 0xFFF0E6C8 : 0xFF3C7846;
                }
            }
            m_texture->UnlockRect(level);
        }
        return D3D_OK;
    }

    HRESULT MakeIndices(IDirect3DDevice9* device)
    {
        // Six faces of two triangles with three corners each need 36 indices; WORD entries match
        // D3DFMT_INDEX16.
        HRESULT result = device->CreateIndexBuffer(36 * sizeof(WORD), D3DUSAGE_WRITEONLY, D3DFMT_INDEX16,
                                                   D3DPOOL_MANAGED, &m_indices, nullptr);
        if (FAILED(result)) return result;
        WORD* indices = nullptr;
        result = m_indices->Lock(0, 0, reinterpret_cast<void**>(&indices), 0);
        if (FAILED(result)) return result;
        for (WORD face = 0; face < 6; ++face) {
            // Each face owns four consecutive vertices in the order MakeVertices writes them. Face
            // 1 starts at 4 and gives 4, 5, 6 and 4, 6, 7, both keeping the winding of its
            // corners.
            const WORD first = static_cast<WORD>(face * 4);
            const WORD quad[6] = {first, static_cast<WORD>(first + 1), static_cast<WORD>(first + 2),
                                  first, static_cast<WORD>(first + 2), static_cast<WORD>(first + 3)};
            std::memcpy(indices + face * 6, quad, sizeof(quad));
        }
        return m_indices->Unlock();
    }

    HRESULT MakeVertices(IDirect3DDevice9* device)
    {
        // The cube needs 24 vertices rather than 8, because a corner shared by three faces has a
        // different shade and texture coordinate on each. The DYNAMIC usage is what permits the
        // DISCARD lock below.
        HRESULT result = device->CreateVertexBuffer(24 * sizeof(CubeVertex), D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY,
                                                    kCubeFvf, D3DPOOL_DEFAULT, &m_vertices, nullptr);
        if (FAILED(result)) return result;
        // The faces of the unit cube, clockwise seen from outside (Direct3D's front faces).
        static const float kFaces[6][4][3] = {
            {{-1, 1, 1}, {1, 1, 1}, {1, 1, -1}, {-1, 1, -1}},     {{-1, 1, -1}, {1, 1, -1}, {1, -1, -1}, {-1, -1, -1}},
            {{1, 1, -1}, {1, 1, 1}, {1, -1, 1}, {1, -1, -1}},     {{1, 1, 1}, {-1, 1, 1}, {-1, -1, 1}, {1, -1, 1}},
            {{-1, 1, 1}, {-1, 1, -1}, {-1, -1, -1}, {-1, -1, 1}}, {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}},
        };
        static const float kUV[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        // One shade per face, in the order of kFaces, from white on top to the darkest underneath.
        // With lighting off, these alone tell the faces apart.
        static const DWORD kShade[6] = {0xFFFFFFFF, 0xFFE0E0E0, 0xFFC8C8C8, 0xFFB0B0B0, 0xFFD8D8D8, 0xFF909090};
        CubeVertex* vertices = nullptr;
        result = m_vertices->Lock(0, 0, reinterpret_cast<void**>(&vertices), D3DLOCK_DISCARD);
        if (FAILED(result)) return result;
        for (int face = 0; face < 6; ++face)
            for (int corner = 0; corner < 4; ++corner)
                vertices[face * 4 + corner] = {kFaces[face][corner][0], kFaces[face][corner][1],
                                               kFaces[face][corner][2], kShade[face],
                                               kUV[corner][0],          kUV[corner][1]};
        return m_vertices->Unlock();
    }

    void DrawCube(IDirect3DDevice9* device, float time, float aspect)
    {
        D3DXMATRIX world, view, projection;
        // The angles come from the time itself, not from a step added per frame, so the turning
        // speed doesn't depend on the frame rate.
        D3DXMatrixRotationYawPitchRoll(&world, time * 0.9f, time * 0.4f, 0.0f);
        const D3DXVECTOR3 eye(0.0f, 1.5f, -5.0f), at(0.0f, 0.0f, 0.0f), up(0.0f, 1.0f, 0.0f);
        D3DXMatrixLookAtLH(&view, &eye, &at, &up);
        D3DXMatrixPerspectiveFovLH(&projection, 0.8f, aspect, 0.5f, 50.0f);
        device->SetTransform(D3DTS_WORLD, &world);
        device->SetTransform(D3DTS_VIEW, &view);
        device->SetTransform(D3DTS_PROJECTION, &projection);
        // DrawPanel leaves depth testing and culling off, blending on and another colour operation
        // in stage 0, so every state the cube relies on is set again each frame.
        device->SetRenderState(D3DRS_LIGHTING, FALSE);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
        device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        device->SetRenderState(D3DRS_FOGENABLE, TRUE);
        device->SetRenderState(D3DRS_FOGCOLOR, 0xFF374B69);
        device->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR);
        // The eye is about 5.2 from the cube's centre, where linear fog leaves (8 - 5.2) / 4, or
        // some 70%, of the cube's own colour.
        device->SetRenderState(D3DRS_FOGSTART, FloatBits(4.0f));
        device->SetRenderState(D3DRS_FOGEND, FloatBits(8.0f));
        device->SetTexture(0, m_texture);
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
        device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
        device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
        device->SetFVF(kCubeFvf);
        device->SetStreamSource(0, m_vertices, 0, sizeof(CubeVertex));
        device->SetIndices(m_indices);
        CheckDirectXResult(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 24, 0, 12));
        // DrawPanel sets neither fog nor texture, so both are switched off here.
        device->SetRenderState(D3DRS_FOGENABLE, FALSE);
        device->SetTexture(0, nullptr);
    }

    void DrawPanel(IDirect3DDevice9* device, float width, float height)
    {
        // At 800 x 600 the panel spans x from 16 to 400 and y from 528 to 584.
        const float left = 16.0f, top = height - 72.0f, right = width * 0.5f, bottom = height - 16.0f;
        // Corners run in strip order, left before right and top before bottom. The alpha falls
        // from 0xC0, about 75%, at the top to 0x80, about 50%, at the bottom.
        const PanelVertex panel[4] = {{left, top, 0.0f, 1.0f, 0xC0102030},
                                      {right, top, 0.0f, 1.0f, 0xC0102030},
                                      {left, bottom, 0.0f, 1.0f, 0x80305070},
                                      {right, bottom, 0.0f, 1.0f, 0x80305070}};
        device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
        device->SetFVF(kPanelFvf);
        CheckDirectXResult(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, panel, sizeof(PanelVertex)));
    }

    IDirect3DTexture9* m_texture = nullptr;
    IDirect3DIndexBuffer9* m_indices = nullptr;
    IDirect3DVertexBuffer9* m_vertices = nullptr;
};

bool SaveFrame(IDirect3DDevice9* device, const char* path)
{
    IDirect3DSurface9* back = nullptr;
    if (FAILED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back))) return false;
    const std::u16string widePath = ToUtf16(path);
    const HRESULT result = D3DXSaveSurfaceToFileW(widePath.c_str(), D3DXIFF_PNG, back, nullptr, nullptr);
    // Released before the result is checked, so the reference is given up on failure too.
    back->Release();
    CheckDirectXResult(result);
    return SUCCEEDED(result);
}

}  // namespace

int main(int argc, char** argv)
{
    const char* output = argc > 1 ? argv[1] : "gfxdemo.png";
    // Declared before the framework and the callbacks, which refer to it, so it is destroyed after
    // them.
    Demo demo;
    VZFramework framework;
    VZFrameworkCallbacks callbacks;
    callbacks.deviceReset = [&](IDirect3DDevice9* device, const D3DSURFACE_DESC&) { return demo.OnReset(device); };
    callbacks.deviceLost = [&]() { demo.OnLost(); };
    callbacks.frameRender = [&](IDirect3DDevice9* device, double time, float) { demo.Render(device, time); };
    callbacks.keyboard = [&](UINT key, bool down, bool) {
        if (key == 0x1B && down) framework.Shutdown(0);  // Escape
    };
    framework.SetCallbacks(callbacks);
    if (!framework.CreateWindow(u"Zorvik graphics demo", 800, 600)) {
        std::fprintf(stderr, "vzgfxdemo: no OpenGL 3.3 window and no headless EGL context\n");
        return 1;
    }
    VZDeviceSettings settings;
    settings.pp.BackBufferWidth = 800;
    settings.pp.BackBufferHeight = 600;
    settings.pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    settings.pp.BackBufferCount = 1;
    settings.pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    settings.pp.Windowed = TRUE;
    settings.pp.EnableAutoDepthStencil = TRUE;
    settings.pp.AutoDepthStencilFormat = D3DFMT_D24S8;
    const HRESULT created = framework.CreateDeviceFromSettings(settings);
    if (FAILED(created)) {
        CheckDirectXResult(created);
        return 1;
    }
    const bool headless = framework.IsHeadless();
    if (headless) {
        // Fixed time steps make the saved picture independent of the machine's speed, and the
        // frame limit ends a loop that has no window to close.
        framework.SetConstantFrameTime(true, 0.4f);
        framework.SetFrameLimit(3);
    }
    int exitCode = framework.MainLoop();
    if (headless) {
        // The frame is read back while the device still exists; a failed save turns the exit code
        // into 1.
        if (SaveFrame(framework.GetDevice(), output))
            std::printf("vzgfxdemo: headless; the last frame is in %s\n", output);
        else exitCode = 1;
    }
    demo.Release();  // every device object goes before the framework and its window
    return exitCode;
}

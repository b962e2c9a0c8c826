// Render targets, scenes, clears and surface copies of VZGLDevice.
#include <algorithm>
#include <vector>

#include "platform/d3d9/VZGLContext.h"
#include "platform/d3d9/VZGLDevice.h"
#include "platform/d3d9/VZGLSurface.h"
#include "platform/d3d9/VZGLTexture.h"
#include "platform/input/VZPlatformInput.h"

namespace VZR::Platform {

namespace {

// Tells whether a surface can serve as a colour target: created with render target usage, not a
// depth format and held on the GPU. The last test keeps out surfaces that live in memory.
bool IsColourTarget(const VZGLSurface& surface)
{
    return (surface.Desc().Usage & D3DUSAGE_RENDERTARGET) != 0 && !surface.IsDepth() && surface.IsOnGpu();
}

RECT Intersect(const RECT& a, const RECT& b)
{
    RECT r = {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    return r;
}

// Nearest or bilinear scaling of pixels of one 32, 16 or 8-bit format in memory.
void ScaleNearest(const BYTE* source, UINT sourceWidth, UINT sourceHeight, UINT sourcePitch, BYTE* target,
                  UINT targetWidth, UINT targetHeight, UINT targetPitch, UINT bytesPerPixel)
{
    // Takes the single source pixel under the centre of each target pixel. Shrinking 4 pixels to 2
    // reads (0 + 0.5) * 4 / 2 = 1 and (1 + 0.5) * 4 / 2 = 3; growing 2 to 4 reads 0, 0, 1, 1.
    for (UINT y = 0; y < targetHeight; ++y) {
        // The limit guards the last row against rounding. The source must be at least one pixel
        // high, because sourceHeight - 1 would wrap for 0.
        const UINT sy = std::min(sourceHeight - 1, static_cast<UINT>((y + 0.5) * sourceHeight / targetHeight));
        for (UINT x = 0; x < targetWidth; ++x) {
            const UINT sx = std::min(sourceWidth - 1, static_cast<UINT>((x + 0.5) * sourceWidth / targetWidth));
            // Pitches are in bytes and may exceed the row's pixels. The casts widen the products
            // to size_t before they are multiplied.
            std::copy_n(source + static_cast<size_t>(sy) * sourcePitch + static_cast<size_t>(sx) * bytesPerPixel,
                        bytesPerPixel,
                        target + static_cast<size_t>(y) * targetPitch + static_cast<size_t>(x) * bytesPerPixel);
        }
    }
}

}  // namespace

// --- Targets ---------------------------------------------------------------------------------

HRESULT VZGLDevice::SetRenderTarget(DWORD RenderTargetIndex, IDirect3DSurface9* pRenderTarget)
{
    if (RenderTargetIndex >= kMaxRenderTargets) return D3DERR_INVALIDCALL;
    VZGLSurface* surface = AsSurface(pRenderTarget);
    // AsSurface gives null both for null and for a surface that is not ours, so the original
    // pointer decides which it was: null may unbind a target, a foreign surface is an error.
    if (pRenderTarget != nullptr && (surface == nullptr || !IsColourTarget(*surface))) return D3DERR_INVALIDCALL;
    // The first target may be replaced but not removed; SetViewport reads its description without
    // a null test.
    if (RenderTargetIndex == 0 && surface == nullptr) return D3DERR_INVALIDCALL;
    Rebind(m_renderTargets[RenderTargetIndex], surface);
    if (RenderTargetIndex == 0) {
        // A new first target takes the whole target as viewport and scissor rectangle.
        const D3DSURFACE_DESC& desc = surface->Desc();
        // This happens even when the same surface is set again, so a viewport chosen by the caller
        // must be set after the target and not before.
        m_state.viewport = {0, 0, desc.Width, desc.Height, 0.0f, 1.0f};
        m_state.scissor = {0, 0, static_cast<LONG>(desc.Width), static_cast<LONG>(desc.Height)};
        m_dirty |= kDirtyViewport | kDirtyParams | kDirtyRaster;
    }
    return D3D_OK;
}

HRESULT VZGLDevice::GetRenderTarget(DWORD RenderTargetIndex, IDirect3DSurface9** ppRenderTarget)
{
    if (ppRenderTarget == nullptr || RenderTargetIndex >= kMaxRenderTargets) return D3DERR_INVALIDCALL;
    *ppRenderTarget = m_renderTargets[RenderTargetIndex];
    // Index 0 cannot be emptied through SetRenderTarget, so this mostly concerns the further
    // targets, which may be unbound.
    if (*ppRenderTarget == nullptr) return D3DERR_NOTFOUND;
    (*ppRenderTarget)->AddRef();
    return D3D_OK;
}

HRESULT VZGLDevice::SetDepthStencilSurface(IDirect3DSurface9* pNewZStencil)
{
    VZGLSurface* surface = AsSurface(pNewZStencil);
    // Null passes and detaches the depth buffer; Clear then refuses to clear depth or stencil.
    if (pNewZStencil != nullptr && (surface == nullptr || !surface->IsDepth() || !surface->IsOnGpu()))
        return D3DERR_INVALIDCALL;
    Rebind(m_depthStencil, surface);
    m_dirty |= kDirtyRaster;  // the stencil test depends on the surface having stencil
    return D3D_OK;
}

HRESULT VZGLDevice::GetDepthStencilSurface(IDirect3DSurface9** ppZStencilSurface)
{
    if (ppZStencilSurface == nullptr) return D3DERR_INVALIDCALL;
    *ppZStencilSurface = m_depthStencil;
    if (m_depthStencil == nullptr) return D3DERR_NOTFOUND;
    m_depthStencil->AddRef();
    return D3D_OK;
}

bool VZGLDevice::HasStencil() const
{
    // False both without a depth surface and with one whose format lacks stencil bits.
    return m_depthStencil != nullptr && m_depthStencil->Format().stencil;
}

HRESULT VZGLDevice::BeginScene()
{
    // Scenes do not nest. StretchRect reads the same flag to refuse depth copies inside a scene.
    if (m_inScene) return D3DERR_INVALIDCALL;
    m_inScene = true;
    return D3D_OK;
}

HRESULT VZGLDevice::EndScene()
{
    if (!m_inScene) return D3DERR_INVALIDCALL;
    // Cleared before the test for a lost device, so that begin and end stay paired even while no
    // GL work is done.
    m_inScene = false;
    if (!m_lost) {
        MakeCurrent();
        // Hands the queued commands to GL for execution without waiting for them to finish.
        glFlush();
    }
    return D3D_OK;
}

// --- Clear ----------------------------------------------------------------------------------

HRESULT VZGLDevice::Clear(DWORD Count, const D3DRECT* pRects, DWORD Flags, D3DCOLOR Color, float Z, DWORD Stencil)
{
    if (Count > 0 && pRects == nullptr) return D3DERR_INVALIDCALL;
    if ((Flags & ~(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) != 0 || Flags == 0)
        return D3DERR_INVALIDCALL;
    if ((Flags & D3DCLEAR_ZBUFFER) && m_depthStencil == nullptr) return D3DERR_INVALIDCALL;
    if ((Flags & D3DCLEAR_STENCIL) && !HasStencil()) return D3DERR_INVALIDCALL;
    // Comes after the argument checks, so a bad call fails on a lost device as well; a valid one
    // succeeds without drawing.
    if (m_lost) return D3D_OK;
    MakeCurrent();
    m_targets->BindDraw(m_renderTargets, m_depthStencil);
    // Paired with EndCopy at the end. No return stands between the two here or in the copy methods
    // below, and an added early exit must keep the pair whole.
    BeginCopy();
    GLbitfield mask = 0;
    if (Flags & D3DCLEAR_TARGET) {
        mask |= GL_COLOR_BUFFER_BIT;
        // D3DCOLOR holds alpha, red, green and blue from the top byte down: 0x80FF0000 gives alpha
        // 128 / 255, about 0.5, red 1.0, and no green or blue.
        glClearColor(static_cast<float>((Color >> 16) & 0xFF) / 255.0f,
                     static_cast<float>((Color >> 8) & 0xFF) / 255.0f, static_cast<float>(Color & 0xFF) / 255.0f,
                     static_cast<float>(Color >> 24) / 255.0f);
    }
    if (Flags & D3DCLEAR_ZBUFFER) {
        mask |= GL_DEPTH_BUFFER_BIT;
        glClearDepth(std::clamp(Z, 0.0f, 1.0f));
    }
    if (Flags & D3DCLEAR_STENCIL) {
        mask |= GL_STENCIL_BUFFER_BIT;
        // Keeps the low 8 bits, so 0x1FF clears to 0xFF.
        glClearStencil(static_cast<GLint>(Stencil & 0xFF));
    }
    // Direct3D clears the viewport, within the scissor rectangle while the scissor test is on.
    const D3DVIEWPORT9& vp = m_state.viewport;
    // Right and bottom are exclusive: X = 10 with Width = 100 gives 10..110.
    RECT area = {static_cast<LONG>(vp.X), static_cast<LONG>(vp.Y), static_cast<LONG>(vp.X + vp.Width),
                 static_cast<LONG>(vp.Y + vp.Height)};
    if (m_state.renderStates[D3DRS_SCISSORTESTENABLE]) area = Intersect(area, m_state.scissor);
    if (Count == 0) {
        // glClear ignores the GL viewport but obeys the scissor test, so the area is applied as a
        // scissor rectangle even when the caller's own scissor test is off.
        m_pipeline->SetScissor(true, area);
        glClear(mask);
    } else {
        for (DWORD i = 0; i < Count; ++i) {
            const RECT rect = {pRects[i].x1, pRects[i].y1, pRects[i].x2, pRects[i].y2};
            // Each rectangle is cut to the area: 600..700 in a target area of 0..640 clears
            // 600..640, and one wholly outside clears nothing.
            m_pipeline->SetScissor(true, Intersect(area, rect));
            glClear(mask);
        }
    }
    EndCopy();
    return D3D_OK;
}

// --- Copies -----------------------------------------------------------------------------------

HRESULT VZGLDevice::GetRenderTargetData(IDirect3DSurface9* pRenderTarget, IDirect3DSurface9* pDestSurface)
{
    VZGLSurface* source = AsSurface(pRenderTarget);
    VZGLSurface* target = AsSurface(pDestSurface);
    if (source == nullptr || target == nullptr || !IsColourTarget(*source)) return D3DERR_INVALIDCALL;
    const D3DSURFACE_DESC& from = source->Desc();
    const D3DSURFACE_DESC& to = target->Desc();
    // The copy neither scales nor converts, so size and format must match exactly and the
    // destination must be in system memory.
    if (to.Pool != D3DPOOL_SYSTEMMEM || from.Width != to.Width || from.Height != to.Height || from.Format != to.Format)
        return D3DERR_INVALIDCALL;
    // Unlike Clear and StretchRect, this reports the loss, because the caller is about to read
    // pixels that were never delivered.
    if (m_lost) return D3DERR_DEVICELOST;
    MakeCurrent();
    BeginCopy();
    const RECT rect = source->FullRect();
    const UINT pitch = FormatRowPitch(source->Format(), from.Width);
    std::vector<BYTE> pixels(static_cast<size_t>(pitch) * from.Height);
    // Both steps use the same pitch, so the rows line up. If reading fails, the destination is not
    // written.
    const bool ok = source->ReadPixels(rect, pixels.data(), pitch, pixels.size()) &&
                    target->WritePixels(rect, pixels.data(), pitch);
    EndCopy();
    return ok ? D3D_OK : D3DERR_DRIVERINTERNALERROR;
}

HRESULT VZGLDevice::GetFrontBufferData(UINT iSwapChain, IDirect3DSurface9* pDestSurface)
{
    VZGLSurface* target = AsSurface(pDestSurface);
    if (iSwapChain != 0 || target == nullptr) return D3DERR_INVALIDCALL;
    const D3DSURFACE_DESC& desc = target->Desc();
    // The code below works with 4 bytes for each pixel in blue, green, red, alpha order, which is
    // why this one format is accepted.
    if (desc.Format != D3DFMT_A8R8G8B8 || (desc.Pool != D3DPOOL_SYSTEMMEM && desc.Pool != D3DPOOL_SCRATCH))
        return D3DERR_INVALIDCALL;
    if (m_lost) return D3DERR_DEVICELOST;
    MakeCurrent();
    BeginCopy();
    std::vector<BYTE> front(static_cast<size_t>(m_frontWidth) * m_frontHeight * 4);
    const bool ok = m_targets->ReadTexture(m_frontTexture, m_frontWidth, m_frontHeight, front.data(), m_frontWidth * 4,
                                           front.size());
    // Closes the copy before the result is tested, so that the failing path does not leave it
    // open.
    EndCopy();
    if (!ok) return D3DERR_DRIVERINTERNALERROR;
    // The surface is the screen: black, with the window's frame at the window's place.
    const UINT pitch = desc.Width * 4;
    std::vector<BYTE> screen(static_cast<size_t>(pitch) * desc.Height, 0);
    // Alpha is the fourth byte of each pixel; setting it makes the black background opaque.
    for (size_t i = 3; i < screen.size(); i += 4) screen[i] = 0xFF;
    int left = 0, top = 0;
    m_context->GetScreenPosition(left, top);
    for (UINT y = 0; y < m_frontHeight; ++y) {
        // Signed, because the window may lie partly off the screen: with left = -10 the columns 0
        // to 9 are skipped and column 10 lands at screen column 0.
        const long sy = top + static_cast<long>(y);
        if (sy < 0 || sy >= static_cast<long>(desc.Height)) continue;
        for (UINT x = 0; x < m_frontWidth; ++x) {
            const long sx = left + static_cast<long>(x);
            if (sx < 0 || sx >= static_cast<long>(desc.Width)) continue;
            std::copy_n(&front[(static_cast<size_t>(y) * m_frontWidth + x) * 4], 4,
                        &screen[static_cast<size_t>(sy) * pitch + static_cast<size_t>(sx) * 4]);
        }
    }
    // Drawn after the frame, which would otherwise cover it, and before the pixels go to the
    // surface.
    DrawSoftwareCursor(screen, desc.Width, desc.Height, left, top);
    return target->WritePixels(target->FullRect(), screen.data(), pitch) ? D3D_OK : D3DERR_INVALIDCALL;
}

// The cursor of a screen without a system cursor, blended over the screen at the input's cursor
// position (client coordinates from the window's place on the screen).
void VZGLDevice::DrawSoftwareCursor(std::vector<BYTE>& screen, UINT width, UINT height, int left, int top) const
{
    int hotX = 0, hotY = 0;
    // Null means there is no software cursor to draw. The image is read as 32 rows of 32 pixels
    // with alpha in the top byte.
    const uint32_t* cursor = m_context->GetSoftwareCursor(hotX, hotY);
    if (cursor == nullptr) return;
    int x = 0, y = 0;
    GetInputCursorPosition(x, y);
    for (int cy = 0; cy < 32; ++cy) {
        // The hot spot, not the image's corner, sits at the cursor position: with top 100, y 50
        // and hotY 4 the first row falls on screen row 146. Parts beyond the edges are skipped
        // pixel by pixel.
        const long sy = top + y - hotY + cy;
        if (sy < 0 || sy >= static_cast<long>(height)) continue;
        for (int cx = 0; cx < 32; ++cx) {
            const long sx = left + x - hotX + cx;
            if (sx < 0 || sx >= static_cast<long>(width)) continue;
            const uint32_t c = cursor[cy * 32 + cx];
            const uint32_t a = c >> 24;
            if (a == 0) continue;
            BYTE* p = &screen[(static_cast<size_t>(sy) * width + static_cast<size_t>(sx)) * 4];
            for (int k = 0; k < 3; ++k) {
                const uint32_t source = (c >> (8 * k)) & 0xFF;  // blue, green, red: the bytes' order
                // Weights cursor and screen by alpha, with 127 added to round to the nearest
                // value: 200 at alpha 128 over 100 gives (25600 + 12700 + 127) / 255 = 150. The
                // fourth byte is left alone, so the screen stays opaque.
                p[k] = static_cast<BYTE>((source * a + p[k] * (255 - a) + 127) / 255);
            }
        }
    }
}

HRESULT VZGLDevice::StretchRect(IDirect3DSurface9* pSourceSurface, const RECT* pSourceRect,
                                IDirect3DSurface9* pDestSurface, const RECT* pDestRect, D3DTEXTUREFILTERTYPE Filter)
{
    VZGLSurface* source = AsSurface(pSourceSurface);
    VZGLSurface* target = AsSurface(pDestSurface);
    if (source == nullptr || target == nullptr || source == target) return D3DERR_INVALIDCALL;
    // Default pool does not imply GPU storage: CreateOffscreenPlainSurface builds its surfaces in
    // memory for this pool too, hence the two branches below.
    if (source->Desc().Pool != D3DPOOL_DEFAULT || target->Desc().Pool != D3DPOOL_DEFAULT) return D3DERR_INVALIDCALL;
    // None, point and linear are numbered 0 to 2; the higher filters are refused.
    if (Filter > D3DTEXF_LINEAR) return D3DERR_INVALIDCALL;
    const RECT sourceRect = pSourceRect != nullptr ? *pSourceRect : source->FullRect();
    const RECT targetRect = pDestRect != nullptr ? *pDestRect : target->FullRect();
    if (!source->IsValidRect(sourceRect) || !target->IsValidRect(targetRect)) return D3DERR_INVALIDCALL;
    if (source->IsDepth() != target->IsDepth()) return D3DERR_INVALIDCALL;
    if (source->IsDepth()) {
        // Depth copies: whole surfaces of one size and format, outside a scene.
        if (m_inScene || pSourceRect != nullptr || pDestRect != nullptr ||
            source->Desc().Format != target->Desc().Format || source->Desc().Width != target->Desc().Width ||
            source->Desc().Height != target->Desc().Height)
            return D3DERR_INVALIDCALL;
    }
    if (m_lost) return D3D_OK;
    MakeCurrent();
    BeginCopy();
    // Stays false when neither branch applies, such as surfaces in memory with differing formats,
    // and the call then ends as invalid.
    bool ok = false;
    if (source->IsOnGpu() && target->IsOnGpu()) {
        // Both surfaces are on the GPU here, so the blit can scale; none and point both select the
        // unfiltered path.
        ok = m_targets->Blit(*source, sourceRect, *target, targetRect, Filter == D3DTEXF_LINEAR);
    } else if (source->Desc().Format == target->Desc().Format && source->Format().bytesPerPixel != 0) {
        // Plain surfaces in memory: same format only, scaled by nearest pixel.
        const UINT bpp = source->Format().bytesPerPixel;
        const UINT sw = static_cast<UINT>(sourceRect.right - sourceRect.left);
        const UINT sh = static_cast<UINT>(sourceRect.bottom - sourceRect.top);
        const UINT tw = static_cast<UINT>(targetRect.right - targetRect.left);
        const UINT th = static_cast<UINT>(targetRect.bottom - targetRect.top);
        // Holds just the two rectangles, packed without padding, so each pitch is the width times
        // bpp. If reading fails, the target keeps its pixels.
        std::vector<BYTE> from(static_cast<size_t>(sw) * sh * bpp), to(static_cast<size_t>(tw) * th * bpp);
        if (source->ReadPixels(sourceRect, from.data(), sw * bpp, from.size())) {
            ScaleNearest(from.data(), sw, sh, sw * bpp, to.data(), tw, th, tw * bpp, bpp);
            ok = target->WritePixels(targetRect, to.data(), tw * bpp);
        }
    }
    EndCopy();
    return ok ? D3D_OK : D3DERR_INVALIDCALL;
}

}  // namespace VZR::Platform

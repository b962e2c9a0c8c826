// The sun, its occlusion queries, the glare and the lens flares.
#include <cmath>

#include "foundation/VZ_Geometry.h"
#include "render/VZ_Quad2D.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_SceneView.h"
#include "render/VZ_Texture.h"
#include "scenery/sky/VZ_PointSprite.h"
#include "scenery/sky/VZ_Sky.h"
#include "scenery/sky/VZ_SkySettings.h"
#include "scenery/sky/VZ_TextureStages.h"

namespace VZR {

namespace {

// The glare and the ghosts share this one layer.
constexpr int kFlareLayer = 96;

// A channel fraction back to a byte: 255 from 1 up, 0 from 0 down, else rounded.
DWORD ToByte(float x)
{
    if (x >= 1.0f) return 255;
    if (x <= 0.0f) return 0;
    return static_cast<DWORD>(x * 255.0f + 0.5f);
}

// Scales one byte of a packed colour and leaves it in its own place, so callers can OR the
// channels together. With shift 16 and k 0.5, 0x00800000 becomes 0x00400000.
DWORD ScaleChannel(DWORD colour, int shift, float k)
{
    return ToByte(((colour >> shift) & 0xFF) / 255.0f * k) << shift;
}

// The result of a pending query when it has arrived; false while it is still on its way.
bool FetchQuery(IDirect3DQuery9* query, DWORD& count)
{
    // The count is written only on success, so a result still pending leaves the caller's last
    // measurement in use. The flush flag pushes the commands out, without which polling might
    // never finish.
    DWORD value = 0;
    if (query->GetData(&value, sizeof value, D3DGETDATA_FLUSH) != S_OK) return false;
    count = value;
    return true;
}

// Centres a square of half-width half, in pixels, on (cx, cy). It is only queued here and reaches
// the screen when the quads are flushed.
void QueueQuad(const VZ_Texture* texture, float cx, float cy, float half, DWORD colour, int preset)
{
    VZ_Quad2D quad;
    quad.Initialise();
    quad.SetCorners(cx - half, cy - half, cx + half, cy + half);
    quad.SetUVCorners(0.0f, 0.0f, 1.0f, 1.0f);
    quad.SetColour(colour);
    quad.SetTexture(texture);
    quad.iLayer = kFlareLayer;
    VZ_Rendering::AddQuad(quad, preset);
}

}  // namespace

void VZ_Sky::SetSunTextureStages() const
{
    SetTextureTimesDiffuseStages();
}

// Squeezes the viewport's depth range to 1.0, so the sprite lies on the far plane despite its real
// distance of 750 and any nearer depth already written can hide it. The caller's viewport is put
// back afterwards.
void VZ_Sky::RenderSunSprite()
{
    IDirect3DDevice9* device = VZ_Rendering::GetDevice();
    if (m_pxSun == nullptr || device == nullptr) return;
    D3DVIEWPORT9 saved{};
    device->GetViewport(&saved);
    D3DVIEWPORT9 far = saved;
    far.MinZ = far.MaxZ = 1.0f;
    device->SetViewport(&far);
    m_pxSun->Render(1);
    device->SetViewport(&saved);
}

// Must run before RenderLensFlares in a frame: it sets the sprite's colour and position and the
// screen position that the flares use. When issue is false or occlusion queries are switched off,
// it draws nothing and only updates those values.
void VZ_Sky::RenderSun(bool issue)
{
    if (m_pxSun == nullptr) return;
    VZ_Rendering::SetZWrite(FALSE);

    const float cover = GetSceneCloudCover();
    const DWORD sunColour = m_pxSettings != nullptr ? m_pxSettings->dwSunColour : 0xFFFFFFFFu;
    // Cloud fades the sun through its alpha: a cover of 0.25 gives 0.75 * 255 = 191.
    const DWORD alpha = static_cast<DWORD>((1.0f - cover) * 255.0f) & 0xFF;
    m_pxSun->m_dwColour = (alpha << 24) | (sunColour & 0x00FFFFFFu);
    m_pxSun->m_fSize = 50.0f;

    const VZ_SceneCamera& camera = GetSceneCamera();
    // The offset is added to the camera's position, so the sun keeps its direction and apparent
    // size wherever the camera moves. Without settings it stands straight overhead.
    VZ_Vector3 offset{0.0f, 750.0f, 0.0f};
    if (m_pxSettings != nullptr)
        SphericalToVector(offset, 750.0f, m_pxSettings->vSunPosition.y, m_pxSettings->vSunPosition.z);
    m_pxSun->m_vPosition = camera.vPosition + offset;
    SetSunTextureStages();

    if (issue && m_xDesc.iOcclusion != 0) {
        IDirect3DQuery9* query = VZ_Rendering::GetOcclusionQuery(0);
        if (!VZ_Rendering::OcclusionQueriesSupported() || query == nullptr) {
            RenderSunSprite();
        } else {
            // A new measurement starts only once the previous one has been fetched, since issuing
            // the query again would lose its result. Until then the old total stays valid.
            if (m_bTotalPending && FetchQuery(query, m_dwTotalPixels)) m_bTotalPending = false;
            if (!m_bTotalPending) {
                // Every pixel the sun would cover, whatever stands in front of it.
                // The alpha test counts the sprite's shape whatever an earlier draw left
                // (as the device starts), so the count does not change with the draws before it
                // and the draw keeps the one program.
                VZ_Rendering::SetColourWrite(0);
                const DWORD oldFunc = VZ_Rendering::SetZFunc(D3DCMP_ALWAYS);
                const DWORD oldAlphaTest = VZ_Rendering::SetAlphaTest(TRUE);
                query->Issue(D3DISSUE_BEGIN);
                m_pxSun->Render(1);
                query->Issue(D3DISSUE_END);
                // Colour writing returns to all four channels whatever it was before, while the
                // depth function and alpha test get their saved values back.
                VZ_Rendering::SetColourWrite(D3DCOLORWRITEENABLE_RED | D3DCOLORWRITEENABLE_GREEN |
                                             D3DCOLORWRITEENABLE_BLUE | D3DCOLORWRITEENABLE_ALPHA);
                VZ_Rendering::SetZFunc(oldFunc);
                VZ_Rendering::SetAlphaTest(oldAlphaTest);
                m_bTotalPending = true;
            }
        }
    }

    VZ_Vector3 d = m_pxSun->m_vPosition - camera.vPosition;
    d.Normalise();
    // A point behind the camera would still project to a plausible screen position, mirrored, so
    // it is rejected before the transform and the last screen position is kept.
    if (DotVector3(d, camera.vForward) < 0.0f) {
        m_bSunInFront = false;
    } else {
        D3DXVECTOR3 world(m_pxSun->m_vPosition.x, m_pxSun->m_vPosition.y, m_pxSun->m_vPosition.z), clip;
        D3DXVec3TransformCoord(&clip, &world, &camera.xViewProjection);
        const D3DSURFACE_DESC& back = VZ_Rendering::GetBackBufferDesc();
        // Maps clip space from -1..1 to pixels, with y turned over because screen rows run
        // downwards. On a 200 by 100 buffer, clip (0.5, 0.5) becomes (150, 25).
        m_fSunX = (clip.x + 1.0f) * 0.5f * back.Width;
        m_fSunY = (1.0f - clip.y) * 0.5f * back.Height;
        m_bSunInFront = true;
    }
    VZ_Rendering::SetZWrite(TRUE);
}

// Draws the sprite against the scene's depth, then adds glare and flares by how much of it was
// seen.
void VZ_Sky::RenderLensFlares(bool issue)
{
    if (m_xDesc.iSun == 0) return;
    SetSunTextureStages();
    if (m_xDesc.iOcclusion == 0) {
        VZ_Rendering::SetZWrite(FALSE);
        RenderSunSprite();
        VZ_Rendering::SetZWrite(TRUE);
    } else {
        IDirect3DQuery9* query = VZ_Rendering::GetOcclusionQuery(1);
        // A view that does not measure still shows the sun, but leaves the counts alone and gets
        // no glare or flares.
        if (!issue || query == nullptr) {
            VZ_Rendering::SetZWrite(FALSE);
            RenderSunSprite();
            VZ_Rendering::SetZWrite(TRUE);
            return;
        }
        if (m_bVisiblePending && FetchQuery(query, m_dwVisiblePixels)) m_bVisiblePending = false;
        if (!m_bVisiblePending) {
            // Counted with the alpha test on, as the total is: the sprite's disc, not its square,
            // whatever the draw before left.
            const DWORD oldAlphaTest = VZ_Rendering::SetAlphaTest(TRUE);
            query->Issue(D3DISSUE_BEGIN);
            VZ_Rendering::SetZWrite(FALSE);
            RenderSunSprite();
            VZ_Rendering::SetZWrite(TRUE);
            query->Issue(D3DISSUE_END);
            VZ_Rendering::SetAlphaTest(oldAlphaTest);
            m_bVisiblePending = true;
        } else {
            // The sun must appear in every frame, so it is drawn outside the query while the
            // earlier result is awaited.
            VZ_Rendering::SetZWrite(FALSE);
            RenderSunSprite();
            VZ_Rendering::SetZWrite(TRUE);
        }
        // These counts come from the latest results fetched, so the flares can lag the picture by
        // a frame or more.
        if (!m_bSunInFront || m_dwTotalPixels == 0 || m_dwVisiblePixels == 0) return;
    }
    const float intensity = GetFlareIntensity();
    VZ_Rendering::SetZWrite(FALSE);
    RenderGlare(intensity);
    RenderFlareSprites(intensity);
    VZ_Rendering::SetZWrite(TRUE);
}

// Combines visibility, distance from the screen's centre and cloud into 0..1. On a 200 by 100
// buffer with the sun at (150, 50) and 300 of 400 pixels visible, the base is 300 / (400 * 0.75) =
// 1, the edge factor 0.5 and the result 0.5 under a clear sky.
float VZ_Sky::GetFlareIntensity() const
{
    float base = m_xDesc.fFlareBase;
    if (m_xDesc.iOcclusion != 0)
        base = m_dwTotalPixels == 0
                   ? 0.0f
                   : static_cast<float>(m_dwVisiblePixels) / (static_cast<float>(m_dwTotalPixels) * 0.75f);
    const D3DSURFACE_DESC& back = VZ_Rendering::GetBackBufferDesc();
    const float width = back.Width > 0 ? static_cast<float>(back.Width) : 1.0f;
    const float height = back.Height > 0 ? static_cast<float>(back.Height) : 1.0f;
    const float u = m_fSunX / width, v = m_fSunY / height;
    const float eu = std::fmin(std::fabs(2.0f * u - 1.0f), 1.0f);
    const float ev = std::fmin(std::fabs(2.0f * v - 1.0f), 1.0f);
    float f = (1.0f - std::fmax(eu, ev)) * base;
    // Clamping follows the edge factor, so a fully visible sun, with a base of 1.33, keeps full
    // strength until it is a quarter of the way to an edge.
    f = f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
    return (1.0f - GetSceneCloudCover()) * f;
}

void VZ_Sky::RenderGlare(float intensity)
{
    const float width = static_cast<float>(VZ_Rendering::GetBackBufferDesc().Width);
    const float glareSize = m_pxSettings != nullptr ? m_pxSettings->fGlareSize : 1.0f;
    // With a size factor of 1 the quad spans two thirds of the screen's width: half is 320 on a
    // buffer 960 wide.
    const float half = glareSize * width / 3.0f;
    const DWORD glare = GetGlareColour();
    const DWORD alpha = static_cast<DWORD>(intensity * 255.0f) & 0xFF;
    // Intensity dims both alpha and colour. White at 0.5 gives 0x7F808080, as alpha is truncated
    // and the channels are rounded.
    const DWORD colour = (alpha << 24) | ScaleChannel(glare, 16, intensity) | ScaleChannel(glare, 8, intensity) |
                         ScaleChannel(glare, 0, intensity);
    QueueQuad(m_pxGlare, m_fSunX, m_fSunY, half, colour, 2);
}

void VZ_Sky::RenderFlareSprites(float intensity)
{
    const D3DSURFACE_DESC& back = VZ_Rendering::GetBackBufferDesc();
    const float cx = back.Width * 0.5f, cy = back.Height * 0.5f;
    // Points from the sun to the centre, so negative distances in the table lie on the sun's side
    // and positive ones opposite. With the centre at (100, 50) and the sun at (40, 20), -1 lands
    // on the sun and 0.5 on (130, 65).
    const float dx = cx - m_fSunX, dy = cy - m_fSunY;
    const float length = std::sqrt(dx * dx + dy * dy);
    // A sun on the exact centre has no direction: every ghost sits on it.
    const float ux = length > 1e-4f ? dx / length : 0.0f, uy = length > 1e-4f ? dy / length : 0.0f;
    const DWORD glare = GetGlareColour();
    const float k = intensity * 0.75f;
    const DWORD colour =
        ScaleChannel(glare, 24, k) | ScaleChannel(glare, 16, k) | ScaleChannel(glare, 8, k) | ScaleChannel(glare, 0, k);
    // Texture, size in pixels, signed distance from the centre along d in units of L.
    const struct {
        // Index into m_apxFlares, so it must stay within 0..3.
        int texture;
        float size, along;
    } flares[] = {{0, 128, -1.0f}, {1, 64, -0.5f},       {0, 32, -1.0f / 3.0f}, {2, 128, -1.0f / 8.0f},
                  {0, 64, 0.5f},   {3, 32, 1.0f / 4.0f}, {1, 32, 1.0f / 5.5f}};
    for (const auto& f : flares)
        QueueQuad(m_apxFlares[f.texture], cx + ux * length * f.along, cy + uy * length * f.along, f.size * 0.5f, colour,
                  6);
}

}  // namespace VZR

/*
 * Draws a wind-driven cloud dome and answers density queries from a CPU copy of the cloud
 * texture's alpha. LoadTexture fetches the picture and has CreateLookupTexture fill the byte
 * table, Scroll advances the angle and offset each frame, and both Render and DensityAt read those
 * two values. The scale, angle and scroll sign therefore appear in both methods and have to be
 * changed together, or the queried clouds drift away from the drawn ones.
 */
#include "scenery/sky/VZ_CloudLayer.h"

#include "foundation/VZ_Geometry.h"
#include "foundation/VZ_Log.h"
#include "foundation/VZ_Maths.h"
#include "physics/VZ_Environment.h"
#include "render/GeometryBuffer.h"
#include "render/VZ_Model.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_SceneView.h"
#include "render/VZ_StandardEffects.h"
#include "render/VZ_Texture.h"
#include "render/VZ_TextureManager.h"

namespace VZR {

BYTE VZ_CloudLayer::s_abLookup[kLookupSize * kLookupSize] = {};

void VZ_CloudLayer::LoadTexture(const WCHAR* archivePath, const WCHAR* name, const std::function<void()>& between)
{
    // The old texture goes first, so it is gone even when the manager is missing or the load
    // fails, while the lookup is only rewritten after a successful load.
    ReleaseTexture();
    VZ_TextureManager* manager = TGlobal<VZ_TextureManager>::Get();
    if (manager == nullptr) return;
    s_pxTexture = manager->GetFromArchive(archivePath, name, 0);
    if (s_pxTexture != nullptr && s_pxTexture->GetTexture() == nullptr) ReleaseTextureRef(s_pxTexture);
    if (s_pxTexture == nullptr) return;
    // The picture and its density lookup are each a long part of a round's start.
    if (between) between();
    CreateLookupTexture();
}

void VZ_CloudLayer::ReleaseTexture()
{
    if (s_pxTexture != nullptr) ReleaseTextureRef(s_pxTexture);
}

void VZ_CloudLayer::Scroll(float dt)
{
    const VZ_Environment& environment = VZ_Environment::Get();
    s_fCloudAngle = environment.m_fWindAngle + 1.5707964f;
    // The 1 keeps a still sky drifting.
    s_fScrollOffset += ((environment.m_fWindSpeed + 1.0f) / 1000.0f) * 0.3f * dt;
    // The texture repeats every 1.0, so a whole step does not show. One step is enough because a
    // frame adds very little: wind speed 9 over 0.1 s adds 10 / 1000 * 0.3 * 0.1 = 0.0003.
    if (s_fScrollOffset > 1.0f) s_fScrollOffset -= 1.0f;
    else if (s_fScrollOffset < -1.0f) s_fScrollOffset += 1.0f;
}

void VZ_CloudLayer::Render(VZ_Model* model, const VZ_Vector3& position)
{
    IDirect3DDevice9* device = VZ_Rendering::GetDevice();
    if (s_pxTexture == nullptr || device == nullptr) return;

    D3DVIEWPORT9 saved{};
    device->GetViewport(&saved);
    D3DVIEWPORT9 far = saved;
    // Squeezes the depth range to the far end, so every cloud pixel gets depth 1.0 whatever its
    // distance. The saved viewport has to come back at the end, or later draws would land there
    // too.
    far.MinZ = far.MaxZ = 1.0f;
    device->SetViewport(&far);

    if (model != nullptr && !model->m_apxMeshes.empty() && model->m_apxMeshes[0]->GetIndexCount() > 0) {
        D3DXMATRIX scale, turn, move, world, wvp;
        D3DXMatrixScaling(&scale, 1000.0f, 100.0f, 1000.0f);
        D3DXMatrixRotationY(&turn, s_fCloudAngle);
        D3DXMatrixTranslation(&move, position.x, position.y, position.z);
        // With row vectors the leftmost matrix acts first: scale, then turn about the dome's own
        // centre, then move. Turning after the move would swing the dome round the world origin.
        D3DXMatrixMultiply(&world, &scale, &turn);
        D3DXMatrixMultiply(&world, &world, &move);
        D3DXMatrixMultiply(&wvp, &world, &GetSceneCamera().xViewProjection);
        g_xSkyEffect.Parameter(VZ_SkyEffect::kWorldViewProjection).SetMatrix(&wvp);
        g_xSkyEffect.Parameter(VZ_SkyEffect::kCloudTextureOffsetX).SetFloat(-s_fScrollOffset);
        g_xSkyEffect.Parameter(VZ_SkyEffect::kCloudTexture).SetTextureOf(s_pxTexture);
        RenderEffectTechnique& technique = g_xSkyEffect.Technique(VZ_SkyEffect::kRenderClouds);
        // End is paired only with a Begin that succeeded, and without one nothing is drawn.
        if (technique.Begin(0)) {
            model->m_apxMeshes[0]->Draw(GeometryBuffer::kTriangles, 0, -1, true);
            technique.End();
        }
    }
    device->SetViewport(&saved);
}

BYTE VZ_CloudLayer::DensityAt(const VZ_Vector3& origin, const VZ_Vector3& direction)
{
    VZ_Vector3 hit;
    if (!IntersectRayHorizontalPlane(origin, direction, hit, 100.0f)) return 0;
    // Into the layer's own frame: turned back by the cloud angle.
    const float c = Cosine(-s_fCloudAngle), s = Sine(-s_fCloudAngle);
    const float x = hit.x * c + hit.z * s;
    const float z = -hit.x * s + hit.z * c;
    // Maps -1000..1000 to 0..1, since 0.0005 is 1 / 2000. At x = 0 with a scroll of 0.25, u is 0.5
    // - 0.25 = 0.25, which is column 256.
    const float u = (x + 1000.0f) * 0.0005f - s_fScrollOffset;
    const float v = (z + 1000.0f) * 0.0005f;
    int column = static_cast<int>(u * kLookupSize) % kLookupSize;
    int row = static_cast<int>(v * kLookupSize) % kLookupSize;
    // The remainder keeps the sign of its left side, so negative coordinates need a lift into the
    // table: u = -0.25 gives -256, which becomes column 768.
    if (column < 0) column += kLookupSize;
    if (row < 0) row += kLookupSize;
    return s_abLookup[row * kLookupSize + column];
}

void VZ_CloudLayer::CreateLookupTexture()
{
    IDirect3DDevice9* device = VZ_Rendering::GetDevice();
    if (s_pxTexture == nullptr || s_pxTexture->GetTexture() == nullptr || device == nullptr) return;

    UINT width = kLookupSize, height = kLookupSize, levels = 1;
    D3DFORMAT format = D3DFMT_A8R8G8B8;
    if (FAILED(D3DXCheckTextureRequirements(device, &width, &height, &levels, 0, &format, D3DPOOL_MANAGED)))
        LogMessage(u"   Call to VZ_Rendering::CheckTextureReqs for CreateCloudTextureLookupArray failed\n");
    // The check may replace the format with one the device supports. If that is not a 32-bit one,
    // a 16-bit format with alpha is tried, and any other answer leaves the lookup as it was.
    if (format != D3DFMT_A8R8G8B8 && format != D3DFMT_X8R8G8B8) {
        format = D3DFMT_A4R4G4B4;
        if (FAILED(D3DXCheckTextureRequirements(device, &width, &height, &levels, 0, &format, D3DPOOL_MANAGED)))
            LogMessage(u"   Call to VZ_Rendering::CheckTextureReqs for second attempt CreateCloudTextureLookupArray "
                       u"failed\n");
    }
    const bool wide = format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8;
    if (!wide && format != D3DFMT_A4R4G4B4) return;

    IDirect3DTexture9* temporary = CreateTextureChecked(width, height, 1, 0, format, D3DPOOL_MANAGED);
    if (temporary == nullptr) return;
    IDirect3DSurface9* source = nullptr;
    IDirect3DSurface9* target = nullptr;
    s_pxTexture->GetTexture()->GetSurfaceLevel(0, &source);
    temporary->GetSurfaceLevel(0, &target);
    D3DLOCKED_RECT locked{};
    // The copy converts the picture to the chosen format and resamples it to the temporary's size,
    // so the loop below need not know how the original is stored.
    if (source != nullptr && target != nullptr &&
        SUCCEEDED(D3DXLoadSurfaceFromSurface(target, nullptr, nullptr, source, nullptr, nullptr, D3DX_DEFAULT, 0)) &&
        SUCCEEDED(temporary->LockRect(0, &locked, nullptr, D3DLOCK_READONLY)) && locked.pBits != nullptr) {
        // Sizes beyond the lookup (a device that insists on larger textures) are cut to it.
        const UINT rows = height < kLookupSize ? height : kLookupSize;
        const UINT columns = width < kLookupSize ? width : kLookupSize;
        for (UINT r = 0; r < rows; ++r) {
            // Rows are stepped by the pitch, which may be larger than the width in bytes.
            const BYTE* line = static_cast<const BYTE*>(locked.pBits) + static_cast<size_t>(r) * locked.Pitch;
            for (UINT c = 0; c < columns; ++c) {
                BYTE density;
                if (wide) {
                    const UINT a = line[c * 4 + 3];
                    // Half as much again, capped at 245: alpha 100 gives 150 and 163 gives 244.
                    // Without the cap, alpha 171 and above would pass 255 and wrap round in the
                    // byte.
                    density = static_cast<BYTE>(a < 164 ? a * 3 / 2 : 245);
                } else {
                    const UINT a = line[c * 2 + 1] >> 4;
                    density = static_cast<BYTE>(a * 3 / 2);
                }
                s_abLookup[r * kLookupSize + c] = density;
            }
        }
        temporary->UnlockRect(0);
    }
    // GetSurfaceLevel adds a reference to each surface, so both are released here, on the failure
    // path as well.
    if (source != nullptr) source->Release();
    if (target != nullptr) target->Release();
    temporary->Release();
}

}  // namespace VZR

/*
 * Builds a small lit scene of grass ground, simple solids and a camera-facing sign, and draws it
 * with shadow maps so that a test can measure where shadows fall. SetUp sets shared shader, camera
 * and light state, creates the objects and works out pairs of ground points, one shaded and one
 * open. RenderFrame fills the shadow maps from Casters and then draws the visible picture;
 * BrightnessAt looks a point up in the pixels of that picture. SetUp must succeed before
 * RenderFrame, and TearDown, which the destructor also runs, puts the shared state back.
 */
#include "render/VZ_ShadowTestScene.h"

#include <cmath>

#include "foundation/VZ_Entity.h"
#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"
#include "platform/d3d9/VZD3D9TestDevice.h"
#include "render/VZ_Obj2D.h"
#include "render/VZ_ObjectsEffect.h"
#include "render/VZ_Render2DObjects.h"
#include "render/VZ_RenderTestSupport.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_SceneLighting.h"
#include "render/VZ_SceneView.h"
#include "render/VZ_ShadowMapCount.h"
#include "render/VZ_ShadowMapManager.h"
#include "render/VZ_StandardEffects.h"
#include "render/VZ_TextureManager.h"

namespace VZR::RenderTest {

namespace {

// Grass: greens that vary in blades and patches.
IDirect3DTexture9* GrassTexture(IDirect3DDevice9* device)
{
    constexpr UINT kSize = 128;
    IDirect3DTexture9* texture = nullptr;
    if (FAILED(device->CreateTexture(kSize, kSize, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr)))
        return nullptr;
    D3DLOCKED_RECT locked;
    if (SUCCEEDED(texture->LockRect(0, &locked, nullptr, 0))) {
        // The fixed seed gives the same grass on each run, so brightness readings can be compared
        // between runs. The seed wraps as an unsigned number, and the top byte is used because the
        // low bits of such a generator repeat quickly.
        unsigned seed = 12345u;
        for (UINT y = 0; y < kSize; ++y) {
            // Rows are stepped by Pitch in bytes, since the driver may pad a row beyond kSize * 4.
            DWORD* row = reinterpret_cast<DWORD*>(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch);
            for (UINT x = 0; x < kSize; ++x) {
                seed = seed * 1664525u + 1013904223u;
                const float blade = static_cast<float>((seed >> 24) & 0xFF) / 255.0f;
                const float patch =
                    0.5f + 0.25f * std::sin(x * 0.09f) * std::cos(y * 0.07f) + 0.15f * std::sin((x + 2 * y) * 0.21f);
                // The patch term stays within 0.1..0.9 and blade within 0..1, so g lies between
                // about 0.38 and 0.70 and no channel needs clamping. For g = 0.5 the pixel is red
                // 53, green 127, blue 35.
                const float g = 0.36f + 0.22f * patch + 0.14f * blade;
                const DWORD r = static_cast<DWORD>(255.0f * g * 0.42f), gg = static_cast<DWORD>(255.0f * g),
                            b = static_cast<DWORD>(255.0f * g * 0.28f);
                row[x] = 0xFF000000u | r << 16 | gg << 8 | b;
            }
        }
        texture->UnlockRect(0);
    }
    return texture;
}

// A sign board: a cream panel with a dark border and a red flag on it, on a post, the rest
// cut away by alpha.
IDirect3DTexture9* SignTexture(IDirect3DDevice9* device)
{
    constexpr UINT kSize = 64;
    IDirect3DTexture9* texture = nullptr;
    if (FAILED(device->CreateTexture(kSize, kSize, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr)))
        return nullptr;
    D3DLOCKED_RECT locked;
    if (SUCCEEDED(texture->LockRect(0, &locked, nullptr, 0))) {
        for (UINT y = 0; y < kSize; ++y) {
            DWORD* row = reinterpret_cast<DWORD*>(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch);
            for (UINT x = 0; x < kSize; ++x) {
                DWORD colour = 0x00000000u;
                // Board (columns 4..59) and post (29..34) are both centred on column 32, so the
                // sign stands evenly about its position. Texels in neither keep alpha 0.
                const bool board = y < 36 && x >= 4 && x < 60;
                const bool post = y >= 36 && x >= 29 && x < 35;
                if (board) {
                    // The flag narrows downwards: at y = 11 the limit is 18, its full width, while
                    // at y = 19 it is 2, leaving columns 24 and 25. The casts to int keep x - 24
                    // from wrapping for columns left of the flag.
                    const bool border = y < 3 || y >= 33 || x < 7 || x >= 57;
                    const bool flag = x >= 24 && x < 42 && y >= 9 && y < 20 &&
                                      static_cast<int>(x) - 24 < (20 - static_cast<int>(y)) * 2;
                    const bool pole = x >= 22 && x < 24 && y >= 8 && y < 30;
                    colour = border ? 0xFF2E3A28u : (flag ? 0xFFD02A20u : (pole ? 0xFF303030u : 0xFFEDE6CCu));
                } else if (post) {
                    colour = 0xFF6B4A2Eu;
                }
                row[x] = colour;
            }
        }
        texture->UnlockRect(0);
    }
    return texture;
}

// Unit vector from the scene towards the sun. The scene light, the shader's light direction and
// the probe points all derive from it, so changing it moves the shadows and the points that test
// them together.
const VZ_Vector3 kToSun = [] {
    VZ_Vector3 v(-0.45f, 1.0f, -0.3f);
    v.Normalise();
    return v;
}();

}  // namespace

// One drawn object: the built-in sphere or cube (both span -1..1) scaled and moved; casters are
// entities that draw themselves into the shadow map being rendered.
struct ShadowTestScene::Object : public VZ_Entity {
    D3DXMATRIX world;
    bool sphere = false;
    bool caster = true;
    // Owned: the constructor takes over the caller's reference and the destructor releases it, so
    // each object needs a reference of its own.
    IDirect3DTexture9* texture = nullptr;

    Object(const VZ_Vector3& scale, const VZ_Vector3& position, bool isSphere, bool casts, IDirect3DTexture9* colour)
        : VZ_Entity(nullptr, position, 2.0f * scale.x, 2.0f * scale.y, 2.0f * scale.z), sphere(isSphere), caster(casts),
          texture(colour)
    {
        // Scale comes first and translation second, so the offset is not scaled. The entity's size
        // is twice the scale because the meshes span -1..1.
        D3DXMATRIX s, t;
        D3DXMatrixScaling(&s, scale.x, scale.y, scale.z);
        D3DXMatrixTranslation(&t, position.x, position.y, position.z);
        world = Multiply(s, t);
        if (!casts) AddFlags(VZ_ENTITY_HIDDEN);
    }
    ~Object() override
    {
        if (texture != nullptr) texture->Release();
    }

    INT RenderToShadowMap() override
    {
        // Draws into whichever shadow map the current manager is rendering, so it is meaningful
        // only during that manager's Render. The world matrix must be set before the mesh is
        // drawn.
        VZ_ShadowMapManager::Current()->SetWorldMatrix(&world, true);
        if (sphere) VZ_Rendering::DrawSphere();
        else VZ_Rendering::DrawPrimitive2();
        return 0;
    }
};

ShadowTestScene::ShadowTestScene() = default;
ShadowTestScene::~ShadowTestScene()
{
    TearDown();
}

// Returns false when the effects cannot be built, the shadow technique is missing or the manager
// does not end up with two slices. Shared state set before such a return stays set until TearDown.
bool ShadowTestScene::SetUp(IDirect3DDevice9* device, UINT width, UINT height)
{
    m_uWidth = width;
    m_uHeight = height;
    RenderEffect::SetShaderModel(2);
    SetShadowMapCount(2);
    if (!BuildEffectsArchive(MakeTestFolder("shadow_scene"))) return false;
    g_xObjectsEffect.LoadFromArchive(u"Objects.FX", 0);
    if (g_xObjectsEffect.GetShadowedObjectTechnique(false, false).IsEmpty()) return false;

    SetSceneCamera(VZ_SceneCamera::LookAt({7.0f, 6.5f, -11.0f}, {0.5f, 0.4f, 1.0f}, 0.75f,
                                          static_cast<float>(width) / static_cast<float>(height), 0.1f, 3000.0f));
    // The scene light is the direction in which light travels, hence the minus sign on the vector
    // to the sun.
    SetSceneLightDirection(-kToSun);
    SetSceneCloudCover(0.25f);
    SetSceneAmbientColour(0xFF5C6670);

    // A colour of 0 selects the grass texture. Objects that cast nothing get no probe.
    auto add = [&](const char* name, VZ_Vector3 scale, VZ_Vector3 position, bool sphere, bool casts, DWORD colour) {
        IDirect3DTexture9* texture = colour == 0 ? GrassTexture(device) : SolidTexture(device, colour);
        m_axObjects.push_back(std::make_unique<Object>(scale, position, sphere, casts, texture));
        if (!casts) return;
        // The ground point the sun sees through the caster's top centre, and open ground to the
        // caster's sunny side.
        const VZ_Vector3 top(position.x, position.y + scale.y * 0.6f, position.z);
        // Steps along the sun ray down to y = 0; the 0.8 draws the point back towards the caster,
        // well inside its shadow. For the sphere top.y is 1.8 + 0.6 = 2.4, so the shaded point is
        // x = -1.2 + 0.45 * 2.4 * 0.8 = -0.336 and z = 0.576.
        const float t = top.y / kToSun.y;
        const VZ_Vector3 shaded(top.x - kToSun.x * t * 0.8f, 0.0f, top.z - kToSun.z * t * 0.8f);
        const VZ_Vector3 open(position.x + kToSun.x * 3.0f * (scale.x + 0.5f), 0.0f,
                              position.z + kToSun.z * 3.0f * (scale.z + 0.5f) - 1.0f);
        m_axProbes.push_back({name, shaded, open});
    };
    // The order of these calls matters. The ground must be first, because RenderFrame takes the
    // scene box from object 0, and the probe removal below counts on the wall being the fourth
    // caster and the leg the last. The ground's top lies at -0.1 + 0.1 = 0, the height of the
    // probe points.
    add("ground", {14.0f, 0.1f, 14.0f}, {0.0f, -0.1f, 2.0f}, false, false, 0);
    add("sphere", {1.0f, 1.0f, 1.0f}, {-1.2f, 1.8f, 0.0f}, true, true, 0xFFD0402C);
    add("cube", {0.8f, 0.8f, 0.8f}, {2.6f, 0.8f, -0.8f}, false, true, 0xFF3A62C4);
    add("post", {0.15f, 1.6f, 0.15f}, {4.5f, 1.6f, 2.5f}, false, true, 0xFFE8E4D8);
    add("wall", {2.0f, 0.45f, 0.25f}, {-2.5f, 0.45f, 5.0f}, false, true, 0xFFB08A5A);
    add("slab", {1.2f, 0.08f, 1.2f}, {1.5f, 1.3f, 4.5f}, false, true, 0xFF8A8A8A);
    add("leg", {0.08f, 0.65f, 0.08f}, {0.4f, 0.65f, 3.4f}, false, true, 0xFF6A6A6A);
    // The wall's shadow hides behind it, the leg's lies under the slab's.
    m_axProbes.erase(m_axProbes.begin() + 3);
    m_axProbes.pop_back();

    // The sign: a 2D object turned to the camera, its shadow turned to the sun.
    g_xRender2DObjects.RestoreDeviceObjects();
    m_pxTextures = std::make_unique<VZ_TextureManager>();
    // VZ_Obj2D is given a plain pointer, so TearDown has to clear it before the manager is
    // destroyed.
    VZ_Obj2D::SetTextureManager(m_pxTextures.get());
    m_pxSign = std::make_unique<VZ_Obj2D>(nullptr, VZ_Vector3(-4.5f, 0.0f, 0.5f),
                                          m_pxTextures->AddExisting(SignTexture(device)));
    m_pxSign->SetScale(VZ_Vector3(2.4f, 2.4f, 1.0f));
    // The board covers texture rows 0..35, so its middle is row 18 of 64, counted from the top:
    // 2.4 * 0.71875 = 1.725 above the ground. The shaded point then falls at about x = -3.72, z =
    // 1.02.
    const float boardHeight = 2.4f * (1.0f - 18.0f / 64.0f);  // the middle of the board
    const float t = boardHeight / kToSun.y;
    m_axProbes.push_back(
        {"sign", {-4.5f - kToSun.x * t, 0.0f, 0.5f - kToSun.z * t}, {-4.5f + 1.5f, 0.0f, 0.5f - 1.8f}});

    // Three split distances bound two slices, 0.1..12 and 12..40, matching the shadow map count
    // set above.
    m_pxManager = std::make_unique<VZ_ShadowMapManager>(std::vector<float>{0.1f, 12.0f, 40.0f}, 1, 18);
    return m_pxManager->GetSliceCount() == 2;
}

void ShadowTestScene::TearDown()
{
    // The order matters: the sign goes while its texture manager still exists, and VZ_Obj2D loses
    // its pointer before that manager is destroyed. The null test covers a SetUp that ended early
    // and a second call from the destructor.
    m_pxManager.reset();
    m_pxSign.reset();
    VZ_Obj2D::SetTextureManager(nullptr);
    if (m_pxTextures != nullptr) m_pxTextures->ReleaseAll();
    m_pxTextures.reset();
    g_xRender2DObjects.InvalidateDeviceObjects();
    m_axObjects.clear();
    m_apxExtra.clear();
    m_axProbes.clear();
    g_xObjectsEffect.Release();
    SetShadowMapCount(0);
    RenderEffect::SetShaderModel(0);
    SetSceneCloudCover(0.0f);
    SetSceneLightDirection({0.0f, -1.0f, 0.0f});
    SetSceneAmbientColour(kDefaultAmbientColour);
    SetSceneCamera(VZ_SceneCamera());
}

// The pointers are borrowed and last until the objects or extras change, so the list is built anew
// for each frame.
std::vector<VZ_Entity*> ShadowTestScene::Casters() const
{
    std::vector<VZ_Entity*> casters;
    for (const auto& object : m_axObjects)
        if (object->caster) casters.push_back(object.get());
    if (m_pxSign != nullptr) casters.push_back(m_pxSign.get());
    casters.insert(casters.end(), m_apxExtra.begin(), m_apxExtra.end());
    return casters;
}

bool ShadowTestScene::RenderFrame(IDirect3DDevice9* device)
{
    // The request keeps the address of this vector, so it must outlive the call to Render.
    const std::vector<VZ_Entity*> casters = Casters();
    ShadowRenderRequest request;
    request.xSceneBox = m_axObjects[0]->GetBounds();
    request.pxEntities = &casters;
    if (FAILED(device->BeginScene())) return false;
    m_pxManager->Render(request);
    m_pxManager->SetEffectTextures();
    // The shadow pass comes first and leaves its own drawing state behind, so the visible picture
    // starts with a clear and explicit depth and cull settings.
    ClearDevice(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF8FB4DC, 1.0f, 0);
    VZ_Rendering::SetZEnable(TRUE);
    VZ_Rendering::SetZWrite(TRUE);
    VZ_Rendering::SetCullMode(D3DCULL_CCW);

    const VZ_SceneCamera& camera = GetSceneCamera();
    VZ_ObjectsEffect& objects = g_xObjectsEffect;
    objects.SetFrameParameters();
    RenderEffectTechnique& technique = objects.GetShadowedObjectTechnique(false, false);
    for (const auto& object : m_axObjects) {
        D3DXMATRIX inverse;
        // The sun direction goes into object space through the inverse world matrix, where scale
        // changes its length and it must be normalised again. For the ground, scaled by 0.1 in y,
        // the y part grows from about 0.88 to 8.8.
        D3DXMatrixInverse(&inverse, nullptr, &object->world);
        const D3DXVECTOR3 sun(kToSun.x, kToSun.y, kToSun.z);
        D3DXVECTOR3 local;
        D3DXVec3TransformNormal(&local, &sun, &inverse);
        VZ_Vector3 l(local.x, local.y, local.z);
        l.Normalise();
        const D3DXMATRIX wvp = Multiply(object->world, camera.xViewProjection);
        objects.Parameter(VZ_ObjectsEffect::kWorldViewProjection).SetMatrix(&wvp);
        objects.Parameter(VZ_ObjectsEffect::kLightDirInObjectSpace).SetFloat3(l.x, l.y, l.z);
        objects.Parameter(VZ_ObjectsEffect::kObjectTexture).SetTexture(object->texture);
        m_pxManager->SetEffectMatrices(&object->world, objects);
        if (!technique.Begin(0)) return false;
        if (object->sphere) VZ_Rendering::DrawSphere();
        else VZ_Rendering::DrawPrimitive2();
        technique.End();
    }
    for (VZ_Entity* entity : m_apxExtra) entity->Render(0);
    if (m_pxSign != nullptr) {
        m_pxSign->Draw();
        g_xRender2DObjects.Render();
    }
    device->EndScene();
    return true;
}

void ShadowTestScene::SaveFrame(IDirect3DDevice9* device, const char* fileName)
{
    // GetBackBuffer adds a reference, which the holder gives back on leaving.
    Platform::Test::Held<IDirect3DSurface9> back;
    if (FAILED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, back.Out()))) return;
    const std::u16string path = Platform::ToUtf16(TestSupport::FramesFolder() + "/" + fileName);
    D3DXSaveSurfaceToFileW(path.c_str(), D3DXIFF_PNG, back.Get(), nullptr, nullptr);
}

// Gives the mean of red, green and blue, 0..255, or -1 when the point falls outside the picture.
// The pixels must be m_uWidth to a row without padding, top row first, and taken with the same
// scene camera.
float ShadowTestScene::BrightnessAt(const std::vector<DWORD>& pixels, const VZ_Vector3& point) const
{
    D3DXVECTOR3 p(point.x, point.y, point.z), out;
    D3DXVec3TransformCoord(&out, &p, &GetSceneCamera().xViewProjection);
    // Clip space -1..1 becomes pixels, with y turned over because rows count downwards. In an 800
    // by 600 picture the clip point (0, 0) lands on pixel (400, 300).
    const int x = static_cast<int>((out.x * 0.5f + 0.5f) * static_cast<float>(m_uWidth));
    const int y = static_cast<int>((0.5f - out.y * 0.5f) * static_cast<float>(m_uHeight));
    if (x < 0 || y < 0 || x >= static_cast<int>(m_uWidth) || y >= static_cast<int>(m_uHeight)) return -1.0f;
    const DWORD c = pixels[static_cast<size_t>(y) * m_uWidth + static_cast<size_t>(x)];
    return static_cast<float>(((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF)) / 3.0f;
}

}  // namespace VZR::RenderTest

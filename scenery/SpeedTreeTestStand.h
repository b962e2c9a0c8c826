// Test support of the tree frames (built into the test binaries only): the headless device
// with the tree engine, four generated tree kinds (oak, pine, palm, bush) with their bark, leaf
// and frond pictures, billboard atlases drawn from the models themselves, and planting.
// Main thread.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"
#include "platform/d3dx/VZD3DXMath.h"
#include "platform/d3dx/VZD3DXTexture.h"
#include "render/VZ_BaseEffectUsesShadow.h"
#include "render/VZ_ObjectsEffect.h"
#include "render/VZ_RenderTestSupport.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_SceneLighting.h"
#include "render/VZ_SceneView.h"
#include "render/VZ_ShadowMapCount.h"
#include "render/VZ_StandardEffects.h"
#include "render/VZ_TextureManager.h"
#include "scenery/JXMPlacedSPT.h"
#include "scenery/SpeedTreeInstance.h"
#include "scenery/SpeedTreeObject.h"
#include "scenery/SpeedTreeTextures.h"
#include "scenery/SpeedTreeVertexStreamV1.h"
#include "scenery/Zorvik2SpeedTreeEngine.h"

namespace VZR::TreeTest {

// Each pair is a file name and the text that WriteContent writes under it. The bark, leaf and
// frond picture names have to match those WriteContent paints, while the BB pictures are left to
// RenderAtlas. The palm has fronds in place of a leaf picture, and palm and bush have no collision
// line.
inline const char* const kDescriptions[][2] = {
    {"OAK.SPT", "VZTREE 1\nkind broadleaf\nseed 11\nsize 42 4\ntrunk 1.5 0.32\nlimbs 9 3\nleaves 9 7 7\n"
                "lods 3\nimages 8\nbranchmap OAK_BARK.PNG\nleafmap OAK_LEAF.PNG\nbillboardmap OAK_BB.PNG\n"
                "branchcolour 0.95 0.9 0.85\nleafcolour 0.95 1 0.9\nambient 0.45\ncollision capsule 0 0 0 1.5 14\n"},
    {"PINE.SPT", "VZTREE 1\nkind conifer\nseed 5\nsize 55 5\ntrunk 1.1 0.18\nlimbs 22 0\nleaves 7 6 5\n"
                 "lods 3\nimages 8\nbranchmap PINE_BARK.PNG\nleafmap PINE_LEAF.PNG\nbillboardmap PINE_BB.PNG\n"
                 "ambient 0.4\ncollision capsule 0 0 0 1.1 50\n"},
    {"PALM.SPT", "VZTREE 1\nkind palm\nseed 3\nsize 36 3\ntrunk 0.8 0.9\nlimbs 0 0\nleaves 0 1 1\nfronds 11 14\n"
                 "lods 3\nimages 8\nbranchmap PALM_BARK.PNG\nfrondmap PALM_FROND.PNG\nbillboardmap PALM_BB.PNG\n"
                 "ambient 0.45\n"},
    {"BUSH.SPT", "VZTREE 1\nkind bush\nseed 9\nsize 9 1\ntrunk 0.35 0.05\nlimbs 7 2\nleaves 6 2.6 2.6\n"
                 "lods 3\nimages 8\nbranchmap BUSH_BARK.PNG\nleafmap BUSH_LEAF.PNG\nbillboardmap BUSH_BB.PNG\n"
                 "ambient 0.5\n"},
};

// Makes a one-level texture from w * h pixels of 32 bits with alpha in the top byte. The result is
// null when the texture can't be created; otherwise the caller owns the reference and must release
// it.
inline IDirect3DTexture9* MakeTexture(IDirect3DDevice9* device, const std::vector<uint32_t>& px, UINT w, UINT h)
{
    IDirect3DTexture9* t = nullptr;
    if (FAILED(device->CreateTexture(w, h, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t, nullptr))) return nullptr;
    D3DLOCKED_RECT locked;
    if (SUCCEEDED(t->LockRect(0, &locked, nullptr, 0))) {
        // Rows are copied one by one because the locked pitch may be larger than w * 4 bytes.
        for (UINT y = 0; y < h; ++y)
            std::memcpy(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch, px.data() + size_t(y) * w, w * 4);
        t->UnlockRect(0);
    }
    return t;
}

inline bool SavePng(IDirect3DDevice9* device, const std::string& path, const std::vector<uint32_t>& px, UINT w, UINT h)
{
    IDirect3DTexture9* t = MakeTexture(device, px, w, h);
    if (!t) return false;
    const HRESULT hr = D3DXSaveTextureToFileW(Platform::ToUtf16(path).c_str(), D3DXIFF_PNG, t, nullptr);
    t->Release();
    return SUCCEEDED(hr);
}

// SetUpStand has to run first, as it builds the content and the engine that RenderAtlas and Plant
// use. When there is no device, real is null, and both SetUpStand and TearDown stop early.
class TreeStandFixture : public RenderTest::RenderingFixture {
protected:
    // The headless device at that size with the tree engine over the generated descriptions.
    void SetUpStand(UINT width, UINT height)
    {
        m_uWidth = width;
        m_uHeight = height;
        SetUpModule(false, width, height);
        if (real == nullptr) return;
        // These settings live outside the fixture, so TearDown puts them back to 0.
        RenderEffect::SetShaderModel(2);
        SetShadowMapCount(2);
        ASSERT_TRUE(RenderTest::BuildEffectsArchive(RenderTest::MakeTestFolder("tree_frame")));
        textures = std::make_unique<VZ_TextureManager>();
        WriteContent();
        engine = std::make_unique<Zorvik2SpeedTreeEngine>();
        engine->m_strObjectsFolder = Platform::ToUtf16(objects.Path());
        SpeedTreeEngineParams params;
        // The engine is given the address of a fixture member, so it has to go before the fixture
        // does; TearDown resets it.
        params.pxVertexStream = &stream;
        ASSERT_EQ(engine->Initialise(params), 1);
        ASSERT_FALSE(engine->GetEffect().Current(SpeedTreeRenderEffect::kKindBranches).IsEmpty());
    }
    void TearDown() override
    {
        if (real == nullptr) return;
        // The trees go first. Their destructors reach into the lists of their models, and a model
        // being destroyed deletes the course trees still listed, which this vector also owns.
        instances.clear();
        if (engine) engine->Shutdown();
        engine.reset();
        g_xObjectsEffect.Release();
        if (ground) ground->Release();
        if (textures) textures->ReleaseAll();
        textures.reset();
        SetShadowMapCount(0);
        RenderEffect::SetShaderModel(0);
        SetSceneLightDirection({0.0f, -1.0f, 0.0f});
        SetSceneCamera(VZ_SceneCamera());
        RenderTest::RenderingFixture::TearDown();
    }

    void WriteContent()
    {
        using namespace SpeedTreeTextures;
        // The first argument of PaintBark is the side in pixels and has to equal both sizes given
        // to SavePng, which reads w * h entries. The bush shares the oak's colour.
        const float oak[3] = {0.42f, 0.34f, 0.27f}, pine[3] = {0.45f, 0.3f, 0.22f}, palm[3] = {0.55f, 0.48f, 0.38f};
        ASSERT_TRUE(SavePng(real, objects.Join("OAK_BARK.PNG"), PaintBark(128, 1, oak), 128, 128));
        ASSERT_TRUE(SavePng(real, objects.Join("PINE_BARK.PNG"), PaintBark(128, 2, pine), 128, 128));
        ASSERT_TRUE(SavePng(real, objects.Join("PALM_BARK.PNG"), PaintBark(128, 3, palm), 128, 128));
        ASSERT_TRUE(SavePng(real, objects.Join("BUSH_BARK.PNG"), PaintBark(64, 4, oak), 64, 64));
        ASSERT_TRUE(
            SavePng(real, objects.Join("OAK_LEAF.PNG"), PaintLeafCluster(128, 5, LeafStyle::Broadleaf), 128, 128));
        ASSERT_TRUE(
            SavePng(real, objects.Join("PINE_LEAF.PNG"), PaintLeafCluster(128, 6, LeafStyle::Needles), 128, 128));
        ASSERT_TRUE(SavePng(real, objects.Join("BUSH_LEAF.PNG"), PaintLeafCluster(128, 7, LeafStyle::Bush), 128, 128));
        ASSERT_TRUE(SavePng(real, objects.Join("PALM_FROND.PNG"), PaintFrond(64, 256, 8), 64, 256));
        for (const auto& d : kDescriptions) {
            std::ofstream f(objects.Join(d[0]), std::ios::binary);
            f << d[1];
        }
    }

    // Draws the model from each of its 360-degree directions into a cell of the back buffer
    // and packs the cells into its billboard atlas, then reloads the model's textures.
    void RenderAtlas(SpeedTreeObject& model, const std::string& file)
    {
        const int images = model.m_iNumImages;
        const float w = std::max(model.m_afMax[0] - model.m_afMin[0], model.m_afMax[2] - model.m_afMin[2]);
        const float h = model.m_afMax[1];
        // The cell follows the tree's proportions: 9 wide and 12 high gives 96 by 128 pixels. When
        // the clamp to 32..256 applies, the picture is stretched or squeezed, since the projection
        // still covers the full w by h.
        const UINT cellH = 128, cellW = UINT(std::clamp(std::round(128.0f * w / h), 32.0f, 256.0f));
        std::vector<uint32_t> atlas(size_t(cellW) * images * cellH, 0);
        const float origin[3] = {0, 0, 0};
        SpeedTreeInstance one(engine.get(), origin);
        one.SetModel(&model, 6);
        engine->m_iFrameCounter = 0;
        one.SetLod(1.0f);
        const uint32_t mask = engine->m_uiPassMask;
        // The billboard pass is left out because its picture is what is being made; the old mask
        // comes back after the loop.
        engine->m_uiPassMask =
            SpeedTreeEngineBase::kPassBranches | SpeedTreeEngineBase::kPassFronds | SpeedTreeEngineBase::kPassLeaves;
        VZ_BaseEffectUsesShadow::SetShadowScalarAll(0.0f);
        engine->GetEffect().SelectTechniqueSet(1);
        const DWORD key = 0xFF00FF00u;
        for (int i = 0; i < images; ++i) {
            // With 8 images the step is 45 degrees. Image 0 looks along -x from x = 200, and image
            // 2 looks along +z from z = -200.
            const float theta = 6.2831853f * float(i) / float(images);
            const D3DXVECTOR3 dir(-std::cos(theta), 0.0f, std::sin(theta));
            const D3DXVECTOR3 at(0.0f, h * 0.5f, 0.0f);
            const D3DXVECTOR3 eye(at.x - dir.x * 200.0f, at.y, at.z - dir.z * 200.0f);
            const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
            D3DXMATRIX view, proj, vp;
            D3DXMatrixLookAtLH(&view, &eye, &at, &up);
            // There is no perspective, so the eye's distance does not change the size; it only has
            // to keep the tree between depths 1 and 400. The eye sits at half height, so the
            // window runs from the ground up to h.
            D3DXMatrixOrthoOffCenterLH(&proj, -w * 0.5f, w * 0.5f, -h * 0.5f, h * 0.5f, 1.0f, 400.0f);
            D3DXMatrixMultiply(&vp, &view, &proj);
            const float e[3] = {eye.x, eye.y, eye.z}, d[3] = {dir.x, dir.y, dir.z};
            CSpeedTreeRT::SetCamera(e, d);
            engine->GetEffect().SetCameraAngles();
            engine->m_pxViewProjection = &vp;
            // Every view is drawn in the same corner of the back buffer, which must therefore be
            // at least cellW by cellH pixels.
            D3DVIEWPORT9 viewport{0, 0, cellW, cellH, 0.0f, 1.0f};
            real->SetViewport(&viewport);
            real->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, key, 1.0f, 0);
            real->BeginScene();
            engine->RenderInstanceListPlain(6);
            real->EndScene();
            const std::vector<DWORD> px = RenderTest::ReadBackBuffer(real);
            for (UINT y = 0; y < cellH; ++y)
                for (UINT x = 0; x < cellW; ++x) {
                    const DWORD c = px[size_t(y) * m_uWidth + x];
                    // Atlas rows span all images: with 8 cells of 96 pixels, x = 5, y = 2 of image
                    // 3 lands at 2 * 768 + 288 + 5 = 1829. Pixels in the key colour become
                    // transparent dark green, so that filtering at the edges does not pull in the
                    // bright key; the others become opaque.
                    atlas[size_t(y) * cellW * images + size_t(i) * cellW + x] =
                        (c & 0x00FFFFFFu) == (key & 0x00FFFFFFu) ? 0x00284A1Eu : (c | 0xFF000000u);
                }
        }
        D3DVIEWPORT9 full{0, 0, m_uWidth, m_uHeight, 0.0f, 1.0f};
        real->SetViewport(&full);
        VZ_BaseEffectUsesShadow::SetShadowScalarAll(1.0f);
        engine->m_uiPassMask = mask;
        one.DetachModel();
        // The viewport, shadow scalar and pass mask are already restored here, so a failed save
        // does not leave them changed.
        ASSERT_TRUE(SavePng(real, objects.Join(file), atlas, cellW * UINT(images), cellH));
        // Reloading picks up the new picture, so the file name has to be the one the description
        // gives as billboardmap.
        model.ReleaseTextures();
        model.LoadTexturesFromFolder(Platform::ToUtf16(objects.Path() + "/"));
    }

    // Plants a course tree (list 0) that the fixture owns. The returned pointer survives growth of
    // the vector, because only the unique_ptr moves, and is good until TearDown. A name whose
    // model is not found still yields a tree, but one without a model.
    SpeedTreeInstance* Plant(const char16_t* name, float x, float z, float yaw, float scale)
    {
        JXMPlacedSPT r;
        r.SetName(name);
        r.m_xData.afPosition[0] = x;
        r.m_xData.afPosition[2] = z;
        r.m_xData.afRotation[1] = yaw;
        r.m_xData.afScale[0] = r.m_xData.afScale[1] = r.m_xData.afScale[2] = scale;
        instances.push_back(std::make_unique<SpeedTreeInstance>(engine.get(), r, 0));
        return instances.back().get();
    }

    UINT m_uWidth = 640, m_uHeight = 400;
    TestSupport::ScopedTempFolder objects{"vz-tree-frame"};
    std::unique_ptr<VZ_TextureManager> textures;
    std::unique_ptr<Zorvik2SpeedTreeEngine> engine;
    SpeedTreeVertexStreamV1 stream;
    std::vector<std::unique_ptr<SpeedTreeInstance>> instances;
    // TearDown releases this texture, so whoever sets it hands over the reference.
    IDirect3DTexture9* ground = nullptr;
};

} // namespace VZR::TreeTest

// Test support of the tree frames (built into the test binaries only): the headless device
// with the tree engine over the trees the build ships (Trees\\OAK.VZM, PINE, PALM, BIRCH, BUSH,
// with their billboard atlases), and planting.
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
#include "scenery/trees/JXMPlacedSPT.h"
#include "scenery/trees/SpeedTreeInstance.h"
#include "scenery/trees/SpeedTreeObject.h"
#include "scenery/trees/SpeedTreeVertexStreamV1.h"
#include "scenery/trees/Zorvik2SpeedTreeEngine.h"

namespace VZR::TreeTest {

// Copies the pixels row by row because the locked pitch may be wider than w * 4 bytes. px must
// hold at least w * h values; the caller owns the returned reference and gets null when the device
// refuses the texture.
inline IDirect3DTexture9* MakeTexture(IDirect3DDevice9* device, const std::vector<uint32_t>& px, UINT w, UINT h)
{
    IDirect3DTexture9* t = nullptr;
    if (FAILED(device->CreateTexture(w, h, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t, nullptr))) return nullptr;
    D3DLOCKED_RECT locked;
    if (SUCCEEDED(t->LockRect(0, &locked, nullptr, 0))) {
        for (UINT y = 0; y < h; ++y)
            std::memcpy(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch, px.data() + size_t(y) * w, w * 4);
        t->UnlockRect(0);
    }
    return t;
}

class TreeStandFixture : public RenderTest::RenderingFixture {
protected:
    // The headless device at that size with the tree engine over the game's objects folder.
    void SetUpStand(UINT width, UINT height)
    {
        m_uWidth = width;
        m_uHeight = height;
        SetUpModule(false, width, height);
        // Without a real device the stand stays unbuilt: the engine and texture pointers remain
        // null, and TearDown makes the same test before touching them.
        if (real == nullptr) return;
        RenderEffect::SetShaderModel(2);
        SetShadowMapCount(2);
        // A failing ASSERT leaves only this function, not the test that called it, so a test that
        // goes on to use the engine has to check for a fatal failure first.
        ASSERT_TRUE(RenderTest::BuildEffectsArchive(RenderTest::MakeTestFolder("tree_frame")));
        textures = std::make_unique<VZ_TextureManager>();
        engine = std::make_unique<Zorvik2SpeedTreeEngine>();
        engine->m_strObjectsFolder = Platform::ToUtf16(VZ_GAME_OBJECTS);
        SpeedTreeEngineParams params;
        // The engine is given the address of a fixture member, so the stream has to live as long
        // as the engine; TearDown ends the engine explicitly while the stream still exists.
        params.pxVertexStream = &stream;
        ASSERT_EQ(engine->Initialise(params), 1);
        ASSERT_FALSE(engine->GetEffect().Current(SpeedTreeRenderEffect::kKindBranches).IsEmpty());
    }
    void TearDown() override
    {
        if (real == nullptr) return;
        // The instances were built on the raw engine pointer, so they go first, then the engine,
        // then the textures. The base class's teardown comes last, after everything here has been
        // let go.
        instances.clear();
        if (engine) engine->Shutdown();
        engine.reset();
        g_xObjectsEffect.Release();
        // A test that fills this raw pointer hands its reference over to the fixture.
        if (ground) ground->Release();
        if (textures) textures->ReleaseAll();
        textures.reset();
        // These settings are global to the program, so they are put back to fixed values lest the
        // next test in the same process inherit this one's shadows, light or camera.
        SetShadowMapCount(0);
        RenderEffect::SetShaderModel(0);
        SetSceneLightDirection({0.0f, -1.0f, 0.0f});
        SetSceneCamera(VZ_SceneCamera());
        RenderTest::RenderingFixture::TearDown();
    }

    // Sets only x, z, the yaw and one uniform scale; the height keeps the record's own default.
    // The fixture owns the tree. The returned pointer survives further planting, since the vector
    // moves only the owning pointers, and ends when TearDown clears the list.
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
    IDirect3DTexture9* ground = nullptr;
};

}  // namespace VZR::TreeTest

#include "scenery/sky/VZ_CloudLayer.h"

#include <gtest/gtest.h>

#include "foundation/VZ_PellweaveFile.h"
#include "physics/VZ_Environment.h"
#include "scenery/sky/VZ_SkyTestSupport.h"

namespace VZR {
namespace {

// Alpha of each 128-row band of the test texture, and the density the lookup must hold.
constexpr BYTE kAlpha[8] = {0, 1, 100, 163, 164, 200, 255, 30};
constexpr BYTE kDensity[8] = {0, 1, 150, 244, 245, 245, 245, 45};

// The z of a point in the middle of band k (u and the angle do not matter for rows).
float BandZ(int k)
{
    return ((k * 128 + 64) / 1024.0f) / 0.0005f - 1000.0f;
}

BYTE DensityAbove(float x, float z)
{
    return VZ_CloudLayer::DensityAt(VZ_Vector3{x, 0.0f, z}, VZ_Vector3{0.0f, 1.0f, 0.0f});
}

class CloudLayer : public SkyTest::SkyDeviceFixture {
protected:
    // A 1024 x 1024 picture of the bands, packed as "Bands.png" into an archive.
    std::u16string MakeArchive()
    {
        IDirect3DTexture9* texture = nullptr;
        EXPECT_EQ(device->CreateTexture(1024, 1024, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
        D3DLOCKED_RECT locked{};
        EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
        for (int r = 0; r < 1024; ++r) {
            DWORD* row = reinterpret_cast<DWORD*>(static_cast<BYTE*>(locked.pBits) + r * locked.Pitch);
            for (int c = 0; c < 1024; ++c) row[c] = (static_cast<DWORD>(kAlpha[r / 128]) << 24) | 0xFFFFFF;
        }
        texture->UnlockRect(0);
        IDirect3DSurface9* surface = nullptr;
        texture->GetSurfaceLevel(0, &surface);
        const std::u16string png = Platform::ToUtf16(scratch.Join("Bands.png"));
        EXPECT_EQ(D3DXSaveSurfaceToFileW(png.c_str(), D3DXIFF_PNG, surface, nullptr, nullptr), D3D_OK);
        surface->Release();
        texture->Release();
        const std::u16string archive = Platform::ToUtf16(scratch.Join("Clouds.QXV"));
        VZ_PellweaveFile writer;
        EXPECT_TRUE(writer.AddFile(png.c_str(), u"Bands.png"));
        writer.SetOutputPath(archive.c_str());
        EXPECT_TRUE(writer.Write());
        return archive;
    }
};

TEST_F(CloudLayer, DensityComesFromAlphaAndTilesEvery2000Units)
{
    StartSky(64, 64);
    if (real == nullptr) return;
    VZ_CloudLayer::SetScroll(0.0f, 0.0f);
    const std::u16string archive = MakeArchive();
    // A round's start loads it under the loading screen: between the picture and its lookup the
    // caller is given a turn outside any scene, so that a loading frame can be drawn.
    int turns = 0, sceneFree = 0;
    VZ_CloudLayer::LoadTexture(archive.c_str(), u"Bands.png", [&] {
        ++turns;
        EXPECT_NE(VZ_CloudLayer::GetTexture(), nullptr);
        if (SUCCEEDED(real->BeginScene())) {
            ++sceneFree;
            real->EndScene();
        }
    });
    EXPECT_EQ(turns, 1);
    EXPECT_EQ(sceneFree, 1);
    ASSERT_NE(VZ_CloudLayer::GetTexture(), nullptr);
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(DensityAbove(10.0f, BandZ(k)), kDensity[k]) << k;
        EXPECT_EQ(DensityAbove(10.0f + 2000.0f, BandZ(k) - 4000.0f), kDensity[k]) << k;  // tiles, negative side too
    }
    // A ray that never meets the cloud plane.
    EXPECT_EQ(VZ_CloudLayer::DensityAt(VZ_Vector3{0, 0, BandZ(3)}, VZ_Vector3{0, -1, 0}), 0);
    EXPECT_EQ(VZ_CloudLayer::DensityAt(VZ_Vector3{0, 0, BandZ(3)}, VZ_Vector3{1, 0, 0}), 0);
    // A quarter turn of the layer moves the bands from z onto x.
    VZ_CloudLayer::SetScroll(0.0f, 1.5707964f);
    EXPECT_EQ(DensityAbove(BandZ(2), 10.0f), kDensity[2]);

    // A missing member leaves no texture and the old lookup.
    VZ_CloudLayer::SetScroll(0.0f, 0.0f);
    VZ_CloudLayer::LoadTexture(archive.c_str(), u"Missing.png", [&] { ++turns; });
    EXPECT_EQ(VZ_CloudLayer::GetTexture(), nullptr);
    EXPECT_EQ(turns, 1) << "nothing to split";
    EXPECT_EQ(DensityAbove(0.0f, BandZ(2)), kDensity[2]);
}

TEST(VZ_CloudLayerScroll, DriftsWithTheWindAndWraps)
{
    VZ_Environment& environment = VZ_Environment::Get();
    environment.SetDefaults();
    VZ_CloudLayer::SetScroll(0.0f, 0.0f);
    VZ_CloudLayer::Scroll(1.0f);  // still air still drifts
    EXPECT_NEAR(VZ_CloudLayer::GetScrollOffset(), 0.0003f, 1e-7f);
    EXPECT_NEAR(VZ_CloudLayer::GetCloudAngle(), 1.5707964f, 1e-6f);
    environment.SetWindSpeed(9.0f);
    environment.SetWindAngle(0.5f);
    VZ_CloudLayer::SetScroll(0.999f, 0.0f);
    VZ_CloudLayer::Scroll(1.0f);
    EXPECT_NEAR(VZ_CloudLayer::GetScrollOffset(), 0.002f, 1e-5f);  // past 1: back by one
    EXPECT_NEAR(VZ_CloudLayer::GetCloudAngle(), 0.5f + 1.5707964f, 1e-6f);
    environment.SetDefaults();
    VZ_CloudLayer::SetScroll(0.0f, 0.0f);
}

}  // namespace
}  // namespace VZR

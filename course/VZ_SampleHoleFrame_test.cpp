// A headless frame of the built-in sample course's first hole from the championship tee, drawn
// from the published file through the game's loader, surface templates and terrain texture:
// saved as sample_hole1.png in the frames folder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "course/VZ_Course2.h"
#include "course/VZ_CourseTestSupport.h"
#include "course/features/VZ_Line.h"
#include "course/features/VZ_LineServices.h"
#include "foundation/VZ_PathUtils.h"
#include "foundation/VZ_PellweaveFile.h"
#include "platform/VZDirectX.h"
#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"
#include "platform/d3d9/VZD3D9HeadlessDevice.h"
#include "platform/d3dx/VZD3DXTexture.h"
#include "render/VZ_DeviceSource.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_ShadowMapManager.h"
#include "render/VZ_StandardEffectFiles.h"
#include "render/VZ_TextureManager.h"
#include "terrain/VZ_MegaTexture.h"
#include "terrain/VZ_QTNode.h"
#include "terrain/VZ_RenderQTNode.h"

namespace VZR {
namespace {
// The back buffer, the camera's aspect ratio and the pixel indices below all use these, so they
// stay in step.
constexpr UINT kWidth = 640, kHeight = 400;

// Presents the headless device to the renderer as if it were the game's window. The device pointer
// is borrowed and stays null until Start sets it.
class FrameDevice final : public VZ_DeviceSource {
public:
    IDirect3DDevice9* device = nullptr;
    IDirect3DDevice9* GetDevice() override { return device; }
    IDirect3D9* GetDirect3D() override { return Platform::Test::HeadlessDirect3D(); }
    D3DSURFACE_DESC GetBackBufferDesc() override
    {
        // Zeroed first, so the fields not set here read as 0.
        D3DSURFACE_DESC x{};
        x.Width = kWidth;
        x.Height = kHeight;
        x.Format = D3DFMT_X8R8G8B8;
        return x;
    }
    UINT GetAdapter() override { return 0; }
    D3DDEVTYPE GetDeviceType() override { return D3DDEVTYPE_HAL; }
    D3DFORMAT GetAdapterFormat() override { return D3DFMT_X8R8G8B8; }
    D3DMULTISAMPLE_TYPE GetMultiSampleType() override { return D3DMULTISAMPLE_NONE; }
    bool IsWindowed() override { return true; }
};

// The course's ground as the terrain texture paints it: every line's area from above, in the
// course's drawing order, with its surface template.
class CourseGround final : public VZ_MegaTextureCourse {
public:
    // Keeps a reference, so the course must outlive this object and any texture painting through
    // it.
    explicit CourseGround(VZ_Course2& xCourse) : m_xCourse(xCourse) {}
    const VZ_QTNode* GetTerrainRoot() const override { return m_xCourse.GetTerrain(); }
    int GetLineCount() const override { return static_cast<int>(m_xCourse.GetLines().size()); }
    VZ_Entity* GetLine(int i) const override { return m_xCourse.GetLines()[static_cast<size_t>(i)]; }
    void DrawLineArea(VZ_Entity* pxLine, int, DWORD, const D3DXMATRIX& xViewProjection) override
    {
        // RenderAreaWithAlpha takes no matrix, so it goes through the shared line services and
        // must be set before the draw. The byte copy relies on both matrix types having the same
        // layout.
        std::memcpy(&LineServices().m_xViewProjection, &xViewProjection, sizeof(VZ_Matrix));
        // The cast holds because entities reach this method from the course's line list.
        static_cast<VZ_Line*>(pxLine)->RenderAreaWithAlpha(255);
    }
    void DrawWorld(const D3DXMATRIX& xViewProjection) override
    {
        // DrawLineArea ignores its second and third arguments, so the 2 and 0 have no effect here.
        for (VZ_Line* pxLine : m_xCourse.GetLines()) DrawLineArea(pxLine, 2, 0, xViewProjection);
    }

private:
    VZ_Course2& m_xCourse;
};

// Shared setup for drawing the sample course without a window. Tests call Start themselves and
// must check started afterwards, because a skip or failed assertion inside Start returns only from
// Start.
class SampleHoleFrame : public ::testing::Test, public CourseTest::CourseFixture {
protected:
    void TearDown() override
    {
        // The course goes before the textures, and both before the renderer is shut down. This
        // also runs after a skipped Start, so the renderer calls depend on started.
        course.Reset();
        textures.ReleaseAll();
        if (started) {
            VZ_Rendering::ReleaseAll();
            VZ_Rendering::InvalidateDeviceObjects();
            // The source is a member of this fixture; left installed, the renderer would keep a
            // pointer to a destroyed object.
            VZ_Rendering::SetDeviceSource(nullptr);
        }
        // The banks are shared beyond this fixture, so nodes taken by one test must not reach the
        // next.
        RenderQTBanks().Reset();
    }

    void Start()
    {
        source.device = Platform::Test::ResetHeadlessDevice(kWidth, kHeight);
        if (!source.device) GTEST_SKIP() << "no headless device";
        // Packs the loose effect files into one archive in the test's folder, which then becomes
        // the data root. This has to be done before the renderer is initialised.
        VZ_PellweaveFile archive;
        const std::filesystem::path effects = std::filesystem::path(VZ_SOURCE_ROOT) / "data" / "effects";
        for (const auto& entry : std::filesystem::directory_iterator(effects))
            ASSERT_TRUE(archive.AddFile(Platform::ToUtf16(entry.path().string()).c_str(),
                                        Platform::ToUtf16(entry.path().filename().string()).c_str()));
        archive.SetOutputPath(WidePath("Effects.QXV").c_str());
        ASSERT_TRUE(archive.Write());
        SetDataRootFolder(Platform::ToUtf16(folder.Path()).c_str());
        VZ_Rendering::SetDeviceSource(&source);
        VZ_StandardEffectFiles files;
        // Enables the line effects alone and switches every other entry off.
        for (int i = 0; i < VZ_StandardEffectFiles::kCount; ++i)
            files.axEntries[i].bEnabled = i == VZ_StandardEffectFiles::kLines;
        ASSERT_EQ(VZ_Rendering::Initialise(&files), 1);
        // Set only once the renderer is up, so it tells both the tests and TearDown that there is
        // something to use and release.
        started = true;
        textures.Initialise(Platform::ToUtf16(VZ_GAME_TEXTURES).c_str());
    }

    // Members are destroyed in reverse order: the course first, then the textures, and the device
    // source last.
    FrameDevice source;
    bool started = false;
    VZ_TextureManager textures;
    VZ_Course2 course;
};

TEST_F(SampleHoleFrame, FirstHoleFromTheTee)
{
    Start();
    // Without this the test would run on with no device after Start has skipped.
    if (!started) return;
    ASSERT_EQ(course.LoadFile(Platform::ToUtf16(VZ_SAMPLE_COURSE).c_str(), COURSE_KIND_PUBLISHED, false),
              CourseLoadResult::Ok)
        << "built by the vz_content target";
    const VZ_Hole* pxHole = course.FindHole(1);
    ASSERT_NE(pxHole, nullptr);
    // The tee and pin at index 0 are read below, so empty lists must stop the test here.
    ASSERT_FALSE(pxHole->m_xTees.empty());
    ASSERT_FALSE(pxHole->m_xPins.empty());
    VZ_QTNode* pxRoot = course.GetTerrain();
    ASSERT_NE(pxRoot, nullptr);

    // Behind the player on the back tee, looking over the pond to the pin.
    const VZ_Vector3 vTee = pxHole->m_xTees[0].pxTeeBox->GetBounds().GetCentre();
    const VZ_Vector3 vPin = pxHole->m_xPins[0].vPosition;
    // The eye stands 12 units from the tee centre towards negative x. Its height is 6 above the
    // ground at that very spot, not at the tee, so a slope cannot bury it.
    const float fBack = vTee.x - 12.0f;
    const D3DXVECTOR3 vEye(fBack, pxRoot->GetHeight(fBack, vTee.z) + 6.0f, vTee.z);
    // Aiming 3 units below the ground at the pin tilts the view down a little.
    const D3DXVECTOR3 vAt(vPin.x, pxRoot->GetHeight(vPin.x, vPin.z) - 3.0f, vPin.z), vUp(0, 1, 0);
    VZ_TerrainCamera xCamera;
    D3DXMatrixLookAtLH(&xCamera.xView, &vEye, &vAt, &vUp);
    // The cast keeps the division in floating point: 640 / 400 gives 1.6, where integers would
    // give 1. The field of view is 0.5 radians, about 29 degrees.
    D3DXMatrixPerspectiveFovLH(&xCamera.xProjection, 0.5f, static_cast<float>(kWidth) / kHeight, 0.5f, 3000.0f);
    xCamera.vPosition = VZ_Vector3(vEye.x, vEye.y, vEye.z);
    VZ_SliceFrustum xFrustum;
    // Needs both finished matrices. The same six planes serve the terrain texture and the node
    // tree, so both cull against one view.
    BuildSliceFrustum(xFrustum, xCamera.xView, xCamera.xProjection);
    for (int i = 0; i < 6; ++i) xCamera.axFrustum[i] = xFrustum.axPlanes[i];

    CourseGround xGround(course);
    VZ_MegaTexture xTexture(xGround, VZ_MegaTexture::kMaxLevels, VZ_MegaTexture::kLevelExtents, 0, 0.0f);
    ASSERT_NE(xTexture.GetWorldTexture(), nullptr);
    // Runs before Draw, with the same camera, so the texture is prepared for the view being drawn.
    xTexture.Update(xCamera);

    RenderQTBanks().Reset();
    // The node belongs to the bank and is not deleted here; TearDown's reset takes it back.
    VZ_RenderQTNode* pxTree = RenderQTBanks().Allocate();
    pxTree->ResetAsRoot(pxRoot);
    VZ_RenderQTView xView;
    xView.vViewpoint = xCamera.vPosition;
    VZ_AABB xBox;
    pxRoot->GetBounds(xBox);
    xView.xAreaBox = xBox;
    for (int i = 0; i < 6; ++i) xView.axFrustum[i] = xCamera.axFrustum[i];
    xView.fNearSplitDistance = 60.0f;
    xView.fDetailThreshold = 40.0f;
    // Matches the far plane of the projection above.
    xView.fViewDistance = 3000.0f;
    pxTree->Update(xView, false, false);

    VZ_TerrainDrawRequest xRequest;
    xRequest.pxRoot = pxTree;
    IDirect3DDevice9* device = source.device;
    device->BeginScene();
    // The clear colour doubles as the sky, and the last check of this test looks for exactly this
    // value.
    ClearDevice(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF9CC3E6, 1.0f, 0);
    VZ_Rendering::SetZEnable(TRUE);
    VZ_Rendering::SetZWrite(TRUE);
    VZ_Rendering::SetZFunc(D3DCMP_LESSEQUAL);
    VZ_Rendering::SetCullMode(D3DCULL_NONE);
    VZ_Vector3 vToSun(-0.4f, 0.75f, -0.5f);
    vToSun.Normalise();
    xTexture.Draw(xRequest, xCamera, vToSun, 0xFF8890A0);
    device->EndScene();

    const std::u16string path = Platform::ToUtf16(TestSupport::FramesFolder() + "/sample_hole1.png");
    IDirect3DSurface9* back = nullptr;
    ASSERT_EQ(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
    EXPECT_EQ(D3DXSaveSurfaceToFileW(path.c_str(), D3DXIFF_PNG, back, nullptr, nullptr), D3D_OK);
    // GetBackBuffer added a reference; a surface still held would block a later reset of the
    // device.
    back->Release();

    // Grass under the player, sky above the horizon, water between tee and green.
    const std::vector<DWORD> pixels = Platform::Test::ReadBackBufferPixels(device);
    // Ten rows above the bottom edge, in the middle column: 390 * 640 + 320 = 249920.
    const DWORD dwGround = pixels[(kHeight - 10) * kWidth + kWidth / 2];
    // Green sits in bits 8 to 15 and red in bits 16 to 23, so this asks for more green than red
    // without fixing a shade.
    EXPECT_GT((dwGround >> 8) & 0xFF, (dwGround >> 16) & 0xFF) << std::hex << dwGround;
    // Row 5, middle column, index 3520. The exact match means that no terrain was drawn there.
    EXPECT_EQ(pixels[5 * kWidth + kWidth / 2], 0xFF9CC3E6u);
}
} // namespace
} // namespace VZR

namespace VZR {
namespace {
// The Info section's preview: the sample course from above, saved as sample_preview.png; a
// published file carries it as the second sub-section.
TEST_F(SampleHoleFrame, PreviewFromAbove)
{
    Start();
    if (!started) return;
    ASSERT_EQ(course.LoadFile(Platform::ToUtf16(VZ_SAMPLE_COURSE).c_str(), COURSE_KIND_PUBLISHED, false),
              CourseLoadResult::Ok);
    std::vector<BYTE> jpeg;
    ASSERT_TRUE(course.RenderPreview(jpeg));
    // Also guards the two index reads that follow, which look for the marker that opens a JPEG
    // file.
    ASSERT_GT(jpeg.size(), 1000u);
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);
    // Decoded again and saved for eyes.
    IDirect3DTexture9* decoded = nullptr;
    // Decoding shows that the bytes form a readable image, which the two marker bytes alone would
    // not.
    ASSERT_EQ(D3DXCreateTextureFromFileInMemory(source.device, jpeg.data(), static_cast<UINT>(jpeg.size()), &decoded),
              D3D_OK);
    const std::u16string png = Platform::ToUtf16(TestSupport::FramesFolder() + "/sample_preview.png");
    EXPECT_EQ(D3DXSaveTextureToFileW(png.c_str(), D3DXIFF_PNG, decoded, nullptr), D3D_OK);
    decoded->Release();

    ASSERT_TRUE(course.PublishFile(WidePath("p.VJP").c_str(), 256, 0));
    const std::vector<BYTE> bytes = CourseTest::ReadBytes(Path("p.VJP"));
    const std::vector<CourseTest::SectionInfo> sections = CourseTest::Sections(bytes);
    // Stops the test before sections[0] is read from an empty list.
    ASSERT_FALSE(sections.empty());
    ASSERT_EQ(sections[0].dwID, CourseSection::kInfo);
    const DWORD info = sections[0].dwOffset;
    EXPECT_EQ(CourseTest::GetWord(bytes, info + 16), 5u);
    const DWORD names = info + 28;
    // Sub-sections follow one another, and the word at offset 8 is the length of the whole
    // sub-section. If names were 128 and that word 200, the preview would start at 328.
    const DWORD preview = names + CourseTest::GetWord(bytes, names + 8);
    EXPECT_EQ(CourseTest::GetWord(bytes, preview + 4), 0xE67FCB10u);
    // The word at offset 8 must be 16 more than the one at offset 12; a data size of 5000, for
    // example, goes with a total of 5016.
    EXPECT_EQ(CourseTest::GetWord(bytes, preview + 12) + 16, CourseTest::GetWord(bytes, preview + 8));
}
} // namespace
} // namespace VZR

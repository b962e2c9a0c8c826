// The Info section's preview picture of the built-in sample course: the course drawn from above
// on the headless device, saved as sample_preview.png in the frames folder. (The first hole as a
// player sees it is drawn by golfphysics/, where the sky, trees and water are.) Also what the
// device packs into a published file: the map texture, and each texture at its entry's flags.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <ostream>
#include <vector>

#include "course/VZ_Course2.h"
#include "course/VZ_CourseTestSupport.h"
#include "course/VZ_Hole.h"
#include "course/VZ_ResourceRecords.h"
#include "features/VZ_Line.h"
#include "features/VZ_LineServices.h"
#include "foundation/VZ_ResourceList.h"
#include "platform/VZDirectX.h"
#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"
#include "platform/d3d9/VZD3D9HeadlessDevice.h"
#include "platform/d3dx/VZD3DXTexture.h"
#include "render/VZ_RenderTestSupport.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_SceneView.h"
#include "render/VZ_ShadowMapManager.h"
#include "render/VZ_StandardEffectFiles.h"
#include "render/VZ_TextureManager.h"
#include "terrain/VZ_MegaTexture.h"
#include "terrain/VZ_QTNode.h"
#include "terrain/VZ_RenderQTNode.h"

namespace VZR {
namespace {
constexpr UINT kWidth = 640, kHeight = 400;

class CoursePreview : public ::testing::Test, public CourseTest::CourseFixture {
protected:
    void TearDown() override
    {
        course.Reset();
        textures.ReleaseAll();
        if (started) {
            VZ_Rendering::ReleaseAll();
            VZ_Rendering::InvalidateDeviceObjects();
            VZ_Rendering::SetDeviceSource(nullptr);
        }
        RenderQTBanks().Reset();
    }

    void Start()
    {
        source.width = kWidth;
        source.height = kHeight;
        source.device = Platform::Test::ResetHeadlessDevice(kWidth, kHeight);
        if (!source.device) GTEST_SKIP() << "no headless device";
        ASSERT_TRUE(RenderTest::BuildEffectsArchive(folder.WidePath()));
        VZ_Rendering::SetDeviceSource(&source);
        VZ_StandardEffectFiles files;
        for (int i = 0; i < VZ_StandardEffectFiles::kCount; ++i)
            files.axEntries[i].bEnabled = i == VZ_StandardEffectFiles::kLines;
        ASSERT_EQ(VZ_Rendering::Initialise(&files), 1);
        started = true;
        textures.Initialise(Platform::ToUtf16(VZ_GAME_TEXTURES).c_str());
    }

    RenderTest::TestDeviceSource source;
    bool started = false;
    VZ_TextureManager textures;
    VZ_Course2 course;
};

}  // namespace
}  // namespace VZR

namespace VZR {
namespace {
// The Info section's preview: the sample course from above, saved as sample_preview.png; a
// published file carries it as the second sub-section.
TEST_F(CoursePreview, PreviewFromAbove)
{
    Start();
    if (!started) return;
    ASSERT_EQ(course.LoadFile(Platform::ToUtf16(VZ_SAMPLE_COURSE).c_str(), COURSE_KIND_PUBLISHED, false),
              CourseLoadResult::Ok);
    std::vector<BYTE> jpeg;
    ASSERT_TRUE(course.RenderPreview(jpeg));
    ASSERT_GT(jpeg.size(), 1000u);
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);
    // Decoded again and saved for eyes.
    IDirect3DTexture9* decoded = nullptr;
    ASSERT_EQ(D3DXCreateTextureFromFileInMemory(source.device, jpeg.data(), static_cast<UINT>(jpeg.size()), &decoded),
              D3D_OK);
    const std::u16string png = Platform::ToUtf16(TestSupport::FramesFolder() + "/sample_preview.png");
    EXPECT_EQ(D3DXSaveTextureToFileW(png.c_str(), D3DXIFF_PNG, decoded, nullptr), D3D_OK);
    decoded->Release();

    ASSERT_TRUE(course.PublishFile(WidePath("p.VJP").c_str(), 256, 0));
    const std::vector<BYTE> bytes = CourseTest::ReadBytes(Path("p.VJP"));
    const std::vector<CourseTest::SectionInfo> sections = CourseTest::Sections(bytes);
    ASSERT_FALSE(sections.empty());
    ASSERT_EQ(sections[0].dwID, CourseSection::kInfo);
    const DWORD info = sections[0].dwOffset;
    EXPECT_EQ(CourseTest::GetWord(bytes, info + 16), 5u);
    const DWORD names = info + 28;
    const DWORD preview = names + CourseTest::GetWord(bytes, names + 8);
    EXPECT_EQ(CourseTest::GetWord(bytes, preview + 4), 0xE67FCB10u);
    EXPECT_EQ(CourseTest::GetWord(bytes, preview + 12) + 16, CourseTest::GetWord(bytes, preview + 8));
}

// The preview paints the course's areas through its world drawing, the same that paints the
// terrain's top-down world texture.
TEST_F(CoursePreview, ThePreviewPaintsTheAreasThroughTheWorldDrawing)
{
    struct Counting : VZ_Course2 {
        int iWorldDraws = 0;
        void RenderWorld() override
        {
            ++iWorldDraws;
            VZ_Course2::RenderWorld();
        }
    } xCourse;
    Start();
    if (!started) return;
    ASSERT_EQ(xCourse.LoadFile(Platform::ToUtf16(VZ_SAMPLE_COURSE).c_str(), COURSE_KIND_PUBLISHED, false),
              CourseLoadResult::Ok);
    std::vector<BYTE> jpeg;
    ASSERT_TRUE(xCourse.RenderPreview(jpeg));
    EXPECT_EQ(xCourse.iWorldDraws, 1);

    // It looks down between the camera's own near and far planes: with the near plane beyond
    // the ground (1000 m below the eye) nothing but the background is left.
    const auto CentreOfMap = [&]() -> DWORD {
        std::vector<BYTE> png;
        if (!xCourse.RenderMap(64, 64, png)) return 0;
        IDirect3DTexture9* pxDecoded = nullptr;
        if (FAILED(D3DXCreateTextureFromFileInMemoryEx(source.device, png.data(), static_cast<UINT>(png.size()), 64, 64,
                                                       1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_FILTER_NONE,
                                                       D3DX_FILTER_NONE, 0, nullptr, nullptr, &pxDecoded)))
            return 0;
        D3DLOCKED_RECT xLocked{};
        DWORD dw = 0;
        if (SUCCEEDED(pxDecoded->LockRect(0, &xLocked, nullptr, D3DLOCK_READONLY))) {
            dw = reinterpret_cast<const DWORD*>(static_cast<const BYTE*>(xLocked.pBits) + 32 * xLocked.Pitch)[32];
            pxDecoded->UnlockRect(0);
        }
        pxDecoded->Release();
        return dw & 0x00FFFFFF;
    };
    const VZ_SceneCamera xBefore = GetSceneCamera();
    EXPECT_NE(CentreOfMap(), 0x617AA1u);  // the course
    VZ_SceneCamera xFar = xBefore;
    xFar.fNearPlane = 1500.0f;
    xFar.fFarPlane = 3000.0f;
    SetSceneCamera(xFar);
    EXPECT_EQ(CentreOfMap(), 0x617AA1u);
    SetSceneCamera(xBefore);
    xCourse.Reset();
}

// Publishing packs the composite map texture that the settings name, encoded as a PNG file.
TEST_F(CoursePreview, PublishPacksTheNamedCompositeTexture)
{
    Start();
    if (!started) return;
    const std::string texturesFolder = folder.Join("Textures");
    ASSERT_TRUE(std::filesystem::create_directories(texturesFolder));
    IDirect3DTexture9* pxPicture = nullptr;
    ASSERT_EQ(
        VZ_Rendering::GetDevice()->CreateTexture(2, 3, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pxPicture, nullptr),
        D3D_OK);
    IDirect3DSurface9* pxSurface = nullptr;
    pxPicture->GetSurfaceLevel(0, &pxSurface);
    const HRESULT hSaved = D3DXSaveSurfaceToFileW(Platform::ToUtf16(texturesFolder + "/Map.png").c_str(), D3DXIFF_PNG,
                                                  pxSurface, nullptr, nullptr);
    pxSurface->Release();
    pxPicture->Release();
    ASSERT_EQ(hSaved, D3D_OK);
    textures.Initialise(Platform::ToUtf16(texturesFolder).c_str());

    ASSERT_EQ(course.LoadFile(Platform::ToUtf16(VZ_SAMPLE_COURSE).c_str(), COURSE_KIND_PUBLISHED, false),
              CourseLoadResult::Ok);
    Platform::WideCopy(course.m_xSettings.m_xData.acCompositeTexture, 260, u"Map.png");
    const std::u16string published = Platform::ToUtf16(Path("Mapped.VJP"));
    ASSERT_TRUE(course.PublishFile(published.c_str(), 512, 0));
    course.Reset();
    ASSERT_EQ(course.LoadFile(published.c_str(), COURSE_KIND_PUBLISHED, false), CourseLoadResult::Ok);
    // The named picture, 2 x 3 pixels (the width and height of the PNG header).
    const std::vector<BYTE>& xPng = course.m_xCompositeTexture;
    ASSERT_GE(xPng.size(), 24u);
    EXPECT_EQ(std::memcmp(xPng.data(), "\x89PNG", 4), 0);
    EXPECT_EQ(xPng[19], 2);
    EXPECT_EQ(xPng[23], 3);
}
}  // namespace
}  // namespace VZR

namespace VZR {
namespace {
struct PackedTexture {
    DWORD flags;
    UINT width, height;
    bool operator==(const PackedTexture&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const PackedTexture& x)
    {
        return out << "flags " << x.flags << ", " << x.width << " x " << x.height;
    }
};

// The Resources section's packed textures by name: each record's flags and its DDS's size.
std::map<std::u16string, PackedTexture> PackedTextures(const std::vector<BYTE>& bytes)
{
    using CourseTest::GetWord;
    std::map<std::u16string, PackedTexture> packed;
    for (const CourseTest::SectionInfo& s : CourseTest::Sections(bytes)) {
        if (s.dwID != CourseSection::kResources) continue;
        DWORD at = GetWord(bytes, s.dwOffset + 24);
        for (DWORD i = GetWord(bytes, s.dwOffset + 16); i > 0 && at + 560 + 20 <= bytes.size(); --i) {
            if (GetWord(bytes, at + 4) == ResourceSection::kTexture) {
                std::u16string name;
                for (size_t c = at + 28; bytes[c] | bytes[c + 1]; c += 2)
                    name += static_cast<char16_t>(bytes[c] | bytes[c + 1] << 8);
                packed[name] = {GetWord(bytes, at + 548), GetWord(bytes, at + 560 + 16), GetWord(bytes, at + 560 + 12)};
            }
            at += GetWord(bytes, at + 8);
        }
    }
    return packed;
}

// A published course packs each texture with its entry's flags: the preview picture (flags 3,
// never shrunk) keeps its size and the flag's picture (flags 0) is limited to the chosen size;
// a play-by-mail copy limits both and keeps their shape.
TEST_F(CoursePreview, PackedTexturesKeepTheirFlagsAndOnlyNeverShrinkKeepsItsSize)
{
    Start();
    if (!started) return;
    ASSERT_TRUE(std::filesystem::create_directories(Path("res/Textures")));
    IDirect3DTexture9* wide = nullptr;
    ASSERT_EQ(D3DXCreateTexture(source.device, 1024, 256, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &wide), D3D_OK);
    for (const char* name : {"Preview.png", "Flag.png"})
        EXPECT_EQ(
            D3DXSaveTextureToFileW(WidePath(std::string("res/Textures/") + name).c_str(), D3DXIFF_PNG, wide, nullptr),
            D3D_OK);
    wide->Release();
    struct Folders {
        explicit Folders(const VZ_ResourceFolders& xFolders) { VZ_ResourceList::SetFolders(xFolders); }
        ~Folders() { VZ_ResourceList::SetFolders(VZ_ResourceFolders()); }
    };
    VZ_ResourceFolders xFolders;
    Platform::WideCopy(xFolders.szResourceBase, MAX_PATH, WidePath("res").c_str());
    Platform::WideCopy(xFolders.szTextures, MAX_PATH, WidePath("res\\Textures").c_str());
    const Folders xUsed(xFolders);

    course.CreateEmpty();
    Platform::WideCopy(course.m_xSettings.m_xData.acLogo, 260, u"Preview.png");
    Platform::WideCopy(course.AddHole(1)->m_xFlagDesc.acTexture, 260, u"Flag.png");
    ASSERT_TRUE(course.PublishFile(WidePath("flags.VJP").c_str(), 512, 0));
    using Packed = std::map<std::u16string, PackedTexture>;
    EXPECT_EQ(PackedTextures(CourseTest::ReadBytes(Path("flags.VJP"))),
              (Packed{{u"Textures\\Preview.png", {3, 1024, 256}}, {u"Textures\\Flag.png", {0, 512, 256}}}));
    ASSERT_TRUE(course.SavePlayMailFile(WidePath("mail.VJP").c_str(), 32, 0, nullptr));
    EXPECT_EQ(PackedTextures(CourseTest::ReadBytes(Path("mail.VJP"))),
              (Packed{{u"Textures\\Preview.png", {3, 32, 8}}, {u"Textures\\Flag.png", {0, 32, 8}}}));
}
}  // namespace
}  // namespace VZR

// The course objects as the game loads them: every model read back through the model manager at
// a real-world size, the goose's clips, and a frame of each for eyes (content_object_*.png): the
// object on a lawn under the sun, the camera framing its box, the goose in each of its clips,
// the grass objects as a small scatter, the 2D pictures standing as the editor places them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/VZ_AABB.h"
#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"
#include "platform/d3d9/VZD3D9TestDevice.h"
#include "render/VZ_AnimationController.h"
#include "render/VZ_Hierarchy.h"
#include "render/VZ_Model.h"
#include "render/VZ_ModelManager.h"
#include "render/VZ_ModelWriter.h"
#include "render/VZ_RenderInstance.h"
#include "render/VZ_RenderTestSupport.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_SceneLighting.h"
#include "render/VZ_SceneView.h"
#include "render/VZ_StandardEffects.h"
#include "render/VZ_TextureManager.h"
#include "tools/vzmodel/VZModelCourseObjects.h"
#include "tools/vzmodel/VZModelImage.h"
#include "tools/vzmodel/VZModelMesh.h"

namespace VZR {
namespace {

constexpr UINT kWidth = 480, kHeight = 360;
constexpr DWORD kSky = 0xFF8DB6E2;

// An instance standing at the position, turned by yaw (an instance leaves its angles unset).
VZ_RenderInstance Upright(const VZ_Vector3& position, float yaw = 0.0f)
{
    VZ_RenderInstance instance;
    instance.xPosition = position;
    instance.xAngles = VZ_Vector3(0.0f, yaw, 0.0f);
    return instance;
}

class CourseObjectFrames : public RenderTest::RenderingFixture {
protected:
    void SetUp() override
    {
        SetUpModule(false, kWidth, kHeight);
        if (real == nullptr) GTEST_SKIP() << "no headless device";
        const std::u16string folder = RenderTest::MakeTestFolder("course_objects");
        ASSERT_TRUE(RenderTest::BuildEffectsArchive(folder));
        ASSERT_EQ(g_xObjectsEffect.LoadFromArchive(u"Objects.FX", 0), 0);
        content = Platform::ToUtf8(folder) + "/content";
        ASSERT_TRUE(VZModel::WriteCourseObjects(content));
        // A lawn to stand things on, and a board for each 2D picture (as the game draws one:
        // upright, alpha-tested, 3 m square).
        VZModel::Image grass(128, 128);
        grass.Fill(0, 0, 1, 1, {0.26f, 0.46f, 0.2f}, 0.3f, 77);
        ASSERT_TRUE(grass.SavePng(content + "/Textures/Lawn.PNG"));
        VZ_MeshSource lawn;
        VZModel::Append(lawn, VZModel::Placed(VZModel::Box(40.0f, 0.1f, 40.0f), VZModel::Translation(0, -0.05f, 0)), 0,
                        VZModel::UVRect{0, 0, 8, 8});
        lawn.diffuse = {"Lawn.PNG"};
        ASSERT_TRUE(Save("Lawn.VQ2", lawn));
        for (const char* picture : kPictures) {
            VZ_MeshSource board =
                VZModel::Placed(VZModel::Sheet(3.0f, 3.0f, 1, 1), VZModel::Translation(-1.5f, 3.0f, 0.0f));
            board.diffuse = {picture};
            board.bAlphaReference = true;
            board.dwAlphaReference = 128;
            ASSERT_TRUE(Save(std::string(picture) + ".VQ2", board));
        }
        textures.Initialise(Platform::ToUtf16(content + "/Textures").c_str());
        textures.AddSearchFolder(Platform::ToUtf16(content + "/Textures/Objects").c_str(), 1);
        models.Initialise(Platform::ToUtf16(content + "/Objects").c_str(), nullptr, nullptr);
        SetSceneAmbientColour(0xFF6A7078);
        VZ_Vector3 light(-0.35f, -0.8f, 0.45f);
        light.Normalise();
        SetSceneLightDirection(light);
    }
    void TearDown() override
    {
        models.ReleaseAll();
        textures.ReleaseAll();
        g_xObjectsEffect.Release();
        RenderTest::RenderingFixture::TearDown();
    }

    bool Save(const std::string& name, const VZ_MeshSource& mesh) const
    {
        return VZ_ModelWriter::SaveFile(Platform::ToUtf16(content + "/Objects/" + name).c_str(),
                                        VZ_ModelWriter::WriteContainer(mesh));
    }
    VZ_Model* Load(const std::string& file)
    {
        return models.GetInFolder(Platform::ToUtf16(file).c_str(), Platform::ToUtf16(content + "/Objects").c_str(), 0);
    }

    // Looks at the box from the front-left and above, from far enough that it fills most of
    // the frame; clears to the sky and draws the lawn.
    void BeginFrame(const VZ_AABB& box)
    {
        const VZ_Vector3 centre = (box.m_vMin + box.m_vMax) * 0.5f;
        const float radius = (box.m_vMax - box.m_vMin).Length() * 0.5f;
        VZ_Vector3 from(-0.55f, 0.42f, -1.0f);
        from.Normalise();
        const VZ_Vector3 eye = centre + from * (radius / std::tan(0.4f) * 1.05f);
        const D3DXVECTOR3 e(eye.x, eye.y, eye.z), at(centre.x, centre.y, centre.z), up(0, 1, 0);
        D3DXMATRIX view, projection, vp;
        D3DXMatrixLookAtLH(&view, &e, &at, &up);
        D3DXMatrixPerspectiveFovLH(&projection, 0.8f, static_cast<float>(kWidth) / kHeight, 0.05f, 200.0f);
        D3DXMatrixMultiply(&vp, &view, &projection);
        VZ_Matrix viewProjection;
        std::memcpy(&viewProjection, &vp, sizeof(viewProjection));
        SetSceneView(viewProjection, eye);
        real->BeginScene();
        ClearDevice(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, kSky, 1.0f, 0);
        VZ_Rendering::SetZEnable(TRUE);
        VZ_Rendering::SetZWrite(TRUE);
        VZ_Model* lawn = Load("Lawn.VQ2");
        ASSERT_NE(lawn, nullptr);
        VZ_RenderInstance ground = Upright(VZ_Vector3(0.0f, 0.0f, 0.0f));
        lawn->Render(ground);
    }
    // Saves the frame for eyes; the share of the middle of the picture the objects cover.
    float EndFrame(const std::string& name)
    {
        real->EndScene();
        Platform::Test::Held<IDirect3DSurface9> back;
        EXPECT_EQ(real->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, back.Out()), D3D_OK);
        const std::u16string path = Platform::ToUtf16(TestSupport::FramesFolder() + "/content_object_" + name + ".png");
        EXPECT_EQ(D3DXSaveSurfaceToFileW(path.c_str(), D3DXIFF_PNG, back.Get(), nullptr, nullptr), D3D_OK);
        // Neither sky nor lawn: the lawn is the only green-dominant, untextured-grey free thing.
        const std::vector<DWORD> pixels = RenderTest::ReadBackBuffer(real);
        size_t covered = 0, total = 0;
        for (UINT y = kHeight / 4; y < kHeight * 3 / 4; ++y)
            for (UINT x = kWidth / 4; x < kWidth * 3 / 4; ++x, ++total) {
                const DWORD c = pixels[y * kWidth + x];
                const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
                const bool lawn = g > r + 12 && g > b + 12 && r < 110 && b < 90 && g < 140;
                covered += c != kSky && !lawn;
            }
        return static_cast<float>(covered) / static_cast<float>(total);
    }

    static constexpr const char* kPictures[3] = {"Bush 2D.PNG", "Wild Flowers 2D.PNG", "Heather 2D.PNG"};
    std::string content;
    VZ_TextureManager textures;
    VZ_ModelManager models;
};

// Each file loads, with the size of the real thing (metres): a table of the box each must span.
TEST_F(CourseObjectFrames, EveryObjectLoadsAtItsRealSize)
{
    const struct {
        const char* file;
        float minHeight, maxHeight, minSpan, maxSpan;  // span: the larger of width and depth
    } sizes[] = {
        {"Bench.VQ2", 0.8f, 1.0f, 1.7f, 1.95f},
        {"Ball Washer.VQ2", 0.95f, 1.4f, 0.3f, 0.5f},
        {"Tee Marker Red.VQ2", 0.12f, 0.2f, 0.18f, 0.25f},
        {"Tee Marker Blue.VQ2", 0.12f, 0.2f, 0.18f, 0.25f},
        {"Hole Sign.VQ2", 1.2f, 1.4f, 0.7f, 0.9f},
        {"Boulder.VQ2", 0.6f, 1.2f, 1.0f, 1.7f},
        {"Rocks.VQ2", 0.5f, 1.1f, 1.8f, 2.8f},
        {"Footbridge.VQ2", 1.3f, 1.7f, 6.9f, 7.2f},
        {"Goose.VQ2", 0.7f, 0.95f, 0.7f, 1.0f},
        {"Grass/Reeds.VQ2", 1.2f, 1.9f, 0.4f, 1.5f},
        {"Grass/Tuft.VQ2", 0.25f, 0.6f, 0.2f, 1.0f},
        {"Grass/Wild Flowers.VQ2", 0.25f, 0.6f, 0.3f, 0.7f},
        {"Grass/Shrub.VQ2", 0.7f, 1.2f, 0.9f, 1.6f},
    };
    for (const auto& s : sizes) {
        SCOPED_TRACE(s.file);
        VZ_Model* model = Load(s.file);
        ASSERT_NE(model, nullptr);
        const VZ_Vector3 size = model->m_xBounds.m_vMax - model->m_xBounds.m_vMin;
        EXPECT_GE(size.y, s.minHeight);
        EXPECT_LE(size.y, s.maxHeight);
        EXPECT_GE(std::fmax(size.x, size.z), s.minSpan);
        EXPECT_LE(std::fmax(size.x, size.z), s.maxSpan);
        EXPECT_NEAR(model->m_xBounds.m_vMin.y, 0.0f, 0.2f) << "stands on the ground, sunk a little at most";
    }
    VZ_Model* goose = Load("Goose.VQ2");
    ASSERT_NE(goose, nullptr);
    ASSERT_TRUE(goose->IsSkinned());
    ASSERT_EQ(goose->m_axAnimations.size(), 3u);
    const char16_t* names[3] = {u"Walk", u"Graze", u"Flap"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(goose->m_axAnimations[i].name, names[i]);
        EXPECT_GT(goose->GetAnimation(i)->GetLength(), 0.5f);
    }
}

// One frame per object for eyes; each covers a good share of the picture's middle. The tee
// markers stand in one frame as a tee's four sets; grass objects as a small scatter, turned
// and scaled as a line scatters them.
TEST_F(CourseObjectFrames, EachObjectStandsOnTheLawn)
{
    VZ_AABB markers(VZ_Vector3(-0.9f, 0.0f, -0.1f), VZ_Vector3(0.9f, 0.2f, 0.1f));
    BeginFrame(markers);
    for (const char* colour : {"Red", "White", "Yellow", "Blue"}) {
        VZ_Model* marker = Load(std::string("Tee Marker ") + colour + ".VQ2");
        ASSERT_NE(marker, nullptr);
        VZ_RenderInstance instance = Upright(VZ_Vector3(-0.75f + 0.5f * static_cast<float>(colour[0] == 'W') +
                                                            1.0f * (colour[0] == 'Y') + 1.5f * (colour[0] == 'B'),
                                                        0.0f, 0.0f));
        marker->Render(instance);
    }
    EXPECT_GT(EndFrame("tee_markers"), 0.02f);
    for (const VZModel::CourseObject& object : VZModel::CourseObjects()) {
        if (object.file == "Goose.VQ2" || object.file.rfind("Tee Marker", 0) == 0) continue;
        SCOPED_TRACE(object.file);
        VZ_Model* model = Load(object.file);
        ASSERT_NE(model, nullptr);
        const bool grass = object.file.rfind("Grass/", 0) == 0;
        const VZ_AABB box = model->m_xBounds;
        const float reach = 0.7f * std::fmax(box.m_vMax.x - box.m_vMin.x, box.m_vMax.z - box.m_vMin.z);
        BeginFrame(grass ? VZ_AABB(VZ_Vector3(-reach * 1.4f, 0.0f, -reach * 1.4f),
                                   VZ_Vector3(reach * 1.4f, box.m_vMax.y, reach * 1.4f))
                         : box);
        const int copies = grass ? 7 : 1;
        for (int i = 0; i < copies; ++i) {
            const float a = static_cast<float>(i) * 1.047f + 0.3f;
            const float r = i == 0 ? 0.0f : reach * (0.8f + 0.1f * static_cast<float>(i % 3));
            VZ_RenderInstance instance = Upright(VZ_Vector3(std::sin(a) * r, 0.0f, std::cos(a) * r), a * 2.3f);
            const float scale = 0.8f + 0.06f * static_cast<float>(i);
            instance.xScale = VZ_Vector3(scale, scale, scale);
            model->Render(instance);
        }
        std::string name = object.file.substr(grass ? 6 : 0);
        name = name.substr(0, name.size() - 4);
        for (char& c : name) c = c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_GT(EndFrame(name), grass ? 0.06f : 0.1f);
    }
}

// The goose in each clip, half way through it, as a moving object poses it.
TEST_F(CourseObjectFrames, TheGooseWalksGrazesAndFlaps)
{
    VZ_Model* model = Load("Goose.VQ2");
    ASSERT_NE(model, nullptr);
    // Posed by the clip at that share of its length, as a moving object poses it.
    auto pose = [&](VZ_Hierarchy& goose, size_t clip, float share) {
        VZ_AnimationController controller(goose.GetBoneCount());
        controller.Start(model->GetAnimation(clip), goose.GetPosition(), 0.0f, true);
        controller.Advance(model->GetAnimation(clip)->GetLength() * share);
        VZ_RootMotion motion{goose.GetBoneCount(), goose.GetBoneRotations()};
        controller.GetRootMotion(motion);
        goose.Update();
        goose.Render(0);
    };
    BeginFrame(VZ_AABB(VZ_Vector3(-1.2f, 0.0f, -0.6f), VZ_Vector3(1.2f, 0.9f, 0.6f)));
    std::vector<std::unique_ptr<VZ_Hierarchy>> geese;
    for (size_t clip = 0; clip < 3; ++clip) {
        geese.push_back(std::make_unique<VZ_Hierarchy>(
            nullptr, VZ_Vector3(-0.9f + 0.9f * static_cast<float>(clip), 0.0f, 0.0f), model));
        geese.back()->m_vRotation.y = -0.9f;
        pose(*geese.back(), clip, 0.3f);
    }
    EXPECT_GT(EndFrame("goose"), 0.05f);
    // Close, turned towards the camera, the wings up.
    BeginFrame(VZ_AABB(VZ_Vector3(-0.5f, 0.0f, -0.4f), VZ_Vector3(0.5f, 0.9f, 0.4f)));
    VZ_Hierarchy flapping(nullptr, VZ_Vector3(0.0f, 0.0f, 0.0f), model);
    flapping.m_vRotation.y = 3.6f;
    pose(flapping, 2, 0.125f);
    EXPECT_GT(EndFrame("goose_flap"), 0.1f);
}

TEST_F(CourseObjectFrames, PicturesStandAsTheEditorPlacesThem)
{
    BeginFrame(VZ_AABB(VZ_Vector3(-4.5f, 0.0f, -0.5f), VZ_Vector3(4.5f, 3.0f, 0.5f)));
    for (int i = 0; i < 3; ++i) {
        VZ_Model* board = Load(std::string(kPictures[i]) + ".VQ2");
        ASSERT_NE(board, nullptr);
        VZ_RenderInstance instance = Upright(VZ_Vector3(-3.1f + 3.1f * static_cast<float>(i), 0.0f, 0.0f), -0.5f);
        board->Render(instance);
    }
    EXPECT_GT(EndFrame("pictures_2d"), 0.1f);
}

// The plan: 2 : 1, mostly painted ground, with water and sand on it.
TEST(CoursePlan, IsATwoToOnePaintingOfHoles)
{
    VZModel::Image plan(512, 256);
    VZModel::PaintCoursePlan(plan);
    int water = 0, sand = 0, green = 0;
    for (int y = 0; y < plan.Height(); ++y)
        for (int x = 0; x < plan.Width(); ++x) {
            const VZModel::Colour c = plan.Get(x, y);
            water += c.b > c.g && c.b > c.r + 0.15f;
            sand += c.r > 0.75f && c.g > 0.68f && c.b < 0.6f;
            green += c.g > c.r + 0.02f && c.g > c.b + 0.05f;
        }
    const int total = plan.Width() * plan.Height();
    EXPECT_GT(green, total / 2);
    EXPECT_GT(water, total / 200);
    EXPECT_GT(sand, total / 1000);
    EXPECT_TRUE(plan.SavePng(TestSupport::FramesFolder() + "/content_course_plan.png"));
}

}  // namespace
}  // namespace VZR

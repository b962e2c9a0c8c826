// The built-in models through the game's own loaders and draws: the golfer at address holding
// the driver, beside the flagstick, with the ball on its tee, skinned and lit, saved as
// golfer_frame.png in the frames folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "foundation/VZ_AABB.h"
#include "foundation/VZ_PathUtils.h"
#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"
#include "platform/d3d9/VZD3D9TestDevice.h"
#include "render/VZ_Animation.h"
#include "render/VZ_AnimationController.h"
#include "render/VZ_Hierarchy.h"
#include "render/VZ_Model.h"
#include "render/VZ_ModelDrawing.h"
#include "render/VZ_ModelManager.h"
#include "render/VZ_RenderInstance.h"
#include "render/VZ_RenderTestSupport.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_SceneLighting.h"
#include "render/VZ_SceneView.h"
#include "render/VZ_ShadowTestScene.h"
#include "render/VZ_StandardEffects.h"
#include "render/VZ_TextureManager.h"
#include "tools/vzmodel/VZModelContent.h"
#include "tools/vzmodel/VZModelGolfer.h"
#include "tools/vzmodel/VZModelImage.h"

namespace VZR {
namespace {

// Poses, draws and measures the built-in models, checking pixels or positions and saving pictures.
// The fixture writes the content into a test folder and points a texture and a model manager at
// it, and the tests load from there. A golfer is posed by writing bone rotations straight into his
// hierarchy, then calling Update; after that the club can be hung on the hand bone and its head
// located. Clips are played from a table by an animation controller, which yields the bone
// rotations and the root's place and yaw. In drawn frames the view and lights are set before the
// models, and pixels are read after the scene ends.
constexpr UINT kWidth = 640, kHeight = 480;

// Matrices act on row vectors, as in D3DX, so a is applied first and b second. Swapping the
// arguments would turn the club about the wrong origin.
VZ_Matrix Multiply(const VZ_Matrix& a, const VZ_Matrix& b)
{
    return a * b;
}

std::u16string FramePath(const char* name)
{
    return Platform::ToUtf16(TestSupport::FramesFolder() + "/" + name);
}

// Copies the components so that the D3DX camera and projection calls can take the game's vectors.
D3DXVECTOR3 V(const VZ_Vector3& v)
{
    return D3DXVECTOR3(v.x, v.y, v.z);
}

// The club drawn in the golfer's right hand: the grip bone's turn and place, then the golfer's
// world; false when the model has no grip bone.
bool ClubInHand(VZ_Hierarchy& golfer, const VZ_Matrix& world, VZ_RenderInstance& club)
{
    // The bone's turn and place are those of the last Update, so the caller must pose and update
    // the golfer before asking for the club.
    VZ_Hierarchy::BoneState* grip = golfer.FindBone("DUM_RightHand");
    if (grip == nullptr) return false;
    VZ_Matrix hand;
    VZ_Matrix::Translation(hand, grip->vPosition.x, grip->vPosition.y, grip->vPosition.z);
    // The club turns about its own origin first, then moves to the hand, and last goes through the
    // golfer's world. With the hand's move before the turn, the club would swing around the
    // golfer's origin instead of sitting in the grip.
    club.xWorld = Multiply(Multiply(grip->xWorldRotation, hand), world);
    // The place is held in xWorld alone, so the flag marks the matrix as the one to draw with;
    // position, angles and scale are not filled in.
    club.dwFlags = kInstanceExplicitMatrix;
    return true;
}

// Gives each test freshly written content and managers that read it. The managers hand out
// pointers that stay theirs, so tests use models without freeing them and let TearDown release
// everything together.
class GolferFrame : public RenderTest::RenderingFixture {
protected:
    void SetUp() override
    {
        SetUpModule(false, kWidth, kHeight);
        if (real == nullptr) return;
        folder = RenderTest::MakeTestFolder("golfer_frame");
        ASSERT_TRUE(RenderTest::BuildEffectsArchive(folder));
        // The effect is read out of the archive built on the line before, so the archive has to
        // come first; the ground and the models are drawn after both.
        ASSERT_EQ(g_xObjectsEffect.LoadFromArchive(u"Objects.FX", 0), 0);
        content = Platform::ToUtf8(folder) + "/content";
        ASSERT_TRUE(VZModel::WriteContent(content, VZ_MODELS_OBJ_DIR));
        textures.Initialise(Platform::ToUtf16(content + "/Textures").c_str());
        // The golfer's textures lie in a folder per texture set, apart from the objects' textures.
        // Adding the Default set as a search folder lets both kinds be found by one manager.
        textures.AddSearchFolder(Platform::ToUtf16(content + "/Characters/Textures/Default").c_str(), 1);
        // The root is the content folder itself, because tests load from two folders below it,
        // Characters and Objs.
        models.Initialise(Platform::ToUtf16(content).c_str(), nullptr, nullptr);
    }
    void TearDown() override
    {
        // The models go before the textures and the effect, and the base fixture, which supplies
        // the device, goes last, so the resources are given up while the device still exists.
        models.ReleaseAll();
        textures.ReleaseAll();
        g_xObjectsEffect.Release();
        RenderTest::RenderingFixture::TearDown();
    }

    VZ_Model* Object(const char16_t* name)
    {
        return models.GetInFolder(name, Platform::ToUtf16(content + "/Objs").c_str(), 0);
    }

    // A grass-textured ground slab drawn with the built-in cube.
    void DrawGround(const VZ_Matrix& viewProjection)
    {
        // The picture is painted, saved and fetched on each call, with the same seed and colour,
        // so the ground looks alike in each frame. The ASSERTs return from the function they stand
        // in, which is why this helper must stay void.
        VZModel::Image grass(128, 128);
        grass.Fill(0, 0, 1, 1, {0.26f, 0.46f, 0.2f}, 0.3f, 77);
        const std::string path = content + "/Grass.png";
        ASSERT_TRUE(grass.SavePng(path));
        VZ_Texture* texture = textures.Get(Platform::ToUtf16(path).c_str(), 0);
        ASSERT_NE(texture, nullptr);
        VZ_Matrix scale, move;
        VZ_Matrix::Scaling(scale, 12.0f, 0.1f, 12.0f);
        // The slab is scaled to 0.1 high, and half of that is 0.05. Lowering a unit cube centred
        // on its origin by that much puts its top at y = 0, the height the golfer, ball and tee
        // are placed against.
        VZ_Matrix::Translation(move, 0.0f, -0.05f, 0.0f);
        const VZ_Matrix wvp = scale * move * viewProjection;
        g_xObjectsEffect.Parameter(VZ_ObjectsEffect::kWorldViewProjection)
            .SetMatrix(reinterpret_cast<const D3DMATRIX*>(&wvp));
        // This points towards the light, so it is the scene's light direction (-0.35, -0.8, 0.45)
        // with its signs turned. The slab is not rotated, so the scene's axes serve as the
        // object's axes.
        g_xObjectsEffect.Parameter(VZ_ObjectsEffect::kLightDirInObjectSpace).SetFloat3(0.35f, 0.8f, -0.45f);
        g_xObjectsEffect.Parameter(VZ_ObjectsEffect::kObjectTexture).SetTextureOf(texture);
        RenderEffectTechnique& technique = g_xObjectsEffect.GetObjectTechnique(0);
        ASSERT_TRUE(technique.Begin(0));
        VZ_Rendering::DrawPrimitive2();
        technique.End();
        // Gives back the reference that Get took above; without it, repeated calls would pile up
        // references to the ground texture.
        ReleaseTextureRef(texture);
    }

    std::u16string folder;
    // Root of the written content, below the test folder, in UTF-8; paths are converted to UTF-16
    // where the managers and loaders take them.
    std::string content;
    VZ_TextureManager textures;
    VZ_ModelManager models;
};

TEST_F(GolferFrame, GolferWithClubBesideTheFlagAndTheBallOnItsTee)
{
    VZ_Model* golferModel = models.GetInFolder(u"Male 01.VQ2", Platform::ToUtf16(content + "/Characters").c_str(), 2);
    VZ_Model* pinModel = Object(u"PIN.VQ2");
    VZ_Model* ball = Object(u"BALL.VQ2");
    VZ_Model* tee = Object(u"TEE.VZO");
    VZ_Model* driver = Object(u"DRIVER.VQ2");
    ASSERT_TRUE(golferModel && pinModel && ball && tee && driver);
    ASSERT_TRUE(golferModel->IsSkinned());
    ASSERT_TRUE(pinModel->IsSkinned());
    // Checked here because the record is dereferenced without a test further down, where the ball
    // is placed by the club head.
    ASSERT_NE(driver->FindNamedRecord("EndPoint"), nullptr);

    VZ_Hierarchy golfer(nullptr, VZ_Vector3(0, 0, 0), golferModel);
    const std::vector<VZ_Quaternion> pose = VZModel::AddressPose();
    // The copy below writes one quaternion per pose entry into the hierarchy's own array, so a
    // pose longer than the skeleton would run past its end.
    ASSERT_EQ(static_cast<size_t>(golfer.GetBoneCount()), pose.size());
    std::copy(pose.begin(), pose.end(), golfer.GetBoneRotations());
    golfer.Update();
    VZ_Hierarchy flag(nullptr, VZ_Vector3(-4.1f, 0, -1.9f), pinModel);
    flag.m_vRotation.y = 0.6f;
    // A quaternion holds the half angle: sin and cos of 0.25 make a turn of 0.5 radians about y,
    // and -0.3 on the next bone makes -0.6, so the cloth bends one way and then back.
    flag.GetBoneRotations()[2] = VZ_Quaternion(0.0f, std::sin(0.25f), 0.0f, std::cos(0.25f));  // the flag flutters
    flag.GetBoneRotations()[3] = VZ_Quaternion(0.0f, std::sin(-0.3f), 0.0f, std::cos(-0.3f));
    flag.Update();

    // The camera: in front of the golfer and to his right, looking at him.
    const D3DXVECTOR3 eye(1.7f, 1.35f, 2.6f), at(-0.35f, 0.95f, -0.2f), up(0, 1, 0);
    D3DXMATRIX view, projection, vp;
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&projection, 0.8f, static_cast<float>(kWidth) / kHeight, 0.1f, 100.0f);
    D3DXMatrixMultiply(&vp, &view, &projection);
    VZ_Matrix viewProjection;
    // Both types hold the same sixteen floats, so the bytes are copied over. The D3DX matrix vp is
    // kept as well, since the pixel checks below project through it.
    std::memcpy(&viewProjection, &vp, sizeof(viewProjection));
    SetSceneView(viewProjection, VZ_Vector3(eye.x, eye.y, eye.z));
    VZ_Vector3 light(-0.35f, -0.8f, 0.45f);
    light.Normalise();
    SetSceneLightDirection(light);
    SetSceneAmbientColour(0xFF6A7078);

    real->BeginScene();
    ClearDevice(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF8DB6E2, 1.0f, 0);
    VZ_Rendering::SetZEnable(TRUE);
    VZ_Rendering::SetZWrite(TRUE);
    DrawGround(viewProjection);
    golfer.Render(0);
    flag.Render(0);

    // The driver in the right hand, in the golfer's frame.
    VZ_RenderInstance club;
    VZ_Matrix origin;
    // The golfer stands at the origin unturned, so his world is the identity and the bone's place
    // is already a scene position.
    ASSERT_TRUE(ClubInHand(golfer, VZ_Matrix::Identity(origin), club));
    driver->Render(club);
    // The club head rests by the ball: the ball goes where the head's named point lands.
    VZ_Vector3 head;
    // TransformCoord includes the translation, which a named point needs; transforming it as a
    // direction would leave the head near the origin.
    VZ_Vector3::TransformCoord(head, driver->FindNamedRecord("EndPoint")->vPosition, club.xWorld);

    VZ_RenderInstance peg;
    peg.xPosition = VZ_Vector3(head.x - 0.06f, -0.03f, head.z);
    peg.xScale = VZ_Vector3(0.1f, 0.1f, 0.1f);
    tee->Render(peg);
    VZ_RenderInstance golfBall;
    // The ball's centre is 0.024 for the tee plus 0.02135 from the ball's bottom to its centre,
    // 0.04535 above the ground. It stands 0.06 to the side of the club head, over the peg, which
    // uses the same x and z.
    golfBall.xPosition = VZ_Vector3(head.x - 0.06f, 0.024f + 0.02135f, head.z);
    ball->Render(golfBall);
    real->EndScene();

    Platform::Test::Held<IDirect3DSurface9> back;
    ASSERT_EQ(real->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, back.Out()), D3D_OK);
    EXPECT_EQ(D3DXSaveSurfaceToFileW(FramePath("golfer_frame.png").c_str(), D3DXIFF_PNG, back.Get(), nullptr, nullptr),
              D3D_OK);

    // Spot checks: the shirt is blue, the pole drawn, the ball bright.
    const std::vector<DWORD> pixels = RenderTest::ReadBackBuffer(real);
    // Projects a scene point to a pixel and returns its colour. TransformCoord divides by w,
    // giving -1 to 1 on both axes with y upwards, hence the flip: (0, 0) lands on (320, 240) and
    // (-0.5, 0.5) on (160, 120). The lambda reads vp by reference, so it must be used before the
    // close view below overwrites that matrix.
    auto pixelAt = [&](const VZ_Vector3& p) {
        D3DXVECTOR3 s;
        const D3DXVECTOR3 world = V(p);
        D3DXVec3TransformCoord(&s, &world, &vp);
        const int x = static_cast<int>((s.x * 0.5f + 0.5f) * kWidth),
                  y = static_cast<int>((0.5f - s.y * 0.5f) * kHeight);
        EXPECT_TRUE(x >= 0 && y >= 0 && x < static_cast<int>(kWidth) && y < static_cast<int>(kHeight));
        // EXPECT reports a point outside the frame but lets the test go on, so the clamp keeps the
        // index within the pixel array.
        return pixels[static_cast<size_t>(std::clamp(y, 0, static_cast<int>(kHeight) - 1)) * kWidth +
                      static_cast<size_t>(std::clamp(x, 0, static_cast<int>(kWidth) - 1))];
    };
    // Pixels are packed as ARGB: shift 16 gives red, 8 green and 0 blue.
    auto channel = [](DWORD c, int shift) { return static_cast<int>((c >> shift) & 0xFF); };
    // The bone lies inside the body, so the point is moved 0.16 forward, towards the camera, to
    // reach the shirt's surface. Blue must lead red by more than 30: with red at 60, blue has to
    // be at least 91.
    const DWORD chest = pixelAt(golfer.GetBone(3).vPosition + VZ_Vector3(0.0f, 0.06f, 0.16f));
    EXPECT_GT(channel(chest, 0), channel(chest, 16) + 30) << std::hex << chest;
    // The flagstick's pole stands where it was put (its flag is a cloth of the pin in play).
    VZ_Vector3 polePoint;
    VZ_Matrix flagMove;
    VZ_Matrix::Translation(flagMove, -4.1f, 0.0f, -1.9f);
    VZ_Vector3::TransformCoord(polePoint, VZ_Vector3(0.0f, 1.2f, 0.0f), flagMove);
    // The sight line starts at height 1.35 and has dropped just 0.15 at the pole, so beyond it
    // there is sky, not ground. A pole that was not drawn would therefore leave the exact clear
    // colour here.
    EXPECT_NE(pixelAt(polePoint), 0xFF8DB6E2u);
    const DWORD white = pixelAt(golfBall.xPosition + VZ_Vector3(0.0f, 0.01f, 0.0f));
    EXPECT_GT(channel(white, 8), 150) << std::hex << white;

    // A close view of the head, shoulders and hands, saved as golfer_closeup.png.
    const D3DXVECTOR3 nearEye(0.6f, 1.7f, 1.35f), nearAt(0.05f, 1.42f, 0.1f);
    D3DXMatrixLookAtLH(&view, &nearEye, &nearAt, &up);
    D3DXMatrixPerspectiveFovLH(&projection, 0.55f, static_cast<float>(kWidth) / kHeight, 0.1f, 100.0f);
    D3DXMatrixMultiply(&vp, &view, &projection);
    std::memcpy(&viewProjection, &vp, sizeof(viewProjection));
    SetSceneView(viewProjection, VZ_Vector3(nearEye.x, nearEye.y, nearEye.z));
    real->BeginScene();
    ClearDevice(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF8DB6E2, 1.0f, 0);
    DrawGround(viewProjection);
    golfer.Render(0);
    driver->Render(club);
    real->EndScene();
    // The surface fetched earlier is still back buffer 0 and nothing has been presented in
    // between, so saving it again writes the new frame.
    EXPECT_EQ(
        D3DXSaveSurfaceToFileW(FramePath("golfer_closeup.png").c_str(), D3DXIFF_PNG, back.Get(), nullptr, nullptr),
        D3D_OK);
}

// The animation table's clips read back from the written files, as the game loads them; row 26
// reads row 18's file.
struct ClipTable {
    // Owns the clips. Each sits in its own allocation, so the raw pointers in the entries stay
    // valid while this vector grows, and the table must outlive any controller built on it.
    std::vector<std::unique_ptr<VZ_Animation>> clips;
    // Row number and identifier agree, as entries are added in row order. Controllers take the
    // address of this array, so nothing may be added once one has been made.
    std::vector<VZ_AnimationTableEntry> entries;

    explicit ClipTable(const std::string& folder)
    {
        for (int row = 0; row < VZModel::kGolferClipRows; ++row) {
            clips.push_back(std::make_unique<VZ_Animation>());
            clips.back()->LoadFile(
                Platform::ToUtf16(folder + "/Characters/Anims/" + VZModel::GolferClipFileName(row)).c_str());
            VZ_AnimationTableEntry entry;
            entry.iIdentifier = row;
            entry.pxAnimation = clips.back().get();
            entries.push_back(entry);
        }
        entries.push_back(VZ_AnimationTableEntry{});  // identifier -1 ends the table
    }
};

// Address row of the family a swing row belongs to.
int AddressRowOf(int swing)
{
    // The bounds are tested in rising order, so each line takes what the one before left over: 7
    // gives 2, 17 gives 13, 25 gives 22 and 42 gives 38. Rows 30 to 37 go back to the address at
    // 13, so 30 and 17 start from the same one.
    if (swing <= 12) return 2;
    if (swing <= 21) return 13;
    if (swing <= 29) return 22;
    if (swing <= 37) return 13;
    return 38;
}

// Where the club's named end point is for the golfer's current bones, in his own frame.
VZ_Vector3 ClubHead(VZ_Hierarchy& golfer, VZ_Model* club)
{
    VZ_Hierarchy::BoneState* grip = golfer.FindBone("DUM_RightHand");
    VZ_Vector3 head;
    // Only the bone's turn is applied to the end point, and the bone's position is added after,
    // which equals turning and then moving it. The golfer's own place and yaw are left out, and so
    // is any mirroring; the caller adds those.
    VZ_Vector3::TransformNormal(head, club->FindNamedRecord("EndPoint")->vPosition, grip->xWorldRotation);
    return head + grip->vPosition;
}

// Stepping up to a ball as the round does (the address's last root position turned by the aim,
// the golfer put that far short of the ball), then the address, its loop, and the swing to its
// impact event: the club head is on the ball, for right- and left-handed golfers.
TEST_F(GolferFrame, ClubHeadMeetsTheBallAtImpact)
{
    VZ_Model* golferModel = models.GetInFolder(u"Male 01.VQ2", Platform::ToUtf16(content + "/Characters").c_str(), 2);
    ASSERT_NE(golferModel, nullptr);
    VZ_Hierarchy golfer(nullptr, VZ_Vector3(0, 0, 0), golferModel);
    ClipTable table(content);
    // The ball is off the origin and the aim is not zero, so an error in the order of turning and
    // moving would show up as a miss.
    const VZ_Vector3 ball(3.0f, 0.0f, -2.0f), ballCentre = ball + VZ_Vector3(0.0f, 0.02135f, 0.0f);
    const float aim = 0.7f;
    for (int row = 0; row < VZModel::kGolferClipRows; ++row) {
        if (!VZModel::IsGolferSwingRow(row)) continue;
        const VZModel::Club kind = VZModel::GolferClipClub(row);
        VZ_Model* club =
            Object(kind == VZModel::Club::Driver ? u"DRIVER.VQ2"
                                                 : (kind == VZModel::Club::Iron ? u"IRON.VQ2" : u"PUTTER.VQ2"));
        ASSERT_NE(club, nullptr);
        for (const bool left : {false, true}) {
            SCOPED_TRACE(VZModel::GolferClipFileName(row) + (left ? " left-handed" : " right-handed"));
            VZ_AnimationController controller(table.entries.data());
            controller.bMirrored = left;
            const int address = AddressRowOf(row);
            const VZ_Animation* addressClip = controller.GetEntry(address);
            VZ_Vector3 offset = addressClip->GetLastRootPosition();
            float offsetYaw = addressClip->GetLastRootYaw();
            // A left-hander's step is the mirror image across x, so the sideways offset and the
            // yaw both change sign while the forward distance stays.
            if (left) offset.x = -offset.x, offsetYaw = -offsetYaw;
            offset = VZ_AnimationController::TurnedByYaw(offset, offsetYaw);
            // The golfer stands side-on to the aim, a quarter turn to one side or the other: with
            // the aim at 0.7, yaw is about 2.27 for a right-hander and -0.87 for a left-hander.
            const float yaw = aim + (left ? -0.5f : 0.5f) * 3.14159265f;
            // The start is the ball minus the whole step, so the address clip ends with the golfer
            // at just the distance its last root position describes.
            controller.Play(address, ball - VZ_AnimationController::TurnedByYaw(offset, yaw), yaw, false);
            controller.Queue(address + 1, true);
            // Runs past the end of the address and 0.25 s into the queued loop, so the swing
            // starts from a golfer already in the loop.
            controller.Advance(addressClip->GetLength() + 0.25f);
            // The motion points at the golfer's own rotation array, so GetRootMotion poses the
            // bones directly and fills in the root's place and yaw. The bones' positions follow
            // only at the next Update.
            VZ_RootMotion motion{golfer.GetBoneCount(), golfer.GetBoneRotations()};
            controller.GetRootMotion(motion);
            // The swing begins where the loop has the root now, not at the earlier start, so he
            // does not jump when the clips change.
            controller.Play(row, motion.vPosition, motion.fYaw, false);
            controller.Clear();
            const float impact = controller.GetEntry(row)->GetEventTime(0);
            // Advancing by zero would measure the first pose of the swing, so a clip without a
            // later impact time is stopped here.
            ASSERT_GT(impact, 0.0f);
            controller.Advance(impact);
            controller.GetRootMotion(motion);
            golfer.Update();
            VZ_Vector3 head = ClubHead(golfer, club);
            // The bones are posed right-handed even for a left-hander, so the club head is
            // mirrored in the golfer's own frame before the yaw and position are applied.
            if (left) head.x = -head.x;
            const VZ_Vector3 at = motion.vPosition + VZ_AnimationController::TurnedByYaw(head, motion.fYaw);
            // The miss is measured in three dimensions against the ball's centre, so a head that
            // passes too high fails as surely as one that passes wide; 3 cm is allowed.
            EXPECT_LT((at - ballCentre).Length(), 0.03f) << at.x << ", " << at.y << ", " << at.z;
        }
    }
}

// Frames for eyes, each drawn through the hierarchy posed by the animation controller playing
// the written clips: the driver, iron and putter swings at address, top, impact and finish
// (face on), a left-hander at address, the celebrate and bad reactions, and every look in
// every texture set.
TEST_F(GolferFrame, SwingsReactionsAndLooks)
{
    const std::u16string characters = Platform::ToUtf16(content + "/Characters");
    ClipTable table(content);
    // Indexed by the numeric value of the Club kind further down, so the order here has to match
    // that enumeration.
    VZ_Model* clubs[3] = {Object(u"DRIVER.VQ2"), Object(u"IRON.VQ2"), Object(u"PUTTER.VQ2")};
    VZ_Model* ball = Object(u"BALL.VQ2");
    VZ_Model* tee = Object(u"TEE.VZO");
    ASSERT_TRUE(clubs[0] && clubs[1] && clubs[2] && ball && tee);
    SetSceneAmbientColour(0xFF6A7078);
    VZ_Vector3 light(-0.35f, -0.8f, 0.45f);
    light.Normalise();
    SetSceneLightDirection(light);

    struct Shot {
        std::string file;
        const char* model;
        std::string set;
        int row;
        float time;  // seconds, or -1, -2, -3 for the backswing, top and impact events, -4 the end
        VZ_Vector3 eye, at;
        bool left;
    };
    const VZ_Vector3 faceOn(0.05f, 1.1f, 2.2f), middle(0.05f, 0.85f, -0.9f);
    const VZ_Vector3 downTheLine(-3.1f, 1.35f, -0.5f), body(0.1f, 1.15f, -0.9f);
    std::vector<Shot> shots;
    const struct {
        const char* name;
        int row;
    } swings[] = {{"driver", 7}, {"iron", 17}, {"putter", 42}, {"chip", 30}, {"bunker", 25}};
    for (const auto& swing : swings)
        for (const auto& [phase, time] :
             {std::pair{"address", 0.0f}, {"top", -2.0f}, {"impact", -3.0f}, {"finish", -4.0f}})
            shots.push_back({std::string("content_golfer_") + swing.name + "_" + phase + ".png", "Male 01", "Default",
                             swing.row, time, faceOn, middle, false});
    // The camera and its target are the face-on pair with x negated, matching the mirrored golfer.
    shots.push_back({"content_golfer_left_handed_address.png", "Male 01", "Default", 3, 0.0f,
                     VZ_Vector3(-0.05f, 1.1f, 2.2f), VZ_Vector3(-0.05f, 0.85f, -0.9f), true});
    shots.push_back({"content_golfer_celebrate.png", "Male 01", "Default", 35, 1.2f, downTheLine, body, false});
    shots.push_back({"content_golfer_putt_celebrate.png", "Male 01", "Default", 45, 1.45f, downTheLine, body, false});
    shots.push_back({"content_golfer_bad.png", "Male 01", "Default", 10, 1.0f, downTheLine, body, false});
    shots.push_back({"content_golfer_walk.png", "Male 01", "Default", 1, 0.3f, VZ_Vector3(-2.2f, 1.3f, 1.0f),
                     VZ_Vector3(0.0f, 0.9f, 0.0f), false});
    shots.push_back({"content_golfer_stepping_in.png", "Male 01", "Default", 2, 0.7f, faceOn, middle, false});
    shots.push_back({"content_golfer_practice_swing.png", "Male 01", "Default", 5, 1.6f, faceOn, middle, false});
    shots.push_back({"content_golfer_distracted.png", "Male 01", "Default", 6, 2.0f, faceOn, middle, false});
    shots.push_back({"content_golfer_hands.png", "Male 01", "Default", 3, 0.0f, VZ_Vector3(0.45f, 1.0f, 0.3f),
                     VZ_Vector3(0.0f, 0.75f, -0.5f), false});
    shots.push_back({"content_golfer_top_closeup.png", "Male 01", "Default", 7, -2.0f, VZ_Vector3(-0.6f, 1.5f, 0.9f),
                     VZ_Vector3(0.1f, 1.3f, -0.9f), false});
    shots.push_back({"content_golfer_top_from_behind.png", "Male 01", "Default", 7, -2.0f,
                     VZ_Vector3(1.2f, 1.7f, -3.2f), VZ_Vector3(0.1f, 1.2f, -0.9f), false});
    shots.push_back({"content_golfer_near_miss.png", "Male 01", "Default", 33, 1.2f, downTheLine, body, false});
    for (const VZModel::GolferLook& look : VZModel::GolferLooks())
        for (const std::string& set : VZModel::GolferTextureSets()) {
            std::string name = std::string("content_golfer_look_") + look.model + "_" + set + ".png";
            // Model names contain a space and these become file names: "Male 01" in the set
            // "Default" gives content_golfer_look_Male_01_Default.png.
            std::replace(name.begin(), name.end(), ' ', '_');
            shots.push_back(
                {name, look.model, set, 0, 0.0f, VZ_Vector3(-0.5f, 1.3f, 2.4f), VZ_Vector3(0.0f, 0.95f, 0.0f), false});
        }
    for (const char* model : {"Male 01", "Female 01"})
        shots.push_back({std::string("content_golfer_face_") + (model[0] == 'M' ? "male" : "female") + ".png", model,
                         "Default", 0, 0.0f, VZ_Vector3(-0.25f, 1.68f, 0.62f), VZ_Vector3(0.0f, 1.6f, 0.0f), false});

    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.file);
        VZ_Model* model =
            models.GetInFolder(Platform::ToUtf16(std::string(shot.model) + ".VQ2").c_str(), characters.c_str(), 2);
        ASSERT_NE(model, nullptr);
        // A new hierarchy and controller for each shot keep the pose of one picture out of the
        // next.
        VZ_Hierarchy golfer(nullptr, VZ_Vector3(0, 0, 0), model);
        VZ_AnimationController controller(table.entries.data());
        const VZ_Animation* clip = controller.GetEntry(shot.row);
        float time = shot.time;
        // The negative markers are replaced by real times: -4 is the clip's length, -1 is event 1,
        // -2 event 2 and -3 event 0. Comparing floats exactly works because these small whole
        // numbers are stored unchanged from the list.
        if (time == -4.0f) time = clip->GetLength();
        else if (time < 0.0f) time = clip->GetEventTime(time == -1.0f ? 1 : (time == -2.0f ? 2 : 0));
        controller.Play(shot.row, VZ_Vector3(0, 0, 0), 0.0f, false);
        controller.Clear();
        controller.Advance(time);
        VZ_RootMotion motion{golfer.GetBoneCount(), golfer.GetBoneRotations()};
        controller.GetRootMotion(motion);
        golfer.Update();

        // The golfer's world: turned by the root's yaw, put at its place, mirrored for a
        // left-hander (drawn with the other winding).
        VZ_Matrix mirror, turn, move, world;
        VZ_Matrix::Scaling(mirror, shot.left ? -1.0f : 1.0f, 1.0f, 1.0f);
        VZ_Matrix::RotationY(turn, motion.fYaw);
        VZ_Matrix::Translation(move, motion.vPosition.x, 0.0f, motion.vPosition.z);
        // The mirror comes first, in the golfer's own frame, so he is flipped about his own
        // middle. The move takes only x and z from the root and leaves its height at zero.
        world = mirror * turn * move;
        const std::string base = content + "/Characters/Textures/" + shot.set + "/" + shot.model;
        VZ_Texture* diffuse = textures.Get(Platform::ToUtf16(base + ".PNG").c_str(), 0);
        VZ_Texture* normal = textures.Get(Platform::ToUtf16(base + " Normal.PNG").c_str(), 0);
        VZ_Texture* specular = textures.Get(Platform::ToUtf16(base + " Spec.PNG").c_str(), 0);
        ASSERT_TRUE(diffuse && normal && specular);
        VZ_RenderInstance figure;
        figure.xWorld = world;
        figure.dwFlags =
            kInstanceExplicitMatrix | kInstanceTextureOverride | kInstanceBumpOverride | kInstanceSpecularOverride;
        // The overrides are plain pointers to the textures fetched above, so those references are
        // given back only after the scene has ended.
        figure.pxTextureOverride = diffuse->GetTexture();
        figure.pxBumpOverride = normal->GetTexture();
        figure.pxSpecularOverride = specular->GetTexture();
        // Mirroring reverses the order of each triangle's corners, so without the other cull mode
        // the near sides would vanish. The club takes the same world and needs the same change
        // below.
        if (shot.left) figure.dwCullMode = D3DCULL_CW;

        D3DXMATRIX view, projection, vp;
        const D3DXVECTOR3 eye = V(shot.eye), at = V(shot.at), up(0, 1, 0);
        D3DXMatrixLookAtLH(&view, &eye, &at, &up);
        D3DXMatrixPerspectiveFovLH(&projection, 0.8f, static_cast<float>(kWidth) / kHeight, 0.1f, 100.0f);
        D3DXMatrixMultiply(&vp, &view, &projection);
        VZ_Matrix viewProjection;
        std::memcpy(&viewProjection, &vp, sizeof(viewProjection));
        SetSceneView(viewProjection, shot.eye);
        real->BeginScene();
        ClearDevice(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF8DB6E2, 1.0f, 0);
        VZ_Rendering::SetZEnable(TRUE);
        VZ_Rendering::SetZWrite(TRUE);
        DrawGround(viewProjection);
        golfer.RenderWithTransform(figure);
        const VZModel::Club kind = VZModel::GolferClipClub(shot.row);
        VZ_RenderInstance club;
        ASSERT_TRUE(ClubInHand(golfer, world, club));
        if (shot.left) club.dwCullMode = D3DCULL_CW;
        clubs[static_cast<int>(kind)]->Render(club);
        // The ball where the clips keep it: the origin (on a tee for the driver).
        if (shot.row != 35 && shot.row != 10 && shot.row != 45 && shot.row != 33 && shot.row > 1) {
            VZ_RenderInstance golfBall;
            const float raised = kind == VZModel::Club::Driver ? 0.024f : 0.0f;
            golfBall.xPosition = VZ_Vector3(0.0f, raised + 0.02135f, 0.0f);
            // The ball is shown until just after impact. The impact shot's time equals event 0, so
            // the 0.01 s margin keeps the ball in it; a later time leaves it out. Row 3 shows it
            // whatever its event time. The tee is outside this test and stays after the ball has
            // gone.
            if (time < clip->GetEventTime(0) + 0.01f || shot.row == 3) ball->Render(golfBall);
            if (raised > 0.0f) {
                VZ_RenderInstance peg;
                peg.xPosition = VZ_Vector3(0.0f, -0.03f, 0.0f);
                peg.xScale = VZ_Vector3(0.1f, 0.1f, 0.1f);
                tee->Render(peg);
            }
        }
        real->EndScene();
        ReleaseTextureRef(diffuse);
        ReleaseTextureRef(normal);
        ReleaseTextureRef(specular);
        Platform::Test::Held<IDirect3DSurface9> back;
        ASSERT_EQ(real->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, back.Out()), D3D_OK);
        EXPECT_EQ(
            D3DXSaveSurfaceToFileW(FramePath(shot.file.c_str()).c_str(), D3DXIFF_PNG, back.Get(), nullptr, nullptr),
            D3D_OK);
        // The golfer covers the middle of the picture.
        const std::vector<DWORD> pixels = RenderTest::ReadBackBuffer(real);
        size_t covered = 0;
        for (UINT y = kHeight / 4; y < kHeight * 3 / 4; ++y)
            for (UINT x = kWidth / 3; x < kWidth * 2 / 3; ++x) covered += pixels[y * kWidth + x] != 0xFF8DB6E2u;
        // The window is 240 rows by 213 columns, 51120 pixels, and more than 7680 of them, about
        // 15 percent, must differ from the clear colour.
        EXPECT_GT(covered, kWidth * kHeight / 40) << shot.file;
    }
}

// A static model as a scene entity: it casts through the model's shadow draw and draws itself
// with its instance.
struct ModelEntity : public VZ_Entity {
    // Borrowed from the model manager, so it must not be released before the entity is done with;
    // the instance beside it is a copy.
    VZ_Model* model;
    VZ_RenderInstance instance;
    ModelEntity(VZ_Model* m, const VZ_RenderInstance& i, const VZ_AABB& box)
        : VZ_Entity(nullptr, i.xPosition, 1.0f, 1.0f, 1.0f), model(m), instance(i)
    {
        SetBounds(box);
    }
    INT RenderToShadowMap() override
    {
        // Uses the same instance as Render, so the shadow and the visible model cannot drift
        // apart.
        model->RenderShadow(instance);
        return 0;
    }
    void Render(DWORD) override { model->Render(instance); }
};

// The golfer at address with the driver, the ball on its tee, among the shadow scene's casters:
// the skinned golfer and the static club, ball and tee cast through the model draws' hooks
// into the sun's shadow maps and are drawn shadowed; saved as shadow_frame.png.
TEST_F(GolferFrame, GolferAndClubCastShadowsAmongTheSceneCasters)
{
    VZ_Model* golferModel = models.GetInFolder(u"Male 01.VQ2", Platform::ToUtf16(content + "/Characters").c_str(), 2);
    VZ_Model* ball = Object(u"BALL.VQ2");
    VZ_Model* tee = Object(u"TEE.VZO");
    VZ_Model* driver = Object(u"DRIVER.VQ2");
    ASSERT_TRUE(golferModel && ball && tee && driver);

    RenderTest::ShadowTestScene scene;
    ASSERT_TRUE(scene.SetUp(real, kWidth, kHeight));
    // The scene's SetUp is what switches shadows on. Without them the frames would still render,
    // but the brightness checks below would have no shadow to find.
    ASSERT_TRUE(ModelDrawing::ShadowsActive());

    // Facing the camera's left, so the swing plane shows; the sun is behind his right shoulder.
    const VZ_Vector3 place(2.2f, 0.0f, -4.4f);
    const float turn = -2.6f;
    VZ_Hierarchy golfer(nullptr, place, golferModel);
    golfer.m_vRotation.y = turn;
    const std::vector<VZ_Quaternion> pose = VZModel::AddressPose();
    std::copy(pose.begin(), pose.end(), golfer.GetBoneRotations());
    golfer.Update();
    golfer.SetBounds(VZ_AABB(place - VZ_Vector3(0.9f, 0.0f, 0.9f), place + VZ_Vector3(0.9f, 1.9f, 0.9f)));

    VZ_Matrix golferTurn, golferMove, golferWorld;
    VZ_Matrix::RotationY(golferTurn, turn);
    VZ_Matrix::Translation(golferMove, place.x, place.y, place.z);
    // Built from the same turn and place as the hierarchy, because the club is drawn apart from
    // the golfer and has to follow him. Changing one without the other would leave the club
    // floating beside his hand.
    golferWorld = golferTurn * golferMove;
    VZ_RenderInstance club;
    ASSERT_TRUE(ClubInHand(golfer, golferWorld, club));
    VZ_Vector3 head;
    VZ_Vector3::TransformCoord(head, driver->FindNamedRecord("EndPoint")->vPosition, club.xWorld);
    VZ_RenderInstance peg;
    peg.xPosition = VZ_Vector3(head.x, -0.03f, head.z);
    peg.xScale = VZ_Vector3(0.1f, 0.1f, 0.1f);
    VZ_RenderInstance golfBall;
    golfBall.xPosition = VZ_Vector3(head.x, 0.024f + 0.02135f, head.z);

    const VZ_AABB nearGolfer(place - VZ_Vector3(1.6f, 0.0f, 1.6f), place + VZ_Vector3(1.6f, 1.6f, 1.6f));
    ModelEntity clubEntity(driver, club, nearGolfer), teeEntity(tee, peg, nearGolfer),
        ballEntity(ball, golfBall, nearGolfer);
    // The scene is handed pointers to local variables, so they must stay alive until its TearDown
    // at the end of the test.
    for (VZ_Entity* entity : std::initializer_list<VZ_Entity*>{&golfer, &clubEntity, &teeEntity, &ballEntity})
        scene.AddEntity(entity);

    ASSERT_TRUE(scene.RenderFrame(real));
    scene.SaveFrame(real, "shadow_frame.png");
    const std::vector<DWORD> lit = RenderTest::ReadBackBuffer(real);

    // The golfer's shadow: ground the sun sees through his chest is darker than open ground
    // beside him, and darker than the same ground drawn without him.
    VZ_Vector3 chest;
    VZ_Vector3::TransformCoord(chest, golfer.GetBone(3).vPosition, golferWorld);
    const VZ_Vector3 toSun = -GetSceneLightDirection();
    // Follows the sun's ray through the chest down to y = 0. With a chest at 1.3 and a direction
    // to the sun of (0.35, 0.8, -0.45), along is 1.625, and the shadow lies 0.57 towards negative
    // x and 0.73 towards positive z. The sun must be above the horizon, or the division fails.
    const float along = chest.y / toSun.y;
    const VZ_Vector3 shaded(chest.x - toSun.x * along, 0.0f, chest.z - toSun.z * along);
    const VZ_Vector3 open(place.x - 1.2f, 0.0f, place.z - 1.0f);
    const float inShadow = scene.BrightnessAt(lit, shaded), inSun = scene.BrightnessAt(lit, open);
    // Negative readings are refused first, since a negative shadow value would pass the
    // darker-than checks without any shadow being there.
    ASSERT_GE(inShadow, 0.0f);
    ASSERT_GE(inSun, 0.0f);
    // The shaded ground may have at most three quarters of the open ground's brightness: if the
    // open spot reads 120, the shadow must be below 90.
    EXPECT_LT(inShadow, inSun * 0.75f) << inShadow << " / " << inSun;

    // Drawing the same spot again without him shows that the darkness comes from the golfer and
    // not from the ground itself or another caster.
    golfer.AddFlags(VZ_ENTITY_HIDDEN);
    ASSERT_TRUE(scene.RenderFrame(real));
    const float withoutGolfer = scene.BrightnessAt(RenderTest::ReadBackBuffer(real), shaded);
    EXPECT_LT(inShadow, withoutGolfer * 0.75f) << inShadow << " / " << withoutGolfer;
    scene.TearDown();
    EXPECT_FALSE(ModelDrawing::ShadowsActive());
}

}  // namespace
}  // namespace VZR

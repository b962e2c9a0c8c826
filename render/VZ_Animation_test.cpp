// Skeletal clips and the controller that plays them.
#include "render/VZ_Animation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/VZPlatformFiles.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_AnimationController.h"
#include "render/VZ_ModelWriter.h"

namespace VZR {
namespace {

constexpr float kPi = 3.14159265358979f;

// A rotation quaternion holds the sine and cosine of half the angle, so a quarter turn gives y = w
// = 0.7071.
VZ_Quaternion AboutY(float angle)
{
    return {0.0f, std::sin(angle * 0.5f), 0.0f, std::cos(angle * 0.5f)};
}

// frames frames at fps, one bone turning about y by frame * step, the root walking forward
// (z) by frame * stride, events on the given frames.
VZ_AnimationSource Clip(int frames, DWORD fps, float step, float stride, std::vector<std::pair<int, DWORD>> events = {})
{
    VZ_AnimationSource clip;
    clip.iBoneCount = 1;
    clip.dwFramesPerSecond = fps;
    clip.bEvents = !events.empty();
    for (int f = 0; f < frames; ++f) {
        VZ_AnimationSource::Frame frame;
        frame.vRootPosition = VZ_Vector3(0.0f, 0.0f, stride * static_cast<float>(f));
        frame.rotations.push_back(AboutY(step * static_cast<float>(f)));
        // A frame listed twice keeps the bits of its last entry, and a frame number outside the
        // clip is ignored.
        for (const auto& [at, bits] : events)
            if (at == f) frame.dwEvents = bits;
        clip.frames.push_back(frame);
    }
    return clip;
}

// Goes through the writer and the parser, so the tests use clips as they are read from a block.
// The block is gone on return while the tests go on sampling, so they rely on the clip not
// pointing into it. EXPECT is used because ASSERT cannot stand in a function that returns a value.
VZ_Animation Parsed(const VZ_AnimationSource& source)
{
    VZ_Animation animation;
    const std::vector<BYTE> block = VZ_ModelWriter::WriteAnimationBlock(source);
    EXPECT_TRUE(animation.Parse(block.data(), block.size()));
    return animation;
}

// 31 frames at 30 fps enclose 30 steps, hence the length of exactly 1 s. At 0.25 s the clip is at
// frame 7.5, and with 0.1 radians a frame the bone has turned by 0.75.
TEST(Animation, SampleSlerpsBetweenTheFramesAroundTheTime)
{
    const VZ_Animation animation = Parsed(Clip(31, 30, 0.1f, 0.0f));
    EXPECT_FLOAT_EQ(animation.GetLength(), 1.0f);
    VZ_Quaternion rotation;
    VZ_Animation::SampleRequest request;
    request.fTime = 0.25f;
    request.pxRotations = &rotation;
    request.iRotationCount = 1;
    animation.Sample(request);
    const VZ_Quaternion expected = AboutY(0.75f);  // halfway between frames 7 and 8
    EXPECT_NEAR(rotation.y, expected.y, 1e-5f);
    EXPECT_NEAR(rotation.w, expected.w, 1e-5f);
}

TEST(Animation, BlocksThatCannotBeReadWholeAreRefused)
{
    const std::vector<BYTE> good = VZ_ModelWriter::WriteAnimationBlock(Clip(4, 30, 0.1f, 0.0f));
    // Overwrites one 32-bit word in a copy of the good block, so each case built with it differs
    // from a readable block in that word alone.
    auto changed = [&good](size_t offset, DWORD value) {
        std::vector<BYTE> block = good;
        std::memcpy(block.data() + offset, &value, 4);
        return block;
    };
    const struct {
        const char* name;
        std::vector<BYTE> block;
    } cases[] = {
        {"wrong tag", changed(0, 0x4D4E4142)},
        {"zero word", changed(4, 0)},
        {"no frames per second", changed(20, 0)},
        {"no frames", changed(16, 0)},
        {"frames x bones beyond the block", changed(12, 0x10000000)},
        {"frame count beyond the block", changed(16, 0xFFFFFFFF)},
        {"tracks beyond the block", changed(24, 1)},
        {"short", std::vector<BYTE>(good.begin(), good.end() - 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VZ_Animation animation;
        // A refusal must also leave the clip empty, with no frames counted from a header that was
        // read before the fault was found.
        EXPECT_FALSE(animation.Parse(c.block.data(), c.block.size()));
        EXPECT_EQ(animation.GetFrameCount(), 0);
        VZ_Animation::SampleRequest request;
        request.fTime = 0.5f;
        animation.Sample(request);  // an empty clip samples nothing
        EXPECT_EQ(request.dwEvents, 0u);
    }
}

TEST(Animation, EventsAreReportedOnceAndOnTheirFrame)
{
    // 10 fps: frame 3 at 0.3 s holds 0x2 (top of the swing), frame 5 at 0.5 s holds 0x4.
    const VZ_Animation animation = Parsed(Clip(11, 10, 0.0f, 0.0f, {{0, 0x1}, {3, 0x2}, {5, 0x4}}));
    EXPECT_FLOAT_EQ(animation.GetEventTime(1), 0.3f);
    VZ_Animation::SampleRequest request;
    auto sample = [&](float t0, float t1) {
        // The request is reused from call to call, so these checks also need Sample to set
        // dwEvents afresh rather than add to what is there.
        request.fPreviousTime = t0;
        request.fTime = t1;
        animation.Sample(request);
        return request.dwEvents;
    };
    // A stretch that begins at 0 includes frame 0, although a later stretch leaves out the frame
    // it begins on. Without that, events on the first frame would never be reported.
    EXPECT_EQ(sample(0.0f, 0.1f), 0x1u);
    EXPECT_EQ(sample(0.1f, 0.3f), 0x2u);   // ends exactly on frame 3
    EXPECT_EQ(sample(0.3f, 0.45f), 0x0u);  // frame 3 is not reported again
    EXPECT_EQ(sample(0.45f, 0.5f), 0x4u);
    EXPECT_EQ(sample(0.5f, 0.5f), 0x0u);
    // Going from 0.6 back to 0.2 passes frames 5 and 3, so their bits 0x4 and 0x2 come back
    // together as 0x6.
    EXPECT_EQ(sample(0.6f, 0.2f), 0x6u);  // backwards: the frames passed
}

TEST(Animation, RootYawInterpolatesTheShortWayRound)
{
    VZ_AnimationSource source = Clip(2, 1, 0.0f, 0.0f);
    source.frames[0].fRootYaw = 6.2f;
    source.frames[1].fRootYaw = 0.1f;
    const VZ_Animation animation = Parsed(source);
    VZ_Animation::SampleRequest request;
    request.fTime = 0.5f;
    animation.Sample(request);
    // From 6.2 up to 0.1 plus a full turn is only 0.183 radians, so the middle lies at 6.292. The
    // yaw is expected to run past 2 pi here and not to be wrapped; a plain average would give 3.15
    // and face the other way.
    const float expected = 6.2f + 0.5f * (0.1f + 2.0f * kPi - 6.2f);
    EXPECT_NEAR(request.fRootYaw, expected, 1e-4f);
}

// The second step brings the time to 1.1, past the 1 s length, so one cycle is banked and 0.1 s
// remains. The cycle's 2 m forward, turned a quarter, takes the start from x = 1 to x = 3. The
// height of 5 passed to Start is expected to be dropped.
TEST(AnimationController, LoopingBanksOneCycleOfRootMotion)
{
    VZ_Animation walk = Parsed(Clip(11, 10, 0.0f, 0.2f));  // 1 s, 2 m forward a cycle
    VZ_AnimationController controller(1);
    controller.Start(&walk, VZ_Vector3(1, 5, 1), kPi * 0.5f, true);
    controller.Advance(0.9f);
    controller.Advance(0.2f);
    EXPECT_NEAR(controller.Current().fTime, 0.1f, 1e-5f);
    // Forward (z) turned a quarter about y is +x.
    EXPECT_NEAR(controller.Current().vStartPosition.x, 3.0f, 1e-4f);
    EXPECT_NEAR(controller.Current().vStartPosition.z, 1.0f, 1e-4f);
    EXPECT_EQ(controller.Current().vStartPosition.y, 0.0f);

    VZ_Quaternion rotation;
    VZ_RootMotion motion;
    motion.iRotationCount = 1;
    motion.pxRotations = &rotation;
    controller.GetRootMotion(motion);
    // At 0.1 s the root stands on frame 1, 0.2 m into the new cycle, which adds to the banked
    // start at 3.
    EXPECT_NEAR(motion.vPosition.x, 3.2f, 1e-4f);
}

TEST(AnimationController, FadesPlaysAndMirrors)
{
    VZ_Animation a = Parsed(Clip(11, 10, 0.0f, 0.1f));
    VZ_Animation b = Parsed(Clip(11, 10, 0.0f, 0.1f));
    VZ_Animation c = Parsed(Clip(11, 10, 0.0f, 0.1f));
    // The fourth entry is left at its default identifier of -1 and so ends the table.
    VZ_AnimationTableEntry table[4];
    table[0].iIdentifier = 0;
    table[0].pxAnimation = &a;
    table[1].iIdentifier = 1;
    table[1].pxAnimation = &b;
    table[2].iIdentifier = 2;
    table[2].pxAnimation = &c;
    VZ_AnimationController controller(table);
    EXPECT_EQ(controller.GetEntry(3), nullptr);

    controller.Play(0, VZ_Vector3(0, 0, 0), 0.0f, false);
    EXPECT_FALSE(controller.HasPrevious());
    controller.Advance(0.3f);
    controller.Play(0, VZ_Vector3(0, 0, 0), 0.0f, false);  // already playing: not restarted
    EXPECT_NEAR(controller.Current().fTime, 0.3f, 1e-6f);

    controller.Play(1, VZ_Vector3(0, 0, 0), 0.0f, false);
    EXPECT_EQ(controller.GetWeight(), 1.0f);
    controller.Advance(0.2f);
    // 0.2 s of the 0.5 s fade have passed, so the weight is 1 - 0.4 = 0.6.
    EXPECT_NEAR(controller.GetWeight(), 0.6f, 1e-5f);
    controller.Play(2, VZ_Vector3(0, 0, 0), 0.0f, false);
    EXPECT_NEAR(controller.GetWeight(), 0.4f, 1e-5f);  // 1 - w of that moment
    EXPECT_EQ(controller.Previous().pxAnimation, &b);
    // The new fade began at a weight of 0.4 but still takes the full 0.5 s, so this step just ends
    // it.
    controller.Advance(0.5f);
    EXPECT_FALSE(controller.HasPrevious());
    EXPECT_EQ(controller.GetWeight(), 0.0f);

    // Brings the third clip to 1.0 s, its last frame, where the root has moved 1 m. With the fade
    // over, no other clip pulls on the position.
    controller.Advance(0.5f);
    VZ_RootMotion motion;
    controller.GetRootMotion(motion);
    EXPECT_NEAR(motion.vPosition.z, 1.0f, 1e-4f);
    controller.SetYaw(kPi * 0.5f);
    controller.GetRootMotion(motion);
    EXPECT_NEAR(motion.vPosition.x, 1.0f, 1e-4f);
}

// At 0.5 s the root is 0.5 to the side and turned by 0.25. Mirroring flips both signs before the
// start yaw of 1 is applied, so the start yaw itself is not mirrored: the x position is 0.5 or
// -0.5 times cos(1), and the yaw ends at 1.25 or 0.75.
TEST(AnimationController, MirroredRootMovesAndTurnsTheOtherWay)
{
    VZ_AnimationSource source = Clip(11, 10, 0.0f, 0.0f);
    for (size_t f = 0; f < source.frames.size(); ++f) {
        source.frames[f].vRootPosition.x = 0.1f * static_cast<float>(f);
        source.frames[f].fRootYaw = 0.05f * static_cast<float>(f);
    }
    VZ_Animation sidestep = Parsed(source);
    for (bool mirrored : {false, true}) {
        VZ_AnimationController controller(1);
        controller.Start(&sidestep, VZ_Vector3(0, 0, 0), 1.0f, false);
        controller.bMirrored = mirrored;
        controller.Advance(0.5f);
        VZ_RootMotion motion;
        controller.GetRootMotion(motion);
        const float side = mirrored ? -0.5f : 0.5f;
        EXPECT_NEAR(motion.vPosition.x, side * std::cos(1.0f), 1e-4f);
        EXPECT_NEAR(motion.fYaw, 1.0f + (mirrored ? -0.25f : 0.25f), 1e-4f);
    }
}

TEST(AnimationController, QueuedClipFollowsWhereTheLastEnded)
{
    VZ_Animation a = Parsed(Clip(11, 10, 0.0f, 0.1f));
    VZ_AnimationTableEntry table[2];
    table[0].iIdentifier = 0;
    table[0].pxAnimation = &a;
    VZ_AnimationController controller(table);
    controller.Start(&a, VZ_Vector3(0, 0, 0), 0.0f, false);
    // Queues the clip that is already playing, which Play would ignore; the queue makes no such
    // check.
    controller.Queue(0, false);
    controller.Advance(1.05f);
    EXPECT_EQ(controller.GetQueueLength(), 0u);
    // The step ends at 1.05 s, but the root stops on the last frame at 1.0, and that is where the
    // queued clip begins. It starts at time 0, so the controller is not finished.
    EXPECT_NEAR(controller.Current().vStartPosition.z, 1.0f, 1e-4f);
    EXPECT_FALSE(controller.IsFinished());
}

// A swing's first part ends on its impact frame and the follow-through is queued: a frame as
// long as a slow machine's steps past the end into the next clip, and the impact is still
// reported in that frame, once, at every frame length.
TEST(AnimationController, AStepPastAClipsEndIntoTheQueuedOneKeepsItsLastEvents)
{
    VZ_Animation swing = Parsed(Clip(15, 10, 0.0f, 0.0f, {{3, 2u}, {14, 1u}}));  // impact at 1.4 s
    VZ_Animation through = Parsed(Clip(11, 10, 0.0f, 0.0f));
    VZ_AnimationTableEntry table[3];
    table[0].iIdentifier = 0;
    table[0].pxAnimation = &swing;
    table[1].iIdentifier = 1;
    table[1].pxAnimation = &through;
    // The steps run from much shorter than a clip frame to three frames long. With 0.3 the fifth
    // step goes from 1.2 to 1.5 s, so the impact at 1.4 s falls inside a step that also changes
    // clips.
    for (const float step : {1.0f / 60.0f, 1.0f / 15.0f, 0.125f, 0.3f}) {
        VZ_AnimationController controller(table);
        controller.Play(0, VZ_Vector3(0, 0, 0), 0.0f, false);
        controller.Queue(1, false);
        int impacts = 0;
        float at = -1.0f, t = 0.0f;
        for (int i = 0; i < static_cast<int>(3.0f / step); ++i) {
            controller.Advance(step);
            t += step;
            VZ_RootMotion motion;
            controller.GetRootMotion(motion);
            // The mask leaves out the other event, on frame 3. Counting over the whole run also
            // shows that the swing, still sampled while it fades out, does not report its impact
            // again.
            if ((motion.dwEvents & 1u) != 0) {
                ++impacts;
                if (at < 0.0f) at = t;
            }
        }
        EXPECT_EQ(impacts, 1) << step;
        // The small allowance covers the rounding of up to 84 added steps. The upper bound means
        // that the impact arrives in the very step that reaches it, not in the one after.
        EXPECT_GE(at, 1.4f - 1e-4f) << step;
        EXPECT_LT(at, 1.4f + step) << step;
    }
}

}  // namespace
}  // namespace VZR

namespace VZR {
namespace {

TEST(Animation, ClipFilesLoadFromDisk)
{
    // The process id keeps test runs going on at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vz_clip_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::u16string path = Platform::ToUtf16((folder / "[VZR] STAND.VZA").string());
    ASSERT_TRUE(VZ_ModelWriter::SaveFile(path.c_str(), VZ_ModelWriter::WriteAnimationBlock(Clip(5, 10, 0.1f, 0.0f))));
    const VZ_Animation loaded(path.c_str(), 7);
    EXPECT_EQ(loaded.GetFrameCount(), 5);
    EXPECT_EQ(loaded.GetValue(), 7u);
    // A file that cannot be found leaves an empty clip, so callers can tell by the frame count.
    const VZ_Animation missing(Platform::ToUtf16((folder / "NONE.VZA").string()).c_str(), 1);
    EXPECT_EQ(missing.GetFrameCount(), 0);

    // A clip not on disk comes from the course's packed files: here a file holding a few other
    // bytes before the clip, opened at the clip.
    static std::u16string s_sPacked;
    // Static, like the size below, because the lambda that serves as the file source captures
    // nothing and can reach only such variables.
    s_sPacked = Platform::ToUtf16((folder / "COURSE.VJP").string());
    std::vector<BYTE> xPacked = {1, 2, 3};
    const std::vector<BYTE> xClip = VZ_ModelWriter::WriteAnimationBlock(Clip(6, 10, 0.1f, 0.0f));
    xPacked.insert(xPacked.end(), xClip.begin(), xClip.end());
    ASSERT_TRUE(VZ_ModelWriter::SaveFile(s_sPacked.c_str(), xPacked));
    static DWORD s_dwClipSize;
    s_dwClipSize = static_cast<DWORD>(xClip.size());
    VZ_Animation::SetEmbeddedFileSource([](const WCHAR* name, DWORD* size) -> std::FILE* {
        // Names other than the packed one are turned down, which the check on NONE.VZA below
        // depends on.
        if (std::u16string(name).find(u"PACKED.VZA") == std::u16string::npos) return nullptr;
        std::FILE* file = Platform::OpenFile(s_sPacked.c_str(), "rb");
        // The file is handed over already standing at the clip, behind the three leading bytes,
        // and the size given is the clip's, not the file's.
        if (file) std::fseek(file, 3, SEEK_SET);
        *size = s_dwClipSize;
        return file;
    });
    const VZ_Animation packed(Platform::ToUtf16((folder / "PACKED.VZA").string()).c_str(), 2);
    EXPECT_EQ(packed.GetFrameCount(), 6);
    const VZ_Animation stillMissing(Platform::ToUtf16((folder / "NONE.VZA").string()).c_str(), 1);
    EXPECT_EQ(stillMissing.GetFrameCount(), 0);
    // The source is shared by the whole program, so it is taken out again before later tests load
    // clips.
    VZ_Animation::SetEmbeddedFileSource(nullptr);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace VZR

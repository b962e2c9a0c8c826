// Test support of the golfer's tests (test binaries only): clips made in the test, written as
// animation files under the table's names, and the game's generated content folder.
#pragma once

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/VZPlatformText.h"
#include "play/golfer/VZ_GolferAnimations.h"
#include "render/VZ_ModelSource.h"
#include "render/VZ_ModelWriter.h"

namespace VZR::GolferTest {

constexpr int kBones = 20;  // the golfer model's skeleton

// A clip of `frames` frames at 30 per second whose right arm (bones 10 to 12) swings about x
// from 0 to `swing` radians and whose root walks to `lastRoot` turning to `lastYaw`; the events
// go on the frames given.
inline VZ_AnimationSource MakeClip(int frames, const std::map<int, DWORD>& events = {}, float swing = 0.0f,
                                   VZ_Vector3 lastRoot = {0, 0, 0}, float lastYaw = 0.0f)
{
    VZ_AnimationSource clip;
    clip.iBoneCount = kBones;
    clip.bEvents = !events.empty();
    for (int f = 0; f < frames; ++f) {
        const float u = frames > 1 ? static_cast<float>(f) / static_cast<float>(frames - 1) : 0.0f;
        VZ_AnimationSource::Frame frame;
        frame.rotations.assign(kBones, VZ_Quaternion::Identity());
        const float a = swing * u * 0.5f;
        for (int b : {10, 11, 12}) {
            VZ_Quaternion& q = frame.rotations[static_cast<size_t>(b)];
            q = VZ_Quaternion{std::sin(a / 3.0f), 0.0f, 0.0f, std::cos(a / 3.0f)};
        }
        frame.vRootPosition = lastRoot * u;
        frame.fRootYaw = lastYaw * u;
        if (auto e = events.find(f); e != events.end()) frame.dwEvents = e->second;
        clip.frames.push_back(frame);
    }
    return clip;
}

// A swing: backswing start at frame 3, top at 12, impact at 18 of 24 frames.
inline VZ_AnimationSource MakeSwing()
{
    return MakeClip(24, {{3, GOLFER_EVENT_BACKSWING}, {12, GOLFER_EVENT_TOP}, {18, GOLFER_EVENT_IMPACT}}, 2.0f);
}

inline void WriteClip(const std::filesystem::path& file, const VZ_AnimationSource& clip)
{
    const std::vector<BYTE> bytes = VZ_ModelWriter::WriteAnimationBlock(clip);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Every row's file in the folder: a swing for the swing edits and parts, a 30-frame clip with
// the row's own root walk elsewhere; `overrides` replace rows.
inline void WriteTableClips(const std::filesystem::path& folder,
                            const std::map<int, VZ_AnimationSource>& overrides = {})
{
    std::filesystem::create_directories(folder);
    for (int n = 0; n < GOLFER_ANIM_COUNT; ++n) {
        const std::filesystem::path file = folder / Platform::ToUtf8(GetGolferAnimationFile(n));
        if (auto o = overrides.find(n); o != overrides.end()) {
            WriteClip(file, o->second);
            continue;
        }
        const bool swing =
            n == 7 || n == 11 || n == 17 || n == 20 || n == 25 || n == 28 || n == 30 || n == 36 || n == 42 || n == 48;
        WriteClip(file, swing ? MakeSwing() : MakeClip(30, {}, 0.3f, VZ_Vector3(0.01f * static_cast<float>(n), 0, 0)));
    }
}

// The game's generated content (the main build's game folder).
inline std::filesystem::path GameFolder()
{
    return VZ_GAME_DIR;
}

}  // namespace VZR::GolferTest

// VZ_Animation: one skeletal clip. Per frame a rotation for every bone, the root's position and
// yaw, and (with block flag 0x2) an event word; optional extra position tracks. Clips come from
// animation files (".VZA") or from the animation blocks inside model files.
//
// Animation block, little-endian:
//
//   0   tag "CANM"                  frame:  [event word (u32), only with flag 0x2]
//   4   word, never 0                       root position (3 floats), root yaw (float)
//   8   flags (0x2: event words)            bone count rotations x, y, z, w (4 floats each)
//   12  bone count                  track:  32 header bytes (kept, not interpreted), then
//   16  frame count                         frame count positions (3 floats each)
//   20  frames per second (u32)
//   24  track count
//   28  the frames, then the tracks
//
// A block is read whole or not at all: a wrong tag, a zero word at 4, no frames, no frames per
// second, or counts whose records would run past the block's end leave the clip empty. An empty
// clip samples nothing.
//
// Quaternions are x, y, z, w; rotations are interpolated by slerp, positions and yaws linearly.
// Yaws are radians about y; times are seconds. Owner: a model's animation list, a controller's
// table, or whoever made it. Main thread.
#pragma once

#include <array>
#include <cstdio>
#include <vector>

#include "VZTypes.h"
#include "foundation/VZ_Quaternion.h"
#include "foundation/VZ_Vector3.h"

namespace VZR {

class VZ_Animation {
public:
    static constexpr DWORD kTag = 0x4D4E4143;  // "CANM"
    static constexpr DWORD kEventWords = 0x2;
    static constexpr size_t kHeaderSize = 28;

    // What Sample reads and fills.
    struct SampleRequest {
        float fPreviousTime = 0.0f;
        float fTime = 0.0f;
        bool bLoop = false;
        VZ_Quaternion* pxRotations = nullptr;  // where the bone rotations go
        int iRotationCount = 0;
        DWORD dwEvents = 0;                          // out
        VZ_Vector3 vRootPosition{0.0f, 0.0f, 0.0f};  // out
        float fRootYaw = 0.0f;                       // out
    };

    struct Track {
        std::array<BYTE, 32> header;
        std::vector<VZ_Vector3> positions;  // one per frame
    };

    // Where a clip not on disk is looked for: the files packed in the loaded course file. The
    // source opens the named file ("rb") at its data and gives its size, or gives null.
    using EmbeddedFileSource = std::FILE* (*)(const WCHAR* name, DWORD* size);
    static void SetEmbeddedFileSource(EmbeddedFileSource source);
    static EmbeddedFileSource GetEmbeddedFileSource();

    VZ_Animation();
    // Loads the file (LoadFile); a missing file logs "Missing File: %s".
    VZ_Animation(const WCHAR* path, DWORD value);
    virtual ~VZ_Animation();

    // The file on disk, else the course's packed file of that name.
    bool LoadFile(const WCHAR* path);
    // Fails, changing nothing, for a block it cannot read whole.
    bool Parse(const BYTE* block, size_t size);

    // t brought into [0, length]: clamped without loop, wrapped with it; 0 for length 0.
    float WrapTime(float t, bool loop) const;

    // Frame accessors; an index out of range wraps with loop and is clamped without. Without
    // frames: zero, 0, 0 and identity rotations.
    VZ_Vector3 GetFrameRootPosition(int frame, bool loop) const;
    float GetFrameRootYaw(int frame, bool loop) const;
    DWORD GetFrameEvents(int frame, bool loop) const;
    // bone count rotations, or null without frames.
    const VZ_Quaternion* GetFrameRotations(int frame, bool loop) const;
    VZ_Vector3 GetLastRootPosition() const;
    float GetLastRootYaw() const;

    // Rotations, root position and yaw at the request's time; the events of the frames passed
    // since its previous time (each frame reported once over consecutive samples; a time that
    // lands on a frame reaches it).
    void Sample(SampleRequest& request) const;
    VZ_Vector3 SampleRootPosition(float t, bool loop) const;
    float SampleRootYaw(float t, bool loop) const;
    const Track* GetTrack(int n) const;
    VZ_Vector3 SampleTrack(const Track& track, float t, bool loop) const;

    int GetBoneCount() const { return m_iBoneCount; }
    int GetFrameCount() const { return m_iFrameCount; }
    int GetFramesPerSecond() const { return m_iFramesPerSecond; }
    float GetFrameDuration() const { return m_fFrameDuration; }
    float GetLength() const { return m_fLength; }
    bool HasEvents() const { return m_bEvents; }
    // Time of the last frame whose events hold bit 0x1, 0x2, 0x4 or 0x8 (index 0..3); 0 when none.
    float GetEventTime(int bit) const { return m_afEventTimes[bit]; }
    DWORD GetValue() const { return m_dwValue; }

private:
    int FrameIndex(int frame, bool loop) const;
    // Frames i0, i1 around t and the share h of i1.
    void Locate(float t, bool loop, int& i0, int& i1, float& h) const;
    DWORD EventsBetween(float t0, float t1, bool loop) const;

    int m_iBoneCount = 0;
    int m_iFrameCount = 0;
    int m_iFramesPerSecond = 0;
    float m_fFrameDuration = 0.0f;
    float m_fLength = 0.0f;
    bool m_bEvents = false;
    std::vector<VZ_Vector3> m_avRootPositions;
    std::vector<float> m_afRootYaws;
    std::vector<DWORD> m_adwEvents;
    std::vector<VZ_Quaternion> m_axRotations;  // frame count x bone count
    float m_afEventTimes[4] = {};
    DWORD m_dwValue = 0;
    std::vector<Track> m_axTracks;
};

}  // namespace VZR

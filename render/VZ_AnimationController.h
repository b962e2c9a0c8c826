// VZ_AnimationController: plays skeletal clips for one skinned object. It keeps a table of
// numbered clips, the clip playing now and the one it fades from (over 0.5 s), a queue of clips
// to play next, and turns them into the bone rotations, the root movement and the events of
// each frame (GetRootMotion). The owner (the golfer, a moving object, the flag) copies those
// into its VZ_Hierarchy and its entity position.
//
// Root movement: a clip's root track moves the object from its start position, turned by the
// state's yaw about y. A looping clip banks one cycle's movement into its start position each
// time it wraps, so the object walks on instead of jumping back.
//
// Owner: the object it animates. The table's clips are borrowed from their owner (a model, a
// table of the golfer) unless owns is set. Sampling allocates nothing: the two rotation buffers
// are sized at construction. Units: seconds, radians, the clip's position units. Main thread.
#pragma once

#include <deque>
#include <vector>

#include "VZTypes.h"
#include "foundation/VZ_Quaternion.h"
#include "foundation/VZ_Vector3.h"

namespace VZR {

class VZ_Animation;

// An entry of an animation table (and of a model's animation list); -1 ends a table.
struct VZ_AnimationTableEntry {
    INT iIdentifier = -1;
    WCHAR szName[260] = {};
    VZ_Animation* pxAnimation = nullptr;
};

// What GetRootMotion reads (the rotation array and its count) and fills.
struct VZ_RootMotion {
    int iRotationCount = 0;
    VZ_Quaternion* pxRotations = nullptr;
    DWORD dwEvents = 0;
    VZ_Vector3 vPosition{0.0f, 0.0f, 0.0f};
    float fYaw = 0.0f;
};

class VZ_AnimationController {
public:
    struct PlayState {
        const VZ_Animation* pxAnimation = nullptr;
        VZ_Vector3 vStartPosition{0.0f, 0.0f, 0.0f};
        float fYaw = 0.0f;
        float fPreviousTime = 0.0f;
        float fTime = 0.0f;
        bool bPaused = false;
        bool bLoop = false;
        float fElapsed = 0.0f;  // seconds of the frame clock since the clip started
    };

    // v turned by yaw about y, as the yaw rotation of a world matrix turns a row vector: how a
    // clip's root movement is laid out from its start.
    static VZ_Vector3 TurnedByYaw(const VZ_Vector3& v, float yaw);

    explicit VZ_AnimationController(int boneCount);
    // Copies the entries up to the one with identifier -1; buffers for the largest bone count.
    explicit VZ_AnimationController(const VZ_AnimationTableEntry* table);
    ~VZ_AnimationController();
    VZ_AnimationController(const VZ_AnimationController&) = delete;
    VZ_AnimationController& operator=(const VZ_AnimationController&) = delete;

    VZ_Animation* GetEntry(int n) const;
    void Start(const VZ_Animation* animation, const VZ_Vector3& position, float yaw, bool loop);
    // Start of entry n, unless there is none or it is already playing.
    void Play(int n, const VZ_Vector3& position, float yaw, bool loop);
    void Queue(int n, bool loop);
    void Advance(float dt);
    void AdvanceFrame();  // by the game clock's frame time
    void GetRootMotion(VZ_RootMotion& record);
    // Drops the state faded from; the current one stays.
    void Clear();
    // Drops the clips waiting to play; the current one stays.
    void ClearQueue() { m_xQueue.clear(); }
    // The same clip fades over from where it was to time t.
    void Reset(float t);
    // The fade from the previous state moves on by d seconds: Advance's own step, and the step
    // of an owner that sets a paused clip's time itself (Advance then moves nothing).
    void AdvanceFade(float d);
    void SetFadeTime(float seconds) { m_fFadeTime = seconds; }
    bool IsFinished() const;
    // Seconds of the frame clock (the Advance steps) since the current clip started: a scripted
    // run on fixed steps sees the same times every run.
    float GetElapsedTime() const { return m_xCurrent.fElapsed; }
    void SetYaw(float yaw);

    float fSpeed = 1.0f;
    bool bMirrored = false;
    bool bOwns = false;  // the destructor deletes the table's clips

    PlayState& Current() { return m_xCurrent; }
    const PlayState& Current() const { return m_xCurrent; }
    PlayState& Previous() { return m_xPrevious; }
    bool HasPrevious() const { return m_xPrevious.pxAnimation != nullptr; }
    float GetWeight() const { return m_fWeight; }
    float GetFadeTime() const { return m_fFadeTime; }
    size_t GetQueueLength() const { return m_xQueue.size(); }

private:
    struct Queued {
        const VZ_Animation* pxAnimation;
        bool bLoop;
    };

    // The state's start position plus the root position turned by its yaw.
    static VZ_Vector3 Placed(const PlayState& state, const VZ_Vector3& root);
    void AdvanceState(PlayState& state, float d, bool bankRoot);

    std::vector<VZ_AnimationTableEntry> m_axTable;
    PlayState m_xCurrent;
    PlayState m_xPrevious;
    float m_fStartWeight = 0.0f;
    float m_fElapsedFade = 0.0f;
    float m_fWeight = 0.0f;  // share of the previous state, falling to 0
    float m_fFadeTime = 0.5f;
    std::vector<VZ_Quaternion> m_axFrom;
    std::vector<VZ_Quaternion> m_axTo;
    std::deque<Queued> m_xQueue;
    // Events of a clip's last frames that a step ran past into the queued clip: the next root
    // motion reports them (a long frame must not skip a swing's impact).
    DWORD m_dwCarriedEvents = 0;
};

}  // namespace VZR

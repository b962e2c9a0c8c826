/*
 * Keeps two play states, the current clip and the one it fades from, and blends them into one pose
 * and one root placement. In a frame Advance comes first: it moves the fade and the times on,
 * banks loops and starts a queued clip. GetRootMotion then samples what is playing and blends by
 * the weight. Events come from the stretch between the current state's previous and present time;
 * only the read closes it, so several Advance calls before one read add up.
 */
#include "render/VZ_AnimationController.h"

#include <algorithm>
#include <cmath>

#include "foundation/VZ_GameClock.h"
#include "foundation/VZ_Maths.h"
#include "render/VZ_Animation.h"

namespace VZR {

namespace {

constexpr float kTwoPi = 2.0f * VZ_PI;

// Into [0, 2pi], by as many whole turns as needed.
float WrapYaw(float yaw)
{
    // fmod of an infinity is NaN, which would spread into the positions turned by this yaw, so
    // such input counts as no turn.
    if (!std::isfinite(yaw)) return 0.0f;
    yaw = std::fmod(yaw, kTwoPi);
    // fmod keeps the sign of its input, so a negative rest needs one more turn: -7 leaves -0.717
    // and comes out as 5.566.
    return yaw < 0.0f ? yaw + kTwoPi : yaw;
}

}  // namespace

VZ_Vector3 VZ_AnimationController::TurnedByYaw(const VZ_Vector3& v, float yaw)
{
    const float c = Cosine(yaw), s = Sine(yaw);
    return VZ_Vector3(v.x * c + v.z * s, v.y, -v.x * s + v.z * c);
}

VZ_AnimationController::VZ_AnimationController(int boneCount)
    : m_axFrom(static_cast<size_t>(std::max(boneCount, 0))), m_axTo(static_cast<size_t>(std::max(boneCount, 0)))
{
}

VZ_AnimationController::VZ_AnimationController(const VZ_AnimationTableEntry* table)
{
    int bones = 0;
    for (const VZ_AnimationTableEntry* e = table; e != nullptr && e->iIdentifier != -1; ++e) {
        // GetEntry looks up by position in this copy, not by iIdentifier, so entries without a
        // clip are kept to hold their place.
        m_axTable.push_back(*e);
        if (e->pxAnimation != nullptr) bones = std::max(bones, e->pxAnimation->GetBoneCount());
    }
    m_axFrom.resize(static_cast<size_t>(bones));
    m_axTo.resize(static_cast<size_t>(bones));
}

VZ_AnimationController::~VZ_AnimationController()
{
    // Each entry is deleted by itself, so an owned table must hold a clip pointer only once.
    if (!bOwns) return;
    for (VZ_AnimationTableEntry& entry : m_axTable) {
        delete entry.pxAnimation;
        entry.pxAnimation = nullptr;
    }
}

VZ_Animation* VZ_AnimationController::GetEntry(int n) const
{
    return n >= 0 && static_cast<size_t>(n) < m_axTable.size() ? m_axTable[static_cast<size_t>(n)].pxAnimation
                                                               : nullptr;
}

// The outgoing state keeps the share it had: if its predecessor still weighed 0.6, it held 0.4 and
// the new fade starts there, while the predecessor is dropped. Speed and fade time return to their
// defaults, so a caller changes them after this call. Carried events stay, because Advance fills
// them just before starting a queued clip.
void VZ_AnimationController::Start(const VZ_Animation* animation, const VZ_Vector3& position, float yaw, bool loop)
{
    if (m_xCurrent.pxAnimation != nullptr) {
        m_xPrevious = m_xCurrent;
        m_fStartWeight = m_fWeight = 1.0f - m_fWeight;
    } else {
        m_fStartWeight = m_fWeight = 0.0f;
    }
    m_fElapsedFade = 0.0f;
    m_xCurrent = PlayState{};
    m_xCurrent.pxAnimation = animation;
    m_xCurrent.vStartPosition = VZ_Vector3(position.x, 0.0f, position.z);
    m_xCurrent.fYaw = WrapYaw(yaw);
    m_xCurrent.bLoop = loop;
    fSpeed = 1.0f;
    m_fFadeTime = 0.5f;
}

void VZ_AnimationController::Play(int n, const VZ_Vector3& position, float yaw, bool loop)
{
    VZ_Animation* animation = GetEntry(n);
    if (animation == nullptr || animation == m_xCurrent.pxAnimation) return;
    m_dwCarriedEvents = 0;
    Start(animation, position, yaw, loop);
}

void VZ_AnimationController::Queue(int n, bool loop)
{
    if (VZ_Animation* animation = GetEntry(n)) m_xQueue.push_back({animation, loop});
}

VZ_Vector3 VZ_AnimationController::Placed(const PlayState& state, const VZ_Vector3& root)
{
    return state.vStartPosition + TurnedByYaw(root, state.fYaw);
}

void VZ_AnimationController::AdvanceState(PlayState& state, float d, bool bankRoot)
{
    const float length = state.pxAnimation->GetLength();
    state.fTime += d;
    if (!state.bLoop) return;
    const bool wrapped = fSpeed < 0.0f ? state.fTime < 0.0f : state.fTime >= length;
    if (!wrapped) return;
    if (bankRoot) {
        // One whole cycle's root movement joins the start, so a walk goes on from where it ended.
        VZ_Vector3 root = state.pxAnimation->GetLastRootPosition();
        float rootYaw = state.pxAnimation->GetLastRootYaw();
        if (bMirrored) {
            root.x = -root.x;
            rootYaw = -rootYaw;
        }
        // Placed turns the root by the yaw of the cycle just ended, so the position has to be
        // banked before the yaw changes.
        state.vStartPosition = Placed(state, root);
        state.vStartPosition.y = 0.0f;
        state.fYaw = WrapYaw(state.fYaw + rootYaw);
    }
    const float step = fSpeed < 0.0f ? length : -length;
    // Both times shift by one length, which keeps the stretch between them intact for the events:
    // 0.9 to 1.1 in a 1 s loop becomes -0.1 to 0.1.
    state.fPreviousTime += step;
    state.fTime += step;
}

void VZ_AnimationController::Advance(float dt)
{
    if (m_xCurrent.pxAnimation == nullptr) return;
    m_xCurrent.fElapsed += dt;
    // A pause holds the clip and the fade still, while fElapsed goes on counting.
    const float d = m_xCurrent.bPaused ? 0.0f : dt * fSpeed;

    AdvanceFade(d);
    if (m_fWeight > 0.0f && m_xPrevious.pxAnimation != nullptr) {
        m_xPrevious.fPreviousTime = m_xPrevious.fTime;
        AdvanceState(m_xPrevious, m_xPrevious.bPaused ? 0.0f : d, false);
    }

    const VZ_Animation* animation = m_xCurrent.pxAnimation;
    AdvanceState(m_xCurrent, d, true);
    // The next clip starts at time 0 from the root placement sampled at the end; the time the step
    // ran past the end is dropped.
    if (!m_xCurrent.bLoop && m_xCurrent.fTime >= animation->GetLength() && !m_xQueue.empty()) {
        VZ_Vector3 root = animation->SampleRootPosition(m_xCurrent.fTime, false);
        float rootYaw = animation->SampleRootYaw(m_xCurrent.fTime, false);
        if (bMirrored) {
            root.x = -root.x;
            rootYaw = -rootYaw;
        }
        VZ_Animation::SampleRequest tail;
        // Start wipes both times, so the events of this last stretch have to be collected before
        // it runs.
        tail.fPreviousTime = m_xCurrent.fPreviousTime;
        tail.fTime = m_xCurrent.fTime;
        animation->Sample(tail);
        m_dwCarriedEvents |= tail.dwEvents;
        const Queued next = m_xQueue.front();
        m_xQueue.pop_front();
        const VZ_Vector3 position = Placed(m_xCurrent, root);
        const float yaw = m_xCurrent.fYaw + rootYaw;
        Start(next.pxAnimation, position, yaw, next.bLoop);
    }
    if (m_xCurrent.fYaw < 0.0f) m_xCurrent.fYaw += kTwoPi;
    else if (m_xCurrent.fYaw > kTwoPi) m_xCurrent.fYaw -= kTwoPi;
}

void VZ_AnimationController::AdvanceFrame()
{
    Advance(VZ_GameClock::GetFrameTime());
}

void VZ_AnimationController::GetRootMotion(VZ_RootMotion& record)
{
    if (m_xCurrent.pxAnimation == nullptr) {
        record.dwEvents = 0;
        record.vPosition = VZ_Vector3(0.0f, 0.0f, 0.0f);
        record.fYaw = 0.0f;
        // The caller's array pointer is cleared too, so it must be set again before the next read.
        record.pxRotations = nullptr;
        return;
    }
    auto sample = [this](const PlayState& state, VZ_Quaternion* rotations, int count) {
        VZ_Animation::SampleRequest request;
        request.fPreviousTime = state.fPreviousTime;
        request.fTime = state.fTime;
        request.bLoop = state.bLoop;
        request.pxRotations = rotations;
        request.iRotationCount = count;
        state.pxAnimation->Sample(request);
        if (bMirrored) {
            request.vRootPosition.x = -request.vRootPosition.x;
            request.fRootYaw = -request.fRootYaw;
        }
        return request;
    };

    if (m_xPrevious.pxAnimation != nullptr) {
        const int buffered = static_cast<int>(m_axTo.size());
        const VZ_Animation::SampleRequest from = sample(m_xPrevious, m_axFrom.data(), buffered);
        const VZ_Animation::SampleRequest to = sample(m_xCurrent, m_axTo.data(), buffered);
        const float w = m_fWeight;
        // Only the current clip's events count; the clip being faded out is sampled for its pose
        // and root alone.
        record.dwEvents = to.dwEvents | m_dwCarriedEvents;
        const VZ_Vector3 current = Placed(m_xCurrent, to.vRootPosition);
        const VZ_Vector3 previous = Placed(m_xPrevious, from.vRootPosition);
        record.vPosition = current * (1.0f - w) + previous * w;
        const float a = m_xPrevious.fYaw + from.fRootYaw;
        float b = m_xCurrent.fYaw + to.fRootYaw;
        // Blends the short way round: with a = 6.2 and b = 0.1, b becomes 6.383, and half weight
        // gives 6.29 instead of 3.15. The result may therefore lie outside one turn.
        if (std::fabs(b - a) > VZ_PI) b += b > a ? -kTwoPi : kTwoPi;
        record.fYaw = (1.0f - w) * b + w * a;
        const int n = std::min(record.iRotationCount, buffered);
        if (record.pxRotations != nullptr)
            for (int k = 0; k < n; ++k) QuaternionSlerp(record.pxRotations[k], m_axTo[k], m_axFrom[k], w);
    } else {
        const VZ_Animation::SampleRequest now = sample(m_xCurrent, record.pxRotations, record.iRotationCount);
        record.dwEvents = now.dwEvents | m_dwCarriedEvents;
        record.vPosition = Placed(m_xCurrent, now.vRootPosition);
        record.fYaw = m_xCurrent.fYaw + now.fRootYaw;
    }
    // Closes the event stretch: a second read without an Advance in between finds it empty and
    // reports nothing twice.
    m_xCurrent.fPreviousTime = m_xCurrent.fTime;
    m_dwCarriedEvents = 0;
}

void VZ_AnimationController::Clear()
{
    m_xPrevious = PlayState{};
    m_fStartWeight = m_fElapsedFade = m_fWeight = 0.0f;
}

void VZ_AnimationController::AdvanceFade(float d)
{
    if (!(m_fWeight > 0.0f)) return;
    m_fElapsedFade += d;
    // Tested before the division below, so a fade time of 0 ends the fade at once instead of
    // dividing by zero.
    if (m_fElapsedFade >= m_fFadeTime) {
        m_xPrevious = PlayState{};
        m_fWeight = 0.0f;
    } else {
        m_fWeight = m_fStartWeight * (1.0f - m_fElapsedFade / m_fFadeTime);
    }
}

void VZ_AnimationController::Reset(float t)
{
    m_fStartWeight = m_fWeight = 1.0f;
    m_fElapsedFade = 0.0f;
    // The copy must be taken before the times are set, as it holds the pose to fade from. Setting
    // both times to t keeps the jump from reporting the events it skips.
    m_xPrevious = m_xCurrent;
    m_xCurrent.fPreviousTime = m_xCurrent.fTime = t;
    m_fFadeTime = 0.5f;
}

bool VZ_AnimationController::IsFinished() const
{
    return m_xCurrent.pxAnimation == nullptr || !(m_xCurrent.pxAnimation->GetLength() > m_xCurrent.fTime);
}

void VZ_AnimationController::SetYaw(float yaw)
{
    m_xCurrent.fYaw = WrapYaw(yaw);
}

}  // namespace VZR

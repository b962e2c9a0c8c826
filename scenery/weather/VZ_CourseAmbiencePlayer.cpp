/*
 * Plays a course's ambient sounds one at a time, with random pauses between them. Start fills the
 * slots from the list given to SetSoundList, and Update then either minds the sound that is
 * playing or lets the pauses run and picks the next one. The slots point into the borrowed
 * entries, and Update reads delays from them, so the list must stay valid until Stop.
 */
#include "scenery/weather/VZ_CourseAmbiencePlayer.h"

#include <algorithm>

#include "foundation/VZ_Random.h"
#include "foundation/VZ_SoundManager.h"
#include "foundation/VZ_SoundWrapper.h"

namespace VZR {

namespace {

// A null buffer or a failed status query counts as not playing, so the player moves on to the next
// pause.
bool IsPlaying(IDirectSoundBuffer8* buffer)
{
    DWORD status = 0;
    return buffer != nullptr && SUCCEEDED(buffer->GetStatus(&status)) && (status & DSBSTATUS_PLAYING) != 0;
}

}  // namespace

VZ_CourseAmbiencePlayer::~VZ_CourseAmbiencePlayer()
{
    Stop();
}

void VZ_CourseAmbiencePlayer::SetSoundList(const INT* count, const AmbientSoundEntry* entries)
{
    m_piCount = count;
    m_pxEntries = entries;
}

int VZ_CourseAmbiencePlayer::GetSoundCount() const
{
    if (m_piCount == nullptr || m_pxEntries == nullptr) return 0;
    return std::clamp<int>(*m_piCount, 0, VZCFileHeader::kMaxAmbient);
}

const AmbientSoundEntry* VZ_CourseAmbiencePlayer::GetSound(int n) const
{
    return n >= 0 && n < GetSoundCount() ? &m_pxEntries[n] : nullptr;
}

float VZ_CourseAmbiencePlayer::DrawDelay(const AmbientSoundEntry& entry)
{
    return RandomFloat(entry.fMinDelay, entry.fMaxDelay);
}

int VZ_CourseAmbiencePlayer::Start()
{
    Stop();
    // A list of 6 entries fills 4 slots; a missing list gives 0, and Update then finds nothing
    // ready.
    m_iUsed = std::min(GetSoundCount(), kSlotCount);
    VZ_SoundManager* sounds = TGlobal<VZ_SoundManager>::Get();
    for (int i = 0; i < m_iUsed; ++i) {
        Slot& slot = m_axSlots[i];
        slot.pxEntry = &m_pxEntries[i];
        // The name is the course's: keep it terminated whatever the record held.
        WCHAR name[260];
        std::copy(std::begin(slot.pxEntry->acFile), std::end(slot.pxEntry->acFile), name);
        name[259] = 0;
        // A slot whose sound is missing stays in use: it can still be drawn, and its turn passes
        // in silence.
        slot.pxSound = sounds != nullptr && name[0] != 0 ? sounds->LoadFromFolder(name, 8, nullptr, 4) : nullptr;
        slot.fDelay = DrawDelay(*slot.pxEntry);
        slot.fWaited = 0.0f;
        slot.bReady = 0;
    }
    return m_iUsed;
}

void VZ_CourseAmbiencePlayer::Stop()
{
    // Silenced first, because the playing buffer came from one of the sounds released below.
    Quieten();
    for (int i = 0; i < m_iUsed; ++i) {
        Slot& slot = m_axSlots[i];
        if (slot.pxSound != nullptr) slot.pxSound->ReleaseReference();
        slot = Slot{};
    }
    m_iUsed = 0;
}

void VZ_CourseAmbiencePlayer::Quieten()
{
    if (m_pxPlaying != nullptr) m_pxPlaying->Stop();
    m_pxPlaying = nullptr;
    m_fPlayingLeft = 0.0f;
}

bool VZ_CourseAmbiencePlayer::IsSounding() const
{
    if (!m_bEndsOnGameClock) return IsPlaying(m_pxPlaying);
    return m_pxPlaying != nullptr && m_fPlayingLeft > 0.0f;
}

void VZ_CourseAmbiencePlayer::SetVolume(bool force) const
{
    if (m_pxPlaying == nullptr) return;
    if (VZ_SoundManager* sounds = TGlobal<VZ_SoundManager>::Get()) sounds->SetBufferVolume(m_pxPlaying, kVolume, force);
    else m_pxPlaying->SetVolume(kVolume);
}

void VZ_CourseAmbiencePlayer::RefreshVolume()
{
    if (!IsSounding()) return;
    SetVolume(true);
    m_fRefreshTime = kRefreshSeconds;
}

void VZ_CourseAmbiencePlayer::Update(float dt)
{
    // Written as a negated comparison so that a NaN frame time becomes zero too.
    if (!(dt > 0.0f)) dt = 0.0f;  // time never runs backwards
    if (m_bEndsOnGameClock && m_pxPlaying != nullptr) {
        m_fPlayingLeft -= dt;
        // Ended on the game clock: an output behind it (frames made faster than real time) is
        // not heard on into the next sound.
        if (m_fPlayingLeft <= 0.0f) m_pxPlaying->Stop();
    }
    if (IsSounding()) {
        if (m_fRefreshTime > 0.0f) {
            m_fRefreshTime = std::max(m_fRefreshTime - dt, 0.0f);
            SetVolume(true);
        }
        // Leaving here is what holds the pauses still while a sound lasts.
        return;
    }
    m_pxPlaying = nullptr;
    m_fPlayingLeft = 0.0f;

    int ready = 0;
    for (int i = 0; i < m_iUsed; ++i) {
        Slot& slot = m_axSlots[i];
        slot.fWaited += dt;
        // A slot that is ready but not chosen keeps its waited time, so it's ready again at the
        // next draw.
        slot.bReady = slot.fDelay <= slot.fWaited ? 1 : 0;
        ready += slot.bReady;
    }
    if (ready == 0) return;
    // From the program-wide sequence, as every draw of the scenery is (a round runs the
    // ambience on a sequence of its own, so that these draws do not move the golfers' shots).
    int k = RandomNext() % ready;
    for (int i = 0; i < m_iUsed; ++i) {
        Slot& slot = m_axSlots[i];
        // Counts k down over the ready slots only. With slots 1 and 3 ready and k = 1, slot 1 is
        // passed over and lowers k to 0, and slot 3 is taken.
        if (!slot.bReady || k-- != 0) continue;
        slot.bReady = 0;
        slot.fWaited = 0.0f;
        slot.fDelay = DrawDelay(*slot.pxEntry);
        if (slot.pxSound != nullptr) {
            m_pxPlaying = slot.pxSound->Play(0, 0, kVolume, 0, 0);  // its own frequency, centred
            m_fPlayingLeft = slot.pxSound->GetLength();
            SetVolume(true);
        }
        break;
    }
}

}  // namespace VZR

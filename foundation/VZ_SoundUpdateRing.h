// VZ_SoundUpdateRing: the sound manager's queue of 3D updates from the main thread to its
// update thread, a byte ring (VZ_RingBuffer) with room for 32 messages under the update lock.
// When it is full the oldest message is dropped, releasing the buffer reference it held.
//
// Messages live in memory only (the buffer pointer is a live reference, never stored).
// Owner: the sound manager. Any thread: every operation takes the update lock.
#pragma once

#include "VZTypes.h"
#include "foundation/VZ_CriticalSection.h"
#include "foundation/VZ_RingBuffer.h"
#include "platform/sound/IDirectSoundBuffer8.h"

namespace VZR {

struct VZ_SoundUpdateMessage {
    enum Type : INT { kListener = 0, kBufferPosition = 1 };
    INT iType = kListener;
    DS3DLISTENER xListener{};                // type 0
    IDirectSoundBuffer8* pBuffer = nullptr;  // type 1: one reference held by the message
    float fX = 0.0f;                         // type 1: the position
    float fY = 0.0f;
    float fZ = 0.0f;
};

class VZ_SoundUpdateRing {
public:
    static constexpr DWORD kCapacity = 32;

    VZ_SoundUpdateRing();
    // Releases the messages still queued.
    ~VZ_SoundUpdateRing();
    VZ_SoundUpdateRing(const VZ_SoundUpdateRing&) = delete;
    VZ_SoundUpdateRing& operator=(const VZ_SoundUpdateRing&) = delete;

    // Takes over the message's buffer reference.
    void Post(const VZ_SoundUpdateMessage& message);
    // The oldest message, now owned by the caller; false when the ring is empty.
    bool Take(VZ_SoundUpdateMessage* message);
    DWORD GetCount();
    void ReleaseAll();

    // Lets go of what a message holds.
    static void ReleaseMessage(VZ_SoundUpdateMessage& message);

private:
    VZ_CriticalSection m_xLock;
    VZ_RingBuffer m_xRing;
    DWORD m_dwCount = 0;
};

}  // namespace VZR

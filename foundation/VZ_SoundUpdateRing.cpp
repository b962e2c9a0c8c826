/*
 * Queues fixed-size messages as raw bytes, with a separate count kept in step under the same lock.
 * Ownership of a buffer reference enters with Post and leaves with Take. ReleaseAll empties the
 * queue through Take.
 */
#include "foundation/VZ_SoundUpdateRing.h"

#include <type_traits>

namespace VZR {

static_assert(std::is_trivially_copyable_v<VZ_SoundUpdateMessage>, "messages travel as bytes");

VZ_SoundUpdateRing::VZ_SoundUpdateRing() : m_xRing(kCapacity * sizeof(VZ_SoundUpdateMessage))
{
    m_xLock.Initialise();
}

VZ_SoundUpdateRing::~VZ_SoundUpdateRing()
{
    ReleaseAll();
    m_xLock.Delete();
}

void VZ_SoundUpdateRing::ReleaseMessage(VZ_SoundUpdateMessage& message)
{
    // Clearing the pointer afterwards makes a second call on the same message harmless.
    if (message.iType == VZ_SoundUpdateMessage::kBufferPosition && message.pBuffer) message.pBuffer->Release();
    message.pBuffer = nullptr;
}

void VZ_SoundUpdateRing::Post(const VZ_SoundUpdateMessage& message)
{
    VZ_CriticalSection::Scoped hold(m_xLock);
    if (m_xRing.FreeSpace() < sizeof(VZ_SoundUpdateMessage)) {
        // The oldest message leaves through the ring's own read, so the count and its buffer
        // reference must be settled here too.
        VZ_SoundUpdateMessage oldest;
        m_xRing.Read(&oldest, sizeof(oldest));
        --m_dwCount;
        ReleaseMessage(oldest);
    }
    m_xRing.Write(&message, sizeof(message));
    ++m_dwCount;
}

bool VZ_SoundUpdateRing::Take(VZ_SoundUpdateMessage* message)
{
    VZ_CriticalSection::Scoped hold(m_xLock);
    if (m_dwCount == 0) return false;
    m_xRing.Read(message, sizeof(*message));
    --m_dwCount;
    return true;
}

DWORD VZ_SoundUpdateRing::GetCount()
{
    VZ_CriticalSection::Scoped hold(m_xLock);
    return m_dwCount;
}

void VZ_SoundUpdateRing::ReleaseAll()
{
    VZ_SoundUpdateMessage message;
    while (Take(&message)) ReleaseMessage(message);
}

}  // namespace VZR

/*
 * Forwards Enter and Leave to a recursive mutex and keeps a flag, flipped by Initialise and
 * Delete, that Enter asserts on in debug builds.
 */
#include "foundation/VZ_CriticalSection.h"

#include <cassert>

namespace VZR {

void VZ_CriticalSection::Initialise()
{
    m_bInitialised.store(true, std::memory_order_relaxed);
}

void VZ_CriticalSection::Delete()
{
    m_bInitialised.store(false, std::memory_order_relaxed);
}

void VZ_CriticalSection::Enter()
{
    assert(IsInitialised() && "VZ_CriticalSection entered before Initialise");
    m_xMutex.lock();
}

void VZ_CriticalSection::Leave()
{
    m_xMutex.unlock();
}

}  // namespace VZR

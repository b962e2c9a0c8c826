/*
 * Moves bytes through a fixed array with a write and a read position that wrap at its end. Write
 * and CopyOut each need at most two copies, one up to the end and one from the start. Read lets
 * CopyOut advance the real read position, while Peek hands it a local copy and so consumes
 * nothing.
 */
#include "foundation/VZ_RingBuffer.h"

#include <algorithm>
#include <cstring>

namespace VZR {

VZ_RingBuffer::VZ_RingBuffer(DWORD capacity)
    : m_uCapacity(capacity), m_Storage(capacity ? std::make_unique<BYTE[]>(capacity) : nullptr)
{
}

DWORD VZ_RingBuffer::FreeSpace() const
{
    if (!m_bPositionsSet) return m_uCapacity;
    // With capacity 8, write at 6 and read at 2, this gives 2 + 8 - 6 = 4 free bytes.
    if (m_uWrite != m_uRead) return m_uRead > m_uWrite ? m_uRead - m_uWrite : m_uRead + m_uCapacity - m_uWrite;
    // The totals may overflow harmlessly: only their difference counts, and it never exceeds the
    // capacity.
    return m_uTotalWritten != m_uTotalRead ? 0 : m_uCapacity;
}

DWORD VZ_RingBuffer::Used() const
{
    if (!m_bPositionsSet) return 0;
    if (m_uWrite != m_uRead) return m_uWrite > m_uRead ? m_uWrite - m_uRead : m_uWrite + m_uCapacity - m_uRead;
    return m_uTotalWritten != m_uTotalRead ? m_uCapacity : 0;
}

bool VZ_RingBuffer::Write(const void* bytes, DWORD n)
{
    if (n > FreeSpace()) return false;
    if (n == 0) return true;
    if (!m_bPositionsSet) {
        m_bPositionsSet = true;
        m_uWrite = m_uRead = 0;
    }
    const BYTE* source = static_cast<const BYTE*>(bytes);
    if (m_uWrite == m_uCapacity) m_uWrite = 0;
    // With capacity 8, write at 6 and n = 5, two bytes go to 6 and 7, three to 0 to 2, and the
    // position ends at 3.
    const DWORD first = std::min(n, m_uCapacity - m_uWrite);
    std::memcpy(m_Storage.get() + m_uWrite, source, first);
    m_uWrite += first;
    m_uTotalWritten += first;
    if (first < n) {
        const DWORD rest = n - first;
        std::memcpy(m_Storage.get(), source + first, rest);
        m_uWrite = rest;
        m_uTotalWritten += rest;
    }
    return true;
}

DWORD VZ_RingBuffer::CopyOut(void* buffer, DWORD n, DWORD* readPosition) const
{
    n = std::min(n, Used());
    if (n == 0) return 0;
    BYTE* dest = static_cast<BYTE*>(buffer);
    DWORD r = *readPosition == m_uCapacity ? 0 : *readPosition;
    const DWORD first = std::min(n, m_uCapacity - r);
    std::memcpy(dest, m_Storage.get() + r, first);
    r += first;
    if (first < n) {
        std::memcpy(dest + first, m_Storage.get(), n - first);
        r = n - first;
    }
    *readPosition = r;
    return n;
}

DWORD VZ_RingBuffer::Read(void* buffer, DWORD n)
{
    const DWORD count = CopyOut(buffer, n, &m_uRead);
    m_uTotalRead += count;
    return count;
}

DWORD VZ_RingBuffer::Peek(void* buffer, DWORD n) const
{
    DWORD r = m_uRead;
    return CopyOut(buffer, n, &r);
}

void VZ_RingBuffer::Reset()
{
    m_bPositionsSet = false;
    m_uWrite = m_uRead = 0;
    m_uTotalWritten = m_uTotalRead = 0;
}

void VZ_RingBuffer::Free()
{
    Reset();
    m_Storage.reset();
    // With capacity 0, FreeSpace is 0, so a later non-empty Write fails before it touches the
    // released storage.
    m_uCapacity = 0;
}

}  // namespace VZR

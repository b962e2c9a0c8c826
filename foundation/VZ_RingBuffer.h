// A fixed-capacity byte ring: the send and receive queues of every socket, and the sound
// manager's update ring of 3D messages.
//
// Writes are all or nothing; reads take what is there. When the write and read positions are
// equal the ring is empty or full, and the totals of bytes written and read tell which.
// Positions are "unset" in a new or reset ring. No lock: its owner serialises every use.
#pragma once

#include <memory>

#include "VZTypes.h"

namespace VZR {

class VZ_RingBuffer {
public:
    explicit VZ_RingBuffer(DWORD capacity);

    DWORD GetCapacity() const { return m_uCapacity; }
    DWORD FreeSpace() const;
    DWORD Used() const;
    // All n bytes or none: false when n > FreeSpace().
    bool Write(const void* bytes, DWORD n);
    // Copies and consumes min(n, Used()) bytes; returns that count.
    DWORD Read(void* buffer, DWORD n);
    // As Read, without consuming.
    DWORD Peek(void* buffer, DWORD n) const;
    // Positions unset, totals 0; storage kept.
    void Reset();
    // Releases the storage: capacity 0, positions unset.
    void Free();

private:
    DWORD CopyOut(void* buffer, DWORD n, DWORD* readPosition) const;

    DWORD m_uCapacity = 0;
    std::unique_ptr<BYTE[]> m_Storage;
    bool m_bPositionsSet = false;
    DWORD m_uWrite = 0;  // 0..capacity; capacity acts as 0 for the next write
    DWORD m_uRead = 0;   // 0..capacity; capacity acts as 0 for the next read
    DWORD m_uTotalWritten = 0;
    DWORD m_uTotalRead = 0;
};

}  // namespace VZR

// One framed network message, which is also its unit on the wire.
//
// Wire frame (little-endian):
//   0  u16  payload length L (0..4092)
//   2  u16  message identifier
//   4  L    payload bytes
// A frame is at most 4096 bytes; on a TCP stream frames follow each other directly, a UDP
// datagram carries exactly one.
//
// The record holds the frame itself, so a message is queued by copying its first
// GetFrameSize() bytes. Receivers read the payload in place. Owned by whoever builds or
// receives it; no thread affinity; copying a message copies its cursor too.
#pragma once

#include <cstddef>

#include "VZTypes.h"

namespace VZR {

class VZ_NetMessage {
public:
    static constexpr WORD kMaxPayload = 4092;
    static constexpr WORD kHeaderSize = 4;
    static constexpr WORD kMaxFrame = kMaxPayload + kHeaderSize;

    VZ_NetMessage();
    explicit VZ_NetMessage(WORD id);

    // Length 0 and id 0; the cursor at the payload's start.
    void Clear();
    // Length 0 and the given id.
    void Reset(WORD id);
    // Appends n bytes at the cursor. False, and nothing changed, when they do not fit.
    bool Append(const void* bytes, size_t n);
    // Takes a raw frame of frameBytes available bytes. Returns the payload length, or -1 when
    // the length field exceeds 4092 or the frame is longer than frameBytes (nothing changed).
    int CopyFrom(const BYTE* frame, size_t frameBytes);

    WORD GetLength() const;
    WORD GetID() const;
    const BYTE* GetPayload() const { return m_Frame + kHeaderSize; }
    BYTE* GetPayload() { return m_Frame + kHeaderSize; }
    // The wire frame: length + 4 bytes.
    const BYTE* GetFrame() const { return m_Frame; }
    size_t GetFrameSize() const { return size_t(GetLength()) + kHeaderSize; }

private:
    void SetLength(WORD length);

    BYTE m_Frame[kMaxFrame];
    WORD m_uCursor = 0;  // write offset inside the payload; always equal to the length
};

}  // namespace VZR

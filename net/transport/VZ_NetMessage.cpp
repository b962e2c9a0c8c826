/*
 * Builds and reads a message directly in its wire frame, so the length and identifier live in the
 * header bytes and nowhere else; SetLength keeps the write cursor equal to the length field.
 */
#include "net/transport/VZ_NetMessage.h"

#include <cstring>

namespace VZR {

namespace {

WORD ReadU16(const BYTE* p)
{
    // The low byte comes first: 0x34, 0x12 reads as 0x1234.
    return WORD(p[0] | (p[1] << 8));
}

void MessageWriteU16(BYTE* p, WORD v)
{
    p[0] = BYTE(v & 0xff);
    p[1] = BYTE(v >> 8);
}

}  // namespace

VZ_NetMessage::VZ_NetMessage()
{
    Reset(0);
}

VZ_NetMessage::VZ_NetMessage(WORD id)
{
    Reset(id);
}

void VZ_NetMessage::Clear()
{
    Reset(0);
}

void VZ_NetMessage::Reset(WORD id)
{
    SetLength(0);
    MessageWriteU16(m_Frame + 2, id);
}

bool VZ_NetMessage::Append(const void* bytes, size_t n)
{
    // The full size is compared: a count above 16 bits must fail, not wrap.
    if (n > size_t(kMaxPayload - m_uCursor)) return false;
    if (n > 0) std::memcpy(GetPayload() + m_uCursor, bytes, n);
    SetLength(WORD(m_uCursor + n));
    return true;
}

int VZ_NetMessage::CopyFrom(const BYTE* frame, size_t frameBytes)
{
    if (frameBytes < kHeaderSize) return -1;
    const WORD length = ReadU16(frame);
    if (length > kMaxPayload || frameBytes < size_t(length) + kHeaderSize) return -1;
    std::memcpy(m_Frame, frame, size_t(length) + kHeaderSize);
    // Moving the cursor to the payload's end lets a later Append continue the received message
    // instead of overwriting it.
    m_uCursor = length;
    return length;
}

WORD VZ_NetMessage::GetLength() const
{
    return ReadU16(m_Frame);
}

WORD VZ_NetMessage::GetID() const
{
    return ReadU16(m_Frame + 2);
}

void VZ_NetMessage::SetLength(WORD length)
{
    m_uCursor = length;
    MessageWriteU16(m_Frame, length);
}

}  // namespace VZR

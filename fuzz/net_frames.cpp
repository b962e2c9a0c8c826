// Fuzzes the network frame reader (stream and datagram) and the game protocol's record
// decoders with bytes as a hostile peer would send them.
//
// Input: byte 0 chooses the split sizes of the stream; the rest is the stream itself, fed to
// the reader in pieces, and every frame that comes out is handed to every decoder.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "net/game/VZ_GameProtocol.h"
#include "net/game/VZ_NetBallPlacement.h"
#include "net/game/VZ_NetBallResult.h"
#include "net/game/VZ_NetBallState.h"
#include "net/game/VZ_NetPlayerInfo.h"
#include "net/game/VZ_NetServerInfo.h"
#include "net/transport/VZ_SocketWrapper.h"

using namespace VZR;

namespace {

template <class R> void Decode(const VZ_NetMessage& message)
{
    R record;
    if (ParseRecordMessage(message, record)) {
        // A decoded record encodes back to the same size without reading past anything.
        VZ_NetMessage again;
        BuildRecordMessage(again, message.GetID(), record);
        if (again.GetLength() != R::kWireSize) __builtin_trap();
    }
}

void DecodeEverything(const VZ_NetMessage& message)
{
    if (message.GetLength() > VZ_NetMessage::kMaxPayload) __builtin_trap();
    Decode<VZ_NetPlayerInfo>(message);
    Decode<VZ_NetBallState>(message);
    Decode<VZ_NetBallPlacement>(message);
    Decode<VZ_NetBallResult>(message);
    Decode<VZ_NetAim>(message);
    Decode<VZ_NetTarget>(message);
    Decode<VZ_NetBallRelief>(message);
    Decode<VZ_NetReplayStroke>(message);
    Decode<VZ_NetValue>(message);
    WCHAR text[64];
    DWORD id = 0;
    if (ParseChatMessage(message, &id, text, 64)) {
        size_t n = 0;
        while (n < 64 && text[n]) ++n;
        if (n == 64) __builtin_trap();  // always terminated
    }
    (void)GetClientPayloadSize(message.GetID());
}

// VZ_NetServerInfo's default constructor draws from the program-wide random generator; the
// cleared record decodes the same way.
void DecodeServerInfo(const VZ_NetMessage& message)
{
    VZ_NetServerInfo info;
    info.Clear();
    ParseRecordMessage(message, info);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const unsigned splitSeed = data[0];
    ++data;
    --size;

    VZ_NetMessage message;
    if (VZ_SocketWrapper::ParseDatagram(data, size, message)) {
        DecodeEverything(message);
        DecodeServerInfo(message);
    }

    VZ_RingBuffer ring(VZ_SocketWrapper::kRingSize);
    size_t position = 0;
    unsigned step = 0;
    while (position < size) {
        const size_t piece = std::min<size_t>(size - position, 1 + ((splitSeed * 31u + step++ * 17u) % 5000));
        if (!ring.Write(data + position, DWORD(piece))) break;
        position += piece;
        for (;;) {
            const auto result = VZ_SocketWrapper::ExtractFrame(ring, message);
            if (result == VZ_SocketWrapper::FrameResult::ProtocolError)
                return 0;  // the connection would be closed here
            if (result == VZ_SocketWrapper::FrameResult::Incomplete) break;
            DecodeEverything(message);
            DecodeServerInfo(message);
        }
    }
    return 0;
}

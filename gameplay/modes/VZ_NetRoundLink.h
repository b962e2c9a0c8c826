// What a network round needs of the network: the own player id, the sends of the own client,
// and on the host the stage check and the broadcasts of its server. The real link joins the
// process's game client and, on the host, its game server; tests link machines directly.
//
// Borrowed by the network game mode for one round. Main thread.
#pragma once

#include "VZTypes.h"
#include "net/game/VZ_GameProtocol.h"
#include "net/game/VZ_NetBallPlacement.h"
#include "net/transport/VZ_NetMessage.h"

namespace VZR {
class VZ_Zorvik2Client;
class VZ_Zorvik2Server;

class IVZ_NetRoundLink {
public:
    virtual ~IVZ_NetRoundLink() = default;
    // The id the server gave the own player (0 before it is known).
    virtual DWORD VOwnPlayerID() const = 0;
    // A message of the own client to the server.
    virtual void VSend(const VZ_NetMessage& xMessage) = 0;
    // The own target point (rate-limited by the client).
    virtual void VSendTarget(const float point[3]) = 0;
    // The player's aim angle (rate-limited by the client unless final).
    virtual void VSendAim(DWORD uPlayerID, float fAngle, bool bFinal) = 0;
    // --- Host only (false and nothing elsewhere) ---
    virtual bool VIsHost() const = 0;
    // Every joined player stands at the stage.
    virtual bool VAllAtStage(VZ_PlayerStage eStage) = 0;
    virtual void VBroadcast(const VZ_NetMessage& xMessage) = 0;
    // MSGID_PLAYER_AT_BALL to everyone; the named player alone may then send relief and replay.
    virtual void VBroadcastPlayerToPlay(const VZ_NetBallPlacement& xPlacement) = 0;
};

// The link over the process's game client and, on the host, its game server (both borrowed).
class VZ_ClientServerLink : public IVZ_NetRoundLink {
public:
    VZ_ClientServerLink(VZ_Zorvik2Client* pxClient, VZ_Zorvik2Server* pxServer)
        : m_pxClient(pxClient), m_pxServer(pxServer)
    {
    }
    DWORD VOwnPlayerID() const override;
    void VSend(const VZ_NetMessage& xMessage) override;
    void VSendTarget(const float point[3]) override;
    void VSendAim(DWORD uPlayerID, float fAngle, bool bFinal) override;
    bool VIsHost() const override { return m_pxServer != nullptr; }
    bool VAllAtStage(VZ_PlayerStage eStage) override;
    void VBroadcast(const VZ_NetMessage& xMessage) override;
    void VBroadcastPlayerToPlay(const VZ_NetBallPlacement& xPlacement) override;

private:
    VZ_Zorvik2Client* m_pxClient;
    VZ_Zorvik2Server* m_pxServer;
};

}  // namespace VZR

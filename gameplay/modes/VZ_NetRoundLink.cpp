/*
 * Passes the round's sends to the game client and its stage checks and broadcasts to the game
 * server, through borrowed pointers that may each be null: without a client sends are dropped and
 * the own id is 0.
 */
#include "gameplay/modes/VZ_NetRoundLink.h"

#include "net/game/VZ_Zorvik2Client.h"
#include "net/game/VZ_Zorvik2Server.h"

namespace VZR {

DWORD VZ_ClientServerLink::VOwnPlayerID() const
{
    return m_pxClient ? m_pxClient->GetOwnPlayerID() : 0;
}

void VZ_ClientServerLink::VSend(const VZ_NetMessage& xMessage)
{
    if (m_pxClient) m_pxClient->QueueMessage(xMessage);
}

void VZ_ClientServerLink::VSendTarget(const float point[3])
{
    // The id is read from the client at each send and not kept here, so it follows the client's
    // current one.
    if (m_pxClient) m_pxClient->SendTarget(m_pxClient->GetOwnPlayerID(), point);
}

void VZ_ClientServerLink::VSendAim(DWORD uPlayerID, float fAngle, bool bFinal)
{
    if (m_pxClient) m_pxClient->SendAim(uPlayerID, fAngle, bFinal);
}

bool VZ_ClientServerLink::VAllAtStage(VZ_PlayerStage eStage)
{
    return m_pxServer && m_pxServer->AllPlayersAtStage(eStage);
}

void VZ_ClientServerLink::VBroadcast(const VZ_NetMessage& xMessage)
{
    if (m_pxServer) m_pxServer->Broadcast(xMessage);
}

void VZ_ClientServerLink::VBroadcastPlayerToPlay(const VZ_NetBallPlacement& xPlacement)
{
    if (m_pxServer) m_pxServer->BroadcastPlayerToPlay(xPlacement);
}

}  // namespace VZR

// One player of a network game (MSGID_PLAYER_INFO and MSGID_CLIENT_INFO): built by each client from its own
// profile, completed by the server with the player id and the own-record flag.
//
//    0  WCHAR[32]   player name
//   64  u32         player id, assigned by the server
//   68  u32         own-record flag: 1 only in the copy a client receives about itself
//   72  i32         ball choice
//   76  WCHAR[260]  character model file
//  596  i32         sex
//  600  i32         hand, 1 = left-handed
//  604  i32         swing type
//  608  u32         reserved (0)
//  612  i32         the profile's personal value that follows the swing type
//  616  i32[14]     club ids of the bag
//  672  i32[24]     the rest of the profile's club record (three groups of eight)
//  768  u32         picture data: a local reference, written as 0, ignored on reading
//  772  u32         picture size in bytes (local bookkeeping; cleared on reading)
//  776  u32         picture download attempts (local bookkeeping; cleared on reading)
//  780  WCHAR[260]  the sender's profile file path
// 1300  WCHAR[260]  folder of the character textures
// 1820  f32         power against accuracy
// 1824  i32         personal value of the profile
// 1828  i32         personal value of the profile
// 1832 bytes.
#pragma once

#include <cstddef>

#include "VZTypes.h"
#include "net/game/VZ_WireCursor.h"

namespace VZR {

struct VZ_NetPlayerInfo {
    static constexpr size_t kWireSize = 1832;
    static constexpr size_t kNameChars = 32;
    static constexpr size_t kBagSize = 14;
    static constexpr size_t kClubRecordValues = 24;

    VZ_NetPlayerInfo();

    WCHAR m_szName[kNameChars];
    DWORD m_uPlayerID = 0;
    DWORD m_uOwnRecord = 0;
    INT m_iBall = -1;
    WCHAR m_szModelFile[MAX_PATH];
    INT m_iSex = 0;
    INT m_iHand = 0;
    INT m_iSwingType = 2;
    INT m_iPersonalAfterSwing = 2;  // offset 612
    INT m_Bag[kBagSize];
    INT m_ClubRecord[kClubRecordValues];
    DWORD m_uPictureSize = 0;
    DWORD m_uPictureAttempts = 0;
    WCHAR m_szProfilePath[MAX_PATH];
    WCHAR m_szTextureFolder[MAX_PATH];
    float m_fPowerAccuracy = 0.5f;
    INT m_iPersonal1 = 0;  // offset 1824
    INT m_iPersonal2 = 0;  // offset 1828

    void Serialise(VZ_WireCursor& io);
};

}  // namespace VZR

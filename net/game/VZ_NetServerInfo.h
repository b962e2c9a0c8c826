// The set-up of a hosted game (MSGID_SERVER_INFO): what a joining or inspecting client learns about
// the server, filled by the host from his network game set-up. The settings are those of the
// round set-up, copied one to one.
//
//    0  u32         protocol version (2)
//    4  WCHAR[64]   server name
//  132  u32         maximum number of players
//  136  WCHAR[260]  course file name (name and extension, no folder)
//  656  28 bytes    course unique identifier
//  684  u32         reserved (0)
//  688  u64         selected holes: bit n-1 for hole n
//  696  i32         Tee          700  i32  Pin         704  i32  PinRand
//  708  i32         CourseSetup  712  i32  MaxStrokes  716  i32  Scoring
//  720  f32         Time (hours) 724  i32  Weather     728  i32  Wind
//  732  f32         WindSpeed    736  f32  WindAngle (radians)
//  740  i32         Mulligans    744  i32  Gimmies     748  u32  reserved (0)
// 752 bytes.
//
// The default constructor draws the wind from the program-wide random generator (main thread
// only); Clear gives the all-zero record the server starts from, and Blank makes it without
// drawing, for the network threads.
#pragma once

#include <cstddef>

#include "VZTypes.h"
#include "foundation/VZ_UniqueID.h"
#include "net/game/VZ_WireCursor.h"

namespace VZR {

struct VZ_NetServerInfo {
    static constexpr size_t kWireSize = 752;
    static constexpr size_t kServerNameChars = 64;

    VZ_NetServerInfo();
    // The record as Clear leaves it, made without touching the generator: any thread.
    static VZ_NetServerInfo Blank();
    // Every field 0, every text empty, a null course identifier.
    void Clear();

    DWORD m_uVersion = 2;
    WCHAR m_szServerName[kServerNameChars];
    DWORD m_uMaxPlayers = 0;
    WCHAR m_szCourseFile[MAX_PATH];
    VZ_UniqueID m_CourseUID;
    QWORD m_uHoleMask = 0;
    INT m_iTee = 0;
    INT m_iPin = 1;
    INT m_iPinRand = 0;
    INT m_iCourseSetup = 1;
    INT m_iMaxStrokes = 1;
    INT m_iScoring = 0;
    float m_fTime = 12.0f;
    INT m_iWeather = 0;
    INT m_iWind = 1;
    float m_fWindSpeed = 0.0f;
    float m_fWindAngle = 0.0f;
    INT m_iMulligans = 0;
    INT m_iGimmies = 0;

    void Serialise(VZ_WireCursor& io);

private:
    struct NoDraw {};
    explicit VZ_NetServerInfo(NoDraw) { Clear(); }
};

}  // namespace VZR

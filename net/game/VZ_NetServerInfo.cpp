/*
 * Builds the set-up record of a hosted game, with a drawn wind or entirely blank, and maps it to
 * and from 752 wire bytes.
 */
#include "net/game/VZ_NetServerInfo.h"

#include <algorithm>
#include <iterator>

#include "foundation/VZ_Random.h"

namespace VZR {

VZ_NetServerInfo::VZ_NetServerInfo()
{
    std::fill(std::begin(m_szServerName), std::end(m_szServerName), WCHAR(0));
    std::fill(std::begin(m_szCourseFile), std::end(m_szCourseFile), WCHAR(0));
    // A draw of 0 gives 0.447 and a draw of 32767 gives 3.3525; the angle spans a full turn in the
    // same way. Each construction takes two numbers from the shared sequence, speed first.
    m_fWindSpeed = 0.447f + 2.9055f * (float(RandomNext()) / 32767.0f);
    m_fWindAngle = 2.0f * 3.14159265f * (float(RandomNext()) / 32767.0f);
}

// The tag picks the private constructor, whose Clear also overrides the member defaults: version
// 2, pin 1 and time 12 all become 0.
VZ_NetServerInfo VZ_NetServerInfo::Blank()
{
    return VZ_NetServerInfo(NoDraw{});
}

void VZ_NetServerInfo::Clear()
{
    m_uVersion = 0;
    std::fill(std::begin(m_szServerName), std::end(m_szServerName), WCHAR(0));
    m_uMaxPlayers = 0;
    std::fill(std::begin(m_szCourseFile), std::end(m_szCourseFile), WCHAR(0));
    m_CourseUID.Clear();
    m_uHoleMask = 0;
    m_iTee = m_iPin = m_iPinRand = m_iCourseSetup = m_iMaxStrokes = m_iScoring = 0;
    m_fTime = 0.0f;
    m_iWeather = m_iWind = 0;
    m_fWindSpeed = m_fWindAngle = 0.0f;
    m_iMulligans = m_iGimmies = 0;
}

void VZ_NetServerInfo::Serialise(VZ_WireCursor& io)
{
    io.U32(0, m_uVersion);
    io.Text(4, m_szServerName, kServerNameChars);
    io.U32(132, m_uMaxPlayers);
    io.Text(136, m_szCourseFile, MAX_PATH);
    // The identifier passes through a byte buffer: filled before the transfer when writing, taken
    // back after it when reading.
    BYTE uid[VZ_UniqueID::kStoredSize] = {};
    if (io.IsWriting()) m_CourseUID.ToBytes(uid);
    io.Bytes(656, uid, sizeof(uid));
    if (!io.IsWriting()) m_CourseUID.FromBytes(uid);
    io.Zero(684, 4);
    io.U64(688, m_uHoleMask);
    io.I32(696, m_iTee);
    io.I32(700, m_iPin);
    io.I32(704, m_iPinRand);
    io.I32(708, m_iCourseSetup);
    io.I32(712, m_iMaxStrokes);
    io.I32(716, m_iScoring);
    io.F32(720, m_fTime);
    io.I32(724, m_iWeather);
    io.I32(728, m_iWind);
    io.F32(732, m_fWindSpeed);
    io.F32(736, m_fWindAngle);
    io.I32(740, m_iMulligans);
    io.I32(744, m_iGimmies);
    io.Zero(748, 4);
}

}  // namespace VZR

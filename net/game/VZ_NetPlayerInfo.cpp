/*
 * Gives a player record its defaults and moves it to or from its 1832 wire bytes, with one routine
 * serving both directions.
 */
#include "net/game/VZ_NetPlayerInfo.h"

#include <algorithm>
#include <iterator>

namespace VZR {

namespace {

// The default bag: clubs 0, 2, 4 and 6 to 16.
constexpr INT kDefaultBag[VZ_NetPlayerInfo::kBagSize] = {0, 2, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

// The zero fill supplies the terminator: at most chars - 1 characters are copied, 259 into a
// 260-character path, and a longer source is cut.
void CopyText(WCHAR* dest, size_t chars, const char16_t* source)
{
    std::fill(dest, dest + chars, WCHAR(0));
    for (size_t i = 0; i + 1 < chars && source[i] != 0; ++i) dest[i] = source[i];
}

}  // namespace

// The arrays have no initialisers in the struct, so each must be filled here before the record can
// be sent.
VZ_NetPlayerInfo::VZ_NetPlayerInfo()
{
    std::fill(std::begin(m_szName), std::end(m_szName), WCHAR(0));
    CopyText(m_szModelFile, MAX_PATH, u"Male 01.VQ2");
    std::copy(std::begin(kDefaultBag), std::end(kDefaultBag), m_Bag);
    std::fill(std::begin(m_ClubRecord), std::end(m_ClubRecord), 0);
    std::fill(std::begin(m_szProfilePath), std::end(m_szProfilePath), WCHAR(0));
    std::fill(std::begin(m_szTextureFolder), std::end(m_szTextureFolder), WCHAR(0));
}

void VZ_NetPlayerInfo::Serialise(VZ_WireCursor& io)
{
    io.Text(0, m_szName, kNameChars);
    io.U32(64, m_uPlayerID);
    io.U32(68, m_uOwnRecord);
    io.I32(72, m_iBall);
    io.Text(76, m_szModelFile, MAX_PATH);
    io.I32(596, m_iSex);
    io.I32(600, m_iHand);
    io.I32(604, m_iSwingType);
    io.Zero(608, 4);
    io.I32(612, m_iPersonalAfterSwing);
    io.I32Array(616, m_Bag, kBagSize);
    io.I32Array(672, m_ClubRecord, kClubRecordValues);
    io.Zero(768, 4);  // a pointer in the sender's memory: never trusted
    if (io.IsWriting()) {
        io.U32(772, m_uPictureSize);
        io.U32(776, m_uPictureAttempts);
    } else {
        // The receiver keeps its own picture bookkeeping.
        io.Zero(772, 8);
        // The skipped bytes reach no member, so both are reset here; a record used a second time
        // would otherwise keep its old counts.
        m_uPictureSize = 0;
        m_uPictureAttempts = 0;
    }
    io.Text(780, m_szProfilePath, MAX_PATH);
    io.Text(1300, m_szTextureFolder, MAX_PATH);
    io.F32(1820, m_fPowerAccuracy);
    io.I32(1824, m_iPersonal1);
    io.I32(1828, m_iPersonal2);
}

}  // namespace VZR

#include "gameplay/modes/VZ_NetworkSetup.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "foundation/VZ_FileStream.h"
#include "foundation/VZ_FileUtils.h"
#include "foundation/VZ_Log.h"
#include "foundation/VZ_StringUtils.h"
#include "net/game/VZ_Zorvik2Client.h"
#include "physics/VZ_Environment.h"
#include "platform/VZPlatformText.h"
#include "round/golfers/VZ_Golfer.h"
#include "round/setup/VZ_ModeDataCourseInfo.h"

namespace VZR {
namespace {

constexpr int kMaxSetupHole = 27;
constexpr INT kAnyCourseKind = 3;

// The file-name part of a path (either separator).
const WCHAR* FileNamePart(const WCHAR* pszPath)
{
    const WCHAR* pszName = pszPath;
    for (const WCHAR* p = pszPath; *p; ++p)
        if (*p == u'\\' || *p == u'/') pszName = p + 1;
    return pszName;
}

}  // namespace

std::vector<int> HolesFromMask(QWORD uMask)
{
    std::vector<int> xHoles;
    for (int iHole = 1; iHole <= kMaxSetupHole; ++iHole)
        if (uMask & (QWORD(1) << (iHole - 1))) xHoles.push_back(iHole);
    return xHoles;
}

void FillServerInfo(VZ_NetServerInfo* pxInfo, const VZ_NetworkPlayData& d)
{
    std::fill(std::begin(pxInfo->m_szServerName), std::end(pxInfo->m_szServerName), WCHAR(0));
    Platform::WideCopy(pxInfo->m_szServerName, std::size(d.GameName), d.GameName);
    std::fill(std::begin(pxInfo->m_szCourseFile), std::end(pxInfo->m_szCourseFile), WCHAR(0));
    Platform::WideCopy(pxInfo->m_szCourseFile, MAX_PATH, FileNamePart(d.CoursePath));
    pxInfo->m_uMaxPlayers = DWORD(std::max(d.MaxPlayers, 0));
    pxInfo->m_CourseUID = d.CourseID;
    pxInfo->m_uHoleMask = d.GetHoleMask();
    pxInfo->m_iTee = d.Tee;
    pxInfo->m_iPin = d.Pin;
    pxInfo->m_iPinRand = d.PinRand;
    pxInfo->m_iCourseSetup = d.CourseSetup;
    pxInfo->m_iMaxStrokes = d.MaxStrokes;
    pxInfo->m_iScoring = d.Scoring;
    pxInfo->m_fTime = d.Time;
    pxInfo->m_iWeather = d.Weather;
    pxInfo->m_iWind = d.Wind;
    pxInfo->m_fWindSpeed = d.WindSpeed;
    pxInfo->m_fWindAngle = d.WindAngle;
    pxInfo->m_iMulligans = d.Mulligans;
    pxInfo->m_iGimmies = d.Gimmies;
}

bool ApplyGameSetup(VZ_NetworkPlayData& d, const VZ_NetServerInfo& r, const WCHAR* pszCoursesFolder)
{
    // The record names the course: only its bare name is looked up, and only in the courses folder.
    WCHAR szRecord[MAX_PATH] = {};
    Platform::WideCopy(szRecord, MAX_PATH, r.m_szCourseFile);
    WCHAR szFound[MAX_PATH] = {};
    if (!pszCoursesFolder || !pszCoursesFolder[0] || !MakeBareFileName(szFound, FileNamePart(szRecord), MAX_PATH) ||
        !FindFileCached(szFound, pszCoursesFolder, true)) {
        LogMessage(u"   The joined game's course is not here (%s)\n", szRecord);
        return false;
    }
    // Read into a scratch set-up first, so that a course that does not read leaves this one whole.
    VZ_NetworkPlayData xRead;
    VZ_FileStream xStream;
    if (!xStream.OpenRead(szFound) || !ReadCourseInfo(xRead, &xStream, kAnyCourseKind, false)) {
        LogMessage(u"   Failed to get info from course (%s)\n", szFound);
        return false;
    }
    xStream.Close();
    // A hole the course lacks would play a round on no hole. None at all plays hole 1, as the
    // host does; the round's start refuses a course without it.
    const std::vector<int> xHoles = HolesFromMask(r.m_uHoleMask);
    if (!std::all_of(xHoles.begin(), xHoles.end(), [&xRead](int n) { return xRead.HasCourseHole(n); })) {
        LogMessage(u"   The joined game's holes are not on its course (%s)\n", szFound);
        return false;
    }
    d.MaxPlayers = int(std::min<DWORD>(r.m_uMaxPlayers, VZ_Zorvik2Client::kMaxPlayers));
    Platform::WideCopy(d.CoursePath, MAX_PATH, szFound);
    std::copy(std::begin(xRead.CourseName), std::end(xRead.CourseName), d.CourseName);
    std::copy(std::begin(xRead.CourseAuthor), std::end(xRead.CourseAuthor), d.CourseAuthor);
    std::copy(std::begin(xRead.CourseDescription), std::end(xRead.CourseDescription), d.CourseDescription);
    d.CourseID = xRead.CourseID;
    d.CourseHoles = xRead.CourseHoles;
    d.TeeList = xRead.TeeList;
    d.SelectedHoles = xHoles;
    d.Tee = r.m_iTee;
    d.Pin = r.m_iPin;
    d.PinRand = r.m_iPinRand;
    d.CourseSetup = r.m_iCourseSetup;
    d.MaxStrokes = r.m_iMaxStrokes;
    d.Scoring = r.m_iScoring;
    d.Mulligans = r.m_iMulligans;
    d.Gimmies = r.m_iGimmies;
    d.Time = r.m_fTime;
    d.Weather = r.m_iWeather;
    d.Wind = r.m_iWind;
    // The host's wind is given to this machine's flight, clouds and wind sounds: one that is no
    // number, blows backwards or beyond the strongest wind is not taken.
    if (r.m_fWindSpeed >= 0.0f && r.m_fWindSpeed <= VZ_Environment::kDefaultMaxWindSpeed &&
        std::isfinite(r.m_fWindAngle)) {
        d.WindSpeed = r.m_fWindSpeed;
        d.WindAngle = r.m_fWindAngle;
    } else {
        LogMessage(u"   The joined game's wind (%f m/s towards %f) is not a wind a round plays; it is ignored\n",
                   static_cast<double>(r.m_fWindSpeed), static_cast<double>(r.m_fWindAngle));
    }
    d.LeaderboardOffered = 1;
    return true;
}

void InstallCourseIDReader()
{
    VZ_Zorvik2Client::SetCourseIDReader([](VZ_UniqueID* pxID, const WCHAR* pszPath) {
        VZ_NetworkPlayData xRead;
        VZ_FileStream xStream;
        if (!xStream.OpenRead(pszPath) || !ReadCourseInfo(xRead, &xStream, kAnyCourseKind, false)) return false;
        *pxID = xRead.CourseID;
        return true;
    });
}

std::unique_ptr<VZ_Golfer> MakeNetworkGolfer(const VZ_NetPlayerInfo& x)
{
    auto g = std::make_unique<VZ_Golfer>(VZ_Golfer::kTypeNetwork);
    WCHAR szName[16] = {};
    Platform::WideCopy(szName, 16, x.m_szName);
    g->SetName(szName);
    VZ_PlayerDataPersonal& p = g->Profile.Personal;
    p.Sex = x.m_iSex == 1 ? 1 : 0;
    p.Hand = x.m_iHand == 1 ? 1 : 0;
    p.SwingType = std::clamp(x.m_iSwingType, 0, 3);
    p.PwrAcc = std::isfinite(x.m_fPowerAccuracy) ? std::clamp(x.m_fPowerAccuracy, 0.0f, 1.0f) : 0.5f;
    g->Profile.BallData.BallColour = x.m_iBall;
    for (int i = 0; i < VZ_Golfer::kBagSlots; ++i) {
        const INT iClub = x.m_Bag[i];
        g->Profile.Clubs.Bag[i] = iClub >= 0 && iClub < VZ_Golfer::kNoClub ? iClub : VZ_Golfer::kNoClub;
    }
    g->CopyProfileBag();
    // The record's model and texture folder are bare names already; the look takes them only
    // when they are files of the characters folder.
    g->SetCharacterLook(x.m_szTextureFolder, x.m_szModelFile);
    g->NetPlayerID = int(x.m_uPlayerID);
    return g;
}

void CreateNetworkPlayers(VZ_NetworkPlayData& d, VZ_Zorvik2Client& xClient, const WCHAR* pszLocalProfile)
{
    const int iCount = xClient.GetPlayerCount();
    int iLocal = 1;
    for (int i = 0; i < iCount; ++i) {
        VZ_NetPlayerInfo xRecord;
        if (!xClient.GetPlayerInfoAt(i, &xRecord) || xRecord.m_uPlayerID == 0) continue;
        std::unique_ptr<VZ_Golfer> g;
        if (xRecord.m_uPlayerID == xClient.GetOwnPlayerID()) {
            // The own player from the local profile; a peer's record never names a file here.
            g = std::make_unique<VZ_Golfer>(VZ_Golfer::kTypeHuman);
            if (pszLocalProfile && pszLocalProfile[0]) g->LoadProfile(pszLocalProfile);
            g->Profile.Personal.Type = VZ_Golfer::kTypeHuman;
            g->NetPlayerID = int(xRecord.m_uPlayerID);
        } else {
            g = MakeNetworkGolfer(xRecord);
        }
        g->LocalID = iLocal++;
        d.AddGolfer(std::move(g));
    }
    d.ShuffleOrderOfPlay();
    d.ApplyGenreClubs();
}

}  // namespace VZR

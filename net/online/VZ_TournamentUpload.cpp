/*
 * Sends a round's record through a client object that lives for one call, and fills the creation
 * record of a new tournament from the wizard's data. The upload is two requests on the same client
 * in a fixed order: the record goes out after the key request has succeeded, and a failure of
 * either one returns false. The creation record is mostly a field-by-field copy; the course title,
 * tee name and hole mask are derived.
 */
#include "net/online/VZ_TournamentUpload.h"

#include "foundation/VZ_Log.h"
#include "platform/VZPlatformText.h"
#include "net/online/VZ_ClientSock.h"
#include "round/setup/VZ_GameModeDataVariants.h"

namespace VZR {

bool SendTournamentResult(const VZ_OnlineSettings& settings, const BYTE* record, size_t size)
{
    if (!settings.HasService() || size != Online::kTournamentResultSize) return false;
    // The client ends every request within its connect, reply and resend bounds; this is only
    // a backstop beyond them.
    const DWORD bound = settings.uReplyTimeoutMs * 2 * (VZ_ClientSock::kMaxResends + 1) + 1000;
    VZ_ClientSock client(settings);
    client.RequestServerPublicKey();
    if (client.AwaitResult(bound) != VZ_ClientSock::kSucceeded) {
        LogMessage(u"   Tournament upload: no trusted service key\n");
        return false;
    }
    client.SendRecord800(record, size);
    return client.AwaitResult(bound) == VZ_ClientSock::kSucceeded;
}

namespace {

std::u16string CourseFileTitle(const WCHAR* path)
{
    std::u16string name(path);
    const size_t slash = name.find_last_of(u"\\/");
    if (slash != std::u16string::npos) name.erase(0, slash + 1);
    const size_t dot = name.rfind(u'.');
    // The last dot alone starts the extension, so "St. Ives.Old.VJP" becomes "St. Ives.Old". A dot
    // at index 0 is kept, since cutting there would leave no name.
    if (dot != std::u16string::npos && dot > 0) name.erase(dot);
    return name;
}

}  // namespace

VZ_TournamentCreateRecord MakeTournamentCreateRecord(const VZ_CreateTournamentData& data, const std::u16string& account)
{
    VZ_TournamentCreateRecord record;
    record.sAccount = account;
    // The length count stops at 32 characters, so a name that fills its array without a terminator
    // is not read past its end.
    record.sName = std::u16string(data.m_szTournamentName, Platform::WideLengthBounded(data.m_szTournamentName, 32));
    record.sCourse = CourseFileTitle(data.CoursePath);
    WCHAR tee[32] = {};
    data.GetTeeName(tee, 32);
    record.sTeeName = tee;
    record.iStart = data.m_iStartChoice;
    record.iDuration = data.m_iDurationChoice;
    record.iWeather = data.Weather;
    record.iWind = data.Wind;
    record.fWindSpeed = data.WindSpeed;
    record.fWindAngle = data.WindAngle;
    record.fTime = data.Time;
    record.uHoleMask = data.GetHoleMask();
    record.iTee = data.Tee;
    record.iPin = data.Pin;
    record.iPinRandom = data.PinRand;
    record.iScoring = data.Scoring;
    record.iCourseSetup = data.CourseSetup;
    record.iMulligans = data.Mulligans;
    record.iGimmies = data.Gimmies;
    return record;
}

}  // namespace VZR

/*
 * Turns a tournament set-up XML into VZ_TournamentPlayData, and a played round into a fixed-layout
 * byte record. ProcessTourFile loads the file, finds the setup element and hands it to ReadSetup,
 * which sends each child's text through the small parsers of the anonymous namespace and then
 * joins name, course, dates and times into KeyText. BuildResultRecord copies that KeyText into the
 * record, so ReadSetup has to have filled the same data first. PathFromCommandLine only extracts a
 * path and opens nothing. No state is kept here between calls.
 */
#include "gameplay/modes/VZ_TournamentFile.h"

#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "foundation/VZ_Checksum.h"
#include "foundation/VZ_FileUtils.h"
#include "foundation/VZ_Log.h"
#include "foundation/VZ_XmlValues.h"
#include "platform/VZPlatformText.h"
#include "round/golfers/VZ_Golfer.h"
#include "round/setup/VZ_GameModeDataVariants.h"

namespace VZR::Tournament {
namespace {
// The case labels of ReadSetup's switch, compared with the hash of the element's name. The
// enumerators' own spelling plays no part in the match; only the numbers do.
enum : DWORD {
    kName = 0x5E237E06,
    kCourse = 0x169E6FB9,
    kTee = 0x89EB13AB,
    kPin = 0x1565D5E8,
    kPinRand = 0xE14D1DBD,
    kScoring = 0x7B76A2CA,
    kCourseSetup = 0x715BD429,
    kMulligans = 0xD5011927,
    kGimmies = 0xC2E8206E,
    kTime = 0x6F949845,
    kWeather = 0x4CD0D36E,
    kTournamentWind = 0x210B54FE,
    kWindSpeed = 0xFD465D39,
    kWindAngle = 0xF2E1E6C6,
    kHoles = 0x9C6EA1E4,
    kIdentity = 0xFA61482E,
    kFirstDate = 0x4BAC9E18,
    kFirstTime = 0x8EA63127,
    kSecondDate = 0x314644C3,
    kSecondTime = 0xF44CEBFC,
};
constexpr float kMinTime = 6.0f, kMaxTime = 18.0f;
constexpr float kMaxWindSpeed = 10.728f;

// The cast does the work of two tests: with a limit of 4, "9" gives 4, and "-2" becomes 4294967294
// as unsigned and gives 4 as well. Text without a number reads as 0.
int Upper(const char* pszText, unsigned uMax)
{
    const int v = std::atoi(pszText);
    return static_cast<unsigned>(v) > uMax ? static_cast<int>(uMax) : v;
}

// With limits 6 and 18, "4" gives 6, "9.5" stays and "20" gives 18.
float Clamped(const char* pszText, float fMin, float fMax)
{
    const float f = static_cast<float>(std::atof(pszText));
    return f > fMin ? std::min(f, fMax) : fMin;  // NaN lands on the minimum
}

// Turns "3/4/2026" into "03_04_2026". Text without three numbers leaves the output as it was, so
// the caller must have set it beforehand. The output needs room for 32 units.
void Date(const char* pszText, WCHAR* pszOut)
{
    int d = 0, m = 0, y = 0;
    if (std::sscanf(pszText, "%d/%d/%d", &d, &m, &y) != 3) return;
    char sz[32];
    std::snprintf(sz, sizeof sz, "%02d_%02d_%d", d, m, y);
    CopyCut(pszOut, 32, Platform::ToUtf16(sz));
}

// The counterpart of Date for hours and minutes: "9:5" becomes "09_05", under the same conditions.
void Time(const char* pszText, WCHAR* pszOut)
{
    int h = 0, m = 0;
    if (std::sscanf(pszText, "%d:%d", &h, &m) != 2) return;
    char sz[32];
    std::snprintf(sz, sizeof sz, "%02d_%02d", h, m);
    CopyCut(pszOut, 32, Platform::ToUtf16(sz));
}

// "1,2,3": numbers separated by commas; anything else (a space) ends the list.
void Holes(const char* p, std::vector<int>& xHoles)
{
    xHoles.clear();
    // Testing for a digit first keeps strtol from skipping blanks or taking a sign, and ensures
    // that each pass moves forward. "4,5, 6" gives 4 and 5: after the second comma p stands on the
    // space and the loop ends.
    while (std::isdigit(static_cast<unsigned char>(*p))) {
        char* pEnd = nullptr;
        xHoles.push_back(static_cast<int>(std::strtol(p, &pEnd, 10)));
        p = pEnd;
        if (*p != ',') break;
        ++p;
    }
}

// Low byte first by shifting, so the record's bytes are the same whatever the machine's own byte
// order.
void Put16(BYTE* p, unsigned v)
{
    p[0] = static_cast<BYTE>(v), p[1] = static_cast<BYTE>(v >> 8);
}

void Put32(BYTE* p, unsigned v)
{
    Put16(p, v & 0xFFFF);
    Put16(p + 2, v >> 16);
}

// Fills a field of 2 * iLength bytes. The zeroed buffer clears everything after the text, and a
// null text gives a field of zeros. CopyCut keeps one unit for the terminator, so a field of 16
// holds 15 units of text. iLength must not exceed kTextLength, the size of the buffer read below.
void PutText(BYTE* p, int iLength, const WCHAR* pszText)
{
    WCHAR sz[kTextLength] = {};
    CopyCut(sz, std::min(iLength, kTextLength), pszText ? std::u16string_view(pszText) : std::u16string_view());
    for (int i = 0; i < iLength; ++i) Put16(p + 2 * i, sz[i]);
}
}  // namespace

void CopyCut(WCHAR* pszOut, int iCapacity, std::u16string_view sText)
{
    if (iCapacity <= 0) return;
    size_t n = std::min(sText.size(), static_cast<size_t>(iCapacity - 1));
    // Steps back only when the text was really cut. With 260 units and a capacity of 260, n starts
    // at 259; if unit 258 is a first half, n drops to 258.
    if (n < sText.size() && n > 0 && sText[n - 1] >= 0xD800 && sText[n - 1] <= 0xDBFF) --n;
    std::copy_n(sText.data(), n, pszOut);
    pszOut[n] = 0;
}

void ReadSetup(const TiXmlElement& xSetup, VZ_TournamentPlayData& d)
{
    // The key below uses all four date texts, so those of an earlier read must go. Other settings
    // without an element keep the value they had before the call.
    for (auto& sz : d.TourDates) sz[0] = 0;
    for (const TiXmlElement* e = xSetup.FirstChildElement(); e; e = e->NextSiblingElement()) {
        const char* pszName = e->Value();
        // GetText returns null for an element without text, and the parsers below need a real
        // string.
        const char* v = e->GetText() ? e->GetText() : "";
        switch (Crc32(pszName, std::strlen(pszName))) {
        case kName:
            CopyCut(d.TournamentName, kTextLength, Platform::ToUtf16(v));
            break;
        case kCourse:
            CopyCut(d.TourCourseName, kTextLength, Platform::ToUtf16(v));
            break;
        case kTee:
            d.Tee = std::atoi(v);
            break;
        case kPin:
            d.Pin = Upper(v, 2);
            break;
        case kPinRand:
            d.PinRand = std::atoi(v);
            break;
        case kScoring: {
            // Unlike the settings limited by Upper, a value out of range falls back to stroke
            // scoring: both 3 and -1 do.
            const int s = std::atoi(v);
            d.Scoring = s >= 0 && s <= 2 ? s : VZ_BaseGameModeData::kScoringStroke;
            break;
        }
        case kCourseSetup:
            d.CourseSetup = Upper(v, 2);
            break;
        case kMulligans:
            d.Mulligans = Upper(v, 4);
            break;
        case kGimmies:
            d.Gimmies = Upper(v, 5);
            break;
        case kTime:
            d.Time = Clamped(v, kMinTime, kMaxTime);
            break;
        case kWeather:
            d.Weather = Upper(v, 3);
            break;
        case kTournamentWind:
            d.Wind = Upper(v, 3);
            break;
        case kWindSpeed:
            d.WindSpeed = Clamped(v, 0.0f, kMaxWindSpeed);
            break;
        case kWindAngle:
            d.WindAngle = static_cast<float>(std::atof(v));
            break;
        case kHoles:
            Holes(v, d.SelectedHoles);
            break;
        case kIdentity:
            d.TournamentID.FromString(v);
            break;
        case kFirstDate:
            Date(v, d.TourDates[0]);
            break;
        case kFirstTime:
            Time(v, d.TourDates[1]);
            break;
        case kSecondDate:
            Date(v, d.TourDates[2]);
            break;
        case kSecondTime:
            Time(v, d.TourDates[3]);
            break;
        default:
            break;
        }
    }
    // Built after the loop because the elements may come in any order. Each part brings its "@"
    // even when empty, so the positions stay fixed: name N and course C without dates give
    // "N@C@@@@.xml".
    std::u16string sKey = d.TournamentName;
    const WCHAR* const apszParts[] = {d.TourCourseName, d.TourDates[0], d.TourDates[1], d.TourDates[2], d.TourDates[3]};
    for (const WCHAR* psz : apszParts) sKey += u"@" + std::u16string(psz);
    sKey += u".xml";
    CopyCut(d.KeyText, kTextLength, sKey);
    d.SetGenre(VZ_BaseGameModeData::kGenreGolf);
    d.WindChoiceOffered = 1;
    d.LeaderboardOffered = 0;
}

// xData is written only by the last step, so a false return leaves it untouched.
bool ProcessTourFile(const WCHAR* pszPath, VZ_TournamentPlayData& xData)
{
    if (!FileExists(pszPath)) {
        LogMessage(u"   File '%s' does not exist\n", pszPath);
        return false;
    }
    // Owns the tree that pxRoot and pxSetup point into, so it has to outlive the ReadSetup call.
    TiXmlDocument xDocument;
    if (!XmlLoadFile(xDocument, pszPath)) {
        LogMessage(u"   XML Load file failed (%s)\n", pszPath);
        return false;
    }
    const TiXmlElement* pxRoot = xDocument.RootElement();
    if (!pxRoot) {
        LogMessage(u"   No root element in XML (%s)\n", pszPath);
        return false;
    }
    const TiXmlElement* pxSetup = pxRoot->FirstChildElement("setup");
    if (!pxSetup) {
        LogMessage(u"   No setup node in XML (%s)\n", pszPath);
        return false;
    }
    ReadSetup(*pxSetup, xData);
    return true;
}

std::u16string PathFromCommandLine(std::string_view sCommandLine)
{
    // Lowered byte by byte, so an offset found in this copy also fits the original.
    std::string sLower(sCommandLine);
    std::transform(sLower.begin(), sLower.end(), sLower.begin(), [](unsigned char c) { return std::tolower(c); });
    // The switch is 5 characters long; adding 6 also skips the space or opening quote after it.
    // The path then runs to the end of the line, so nothing may follow it. The min keeps substr
    // from throwing when the line ends with the switch.
    const size_t uAt = sLower.find("-tour");
    if (uAt == std::string::npos) return {};
    // The path keeps its case: the file system may tell cases apart.
    std::u16string sPath = Platform::ToUtf16(sCommandLine.substr(std::min(uAt + 6, sCommandLine.size())));
    if (sPath.size() > static_cast<size_t>(kTextLength)) sPath.resize(kTextLength);
    if (!sPath.empty() && sPath.back() == u'"') sPath.pop_back();
    return sPath;
}

std::array<BYTE, kRecordSize> BuildResultRecord(const VZ_TournamentPlayData& xData, const WCHAR* pszAccount,
                                                const VZ_Golfer& xGolfer)
{
    // Starts as zeros, which also fills the two bytes at 682 that no field covers. The fields
    // follow from their lengths: 2 + 2 * 260 = 522, 522 + 2 * 64 = 650, 650 + 2 * 16 = 682; the
    // two hole tables take 2 * 27 = 54 bytes each, 692 to 746 and 746 to 800.
    std::array<BYTE, kRecordSize> r{};
    r[0] = 1;
    r[1] = 4;
    PutText(&r[2], kTextLength, xData.KeyText);
    PutText(&r[522], kAccountLength, pszAccount);
    PutText(&r[650], kGolferNameLength, xGolfer.GetName());
    Put32(&r[684], static_cast<unsigned>(xGolfer.Profile.Personal.SwingType));
    int iTotal = 0;
    for (int iHole = 1; iHole <= kRecordHoles; ++iHole) {
        const VZ_HoleScore* pxScore = xGolfer.FindHoleScore(iHole);
        if (pxScore) iTotal += pxScore->NumShots;
        // Hole numbers start at 1 and table entries at 0. The cast to unsigned short keeps the low
        // 16 bits of a negative value, so -1 is stored as FF FF.
        Put16(&r[692 + 2 * (iHole - 1)], static_cast<unsigned short>(pxScore ? pxScore->NumShots : kHoleNotPlayed));
        Put16(&r[746 + 2 * (iHole - 1)], static_cast<unsigned short>(pxScore ? pxScore->ParRel : kParNotPlayed));
    }
    // Written after the loop, once the sum is complete, though it lies before the tables. Holes
    // without a score add nothing.
    Put32(&r[688], static_cast<unsigned>(iTotal));
    return r;
}

}  // namespace VZR::Tournament

/*
 * Turns a round's settings into an XML template and reads one back into game mode data.
 * SaveTemplate writes what BuildRoundTemplate builds; LoadSavedGameFile fills the document whose
 * root the separate readers take. Both directions walk the same name-to-field tables, and number
 * lists share one comma-ended format. ReadTemplate checks wind, strokes and course before it
 * changes the data, and ReadOrderOfPlay needs the golfers to be in the data already.
 */
#include "gameplay/VZ_SavedGame.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "course/VZ_Course2.h"
#include "foundation/VZ_FileUtils.h"
#include "foundation/VZ_Log.h"
#include "foundation/VZ_PathUtils.h"
#include "foundation/VZ_StringUtils.h"
#include "foundation/VZ_XmlValues.h"
#include "physics/VZ_Environment.h"
#include "platform/VZPlatformText.h"
#include "round/golfers/VZ_Golfer.h"
#include "round/setup/VZ_BaseGameModeData.h"

namespace VZR {
namespace {

constexpr size_t kMaxListText = 1024;
constexpr size_t kMaxListItem = 128;

// Pairs an element name with a member pointer, so BuildRoundTemplate and ReadTemplate loop over
// one table and a rule added there is both written and read.
struct IntSetting {
    const char* name;
    int VZ_BaseGameModeData::*field;
};
struct FloatSetting {
    const char* name;
    float VZ_BaseGameModeData::*field;
};

// The rules written after "CurrPlayer", in file order; "Time" and the wind's floats sit
// between them (see BuildRoundTemplate).
constexpr IntSetting kRules[] = {
    {"Tee", &VZ_BaseGameModeData::Tee},
    {"Pin", &VZ_BaseGameModeData::Pin},
    {"PinRand", &VZ_BaseGameModeData::PinRand},
    {"Scoring", &VZ_BaseGameModeData::Scoring},
    {"CourseSetup", &VZ_BaseGameModeData::CourseSetup},
    {"Mulligans", &VZ_BaseGameModeData::Mulligans},
    {"Gimmies", &VZ_BaseGameModeData::Gimmies},
    {"MaxStrokes", &VZ_BaseGameModeData::MaxStrokes},
};
constexpr IntSetting kConditions[] = {{"Weather", &VZ_BaseGameModeData::Weather}, {"Wind", &VZ_BaseGameModeData::Wind}};
// ReadTemplate indexes this table by position: entry 0 must stay the speed and entry 1 the angle,
// matching its afWind.
constexpr FloatSetting kWind[] = {{"WindSpeed", &VZ_BaseGameModeData::WindSpeed},
                                  {"WindAngle", &VZ_BaseGameModeData::WindAngle}};

// Ends each number with a comma, the last one too: 3 and 12 become "3,12,". ParseSavedNumberList
// takes only text that a comma follows, so without the last comma the 12 would be lost.
std::string NumberList(const std::vector<int>& values)
{
    std::string text;
    for (int v : values) {
        const std::string item = std::to_string(v) + ",";
        // Stops before an item that would not fit whole, so the text never ends in half a number;
        // later values are dropped too.
        if (text.size() + item.size() > kMaxListText) break;
        text += item;
    }
    return text;
}

// The course's bare file name: a path from the set-up (quick play keeps a full one) never
// leaves the machine's folders in a file that may travel.
std::string BareCourseName(const WCHAR* pszPath)
{
    WCHAR bare[MAX_PATH] = {};
    if (!VZ_Course2::MakeCourseFileName(pszPath, bare, MAX_PATH)) return {};
    char narrow[MAX_PATH * 3] = {};
    WideToNarrow(narrow, bare, static_cast<int>(sizeof narrow));
    return narrow;
}

// The root with only its attributes.
const char* kDeclarationVersion = "1.0";

}  // namespace

VZ_CoursePathResolver CoursesFolderResolver()
{
    return
        [](const WCHAR* pszBareName) { return std::u16string(VZ_Course2::GetCoursesFolder()) + u"\\" + pszBareName; };
}

std::vector<int> ParseSavedNumberList(const char* text)
{
    std::vector<int> values;
    if (text == nullptr) return values;
    const char* p = text;
    for (const char* comma; (comma = std::strchr(p, ',')) != nullptr; p = comma + 1) {
        // A longer item is cut to its first 128 characters; p still moves past the whole item, so
        // the next one starts in the right place.
        const size_t length = std::min(static_cast<size_t>(comma - p), kMaxListItem);
        const std::string item(p, length);
        int value = 0;
        // An empty or non-numeric item is skipped without ending the list: "4,,x,7," gives 4 and
        // 7.
        if (std::sscanf(item.c_str(), " %d ", &value) == 1) values.push_back(value);
    }
    return values;
}

void BuildRoundTemplate(const VZ_BaseGameModeData& d, const VZ_SavedRoundState& s, TiXmlDocument* pxDoc)
{
    pxDoc->Clear();
    // A well-formed declaration; files from before it was closed properly are read as well.
    pxDoc->LinkEndChild(new TiXmlDeclaration(kDeclarationVersion, "", ""));
    auto* root = new TiXmlElement("Template");
    pxDoc->LinkEndChild(root);
    root->SetAttribute("Version", kSavedGameVersion);
    root->SetAttribute("GameMode", d.GameMode);

    if (TiXmlElement* course = XmlAddString("Course", BareCourseName(d.CoursePath).c_str(), root))
        course->SetAttribute("UID", d.CourseID.ToString());
    XmlAddString("HoleSel", NumberList(d.SelectedHoles).c_str(), root);
    for (const auto& pxGolfer : d.Players) pxGolfer->SaveXML(root);
    std::vector<int> order;
    // Ids are stored because pointers mean nothing to a later run; ReadOrderOfPlay looks the
    // golfers up again by them.
    for (const VZ_Golfer* pxGolfer : d.OrderOfPlay) order.push_back(pxGolfer->LocalID);
    XmlAddString("OrderOfPlay", NumberList(order).c_str(), root);
    if (s.bHasCurrentPlayer) XmlAddInt("CurrPlayer", s.iCurrentPlayer, root);
    for (const IntSetting& f : kRules) XmlAddInt(f.name, d.*f.field, root);
    XmlAddFloat("Time", s.fSkyTime, root);
    for (const IntSetting& f : kConditions) XmlAddInt(f.name, d.*f.field, root);
    for (const FloatSetting& f : kWind) XmlAddFloat(f.name, d.*f.field, root);
    XmlAddInt("Genre", d.Genre, root);
    XmlAddInt("Flags", static_cast<int>(d.Flags), root);
    XmlAddInt("HoleSkinValue", d.HoleSkinValue, root);
    // Left out when there is no hole, which ReadHoleToPlay reports as false.
    if (s.bHasHole) XmlAddInt("HoleToPlay", s.iHoleToPlay, root);
}

bool SaveTemplate(const VZ_BaseGameModeData& xData, const VZ_SavedRoundState& xState, const WCHAR* pszPath)
{
    TiXmlDocument doc;
    BuildRoundTemplate(xData, xState, &doc);
    if (XmlSaveFile(doc, pszPath)) return true;
    LogMessage(u"Saving the game to %s failed; the file is unchanged\n", NativePathText(pszPath).c_str());
    return false;
}

// Restores course, hole selection, rules, time and wind; golfers, order of play and hole to play
// have their own readers below. A file refused for its wind, strokes or course leaves d as it was,
// because the first write to d follows those checks.
bool ReadTemplate(VZ_BaseGameModeData& d, const TiXmlElement* pxRoot, const VZ_CoursePathResolver& xResolve)
{
    if (pxRoot == nullptr) return false;
    int iVersion = 0, iMode = 0;
    XmlGetIntAttribute(pxRoot, "Version", &iVersion);
    XmlGetIntAttribute(pxRoot, "GameMode", &iMode);

    WCHAR course[MAX_PATH] = {};
    const TiXmlElement* pxCourse = XmlGetString(pxRoot, "Course", course, MAX_PATH);
    char uid[64] = {};
    if (pxCourse == nullptr || !XmlGetAttributeNarrow(pxCourse, "UID", uid, static_cast<int>(sizeof uid))) {
        LogMessage(u"Saved game names no course\n");
        return false;
    }
    // The wind the round plays on, as the set-up makes it: a speed that is no number, blows
    // backwards or beyond the strongest wind, or an angle that is no number, would carry into
    // the ball's flight, the drifting clouds and the wind's sounds.
    float afWind[2] = {d.WindSpeed, d.WindAngle};
    for (size_t i = 0; i < 2; ++i) XmlGetFloat(kWind[i].name, &afWind[i], pxRoot);
    // Written as a negated range so that NaN is refused: comparisons with NaN are false, so the
    // range fails and the negation holds. Testing for below 0 or above the maximum would let it
    // through. Both limits themselves pass.
    if (!(afWind[0] >= 0.0f && afWind[0] <= VZ_Environment::kDefaultMaxWindSpeed) || !std::isfinite(afWind[1])) {
        LogMessage(u"Saved game's wind (%f m/s towards %f) is not a wind a round plays\n",
                   static_cast<double>(afWind[0]), static_cast<double>(afWind[1]));
        return false;
    }
    // Stroke counts no round reaches: the HUD's shot number and the scores add to them.
    for (const TiXmlElement* pxPlayer = pxRoot->FirstChildElement("Player"); pxPlayer;
         pxPlayer = pxPlayer->NextSiblingElement("Player")) {
        int iHole = 0, iRound = 0;
        XmlGetInt("ShotsTaken", &iHole, pxPlayer);
        XmlGetInt("TotalShotsTaken", &iRound, pxPlayer);
        if (iHole < 0 || iHole > VZ_Golfer::kMaxHoleStrokes || iRound < 0 ||
            iRound > VZ_Golfer::kMaxHoleStrokes * VZ_Golfer::kMaxRoundHoles) {
            LogMessage(u"Saved game's stroke counts (%d on the hole, %d in the round) are not counts a round reaches\n",
                       iHole, iRound);
            return false;
        }
    }
    WCHAR bare[MAX_PATH] = {};
    // The saved name is reduced to its bare form before it is resolved, so the folder comes from
    // xResolve and not from the file.
    if (!VZ_Course2::MakeCourseFileName(course, bare, MAX_PATH)) return false;
    const std::u16string path = xResolve ? xResolve(bare) : std::u16string(bare);
    if (path.empty() || !FileExists(path.c_str())) {
        LogMessage(u"Saved game's course %s is missing\n", bare);
        return false;
    }
    VZ_UniqueID xSaved;
    // The name alone does not settle which course it is: a different file under the same name is
    // refused unless its ID equals the saved UID.
    if (!xSaved.FromString(uid) || !(VZ_Course2::ReadCourseID(path.c_str()) == xSaved)) {
        LogMessage(u"Saved game's course %s is another course than the one saved\n", bare);
        return false;
    }

    // The course's file as found: the play state loads it from there (reduced to its bare
    // name again by the application's load).
    if (!Platform::WideCopy(d.CoursePath, MAX_PATH, path.c_str())) return false;
    d.CourseID = xSaved;
    // Cleared before the lookup, so a file without HoleSel gives an empty selection, not the
    // earlier one.
    d.SelectedHoles.clear();
    if (const TiXmlElement* pxHoles = pxRoot->FirstChildElement("HoleSel"))
        d.SelectedHoles = ParseSavedNumberList(XmlGetText(pxHoles));
    for (const IntSetting& f : kRules) XmlGetInt(f.name, &(d.*f.field), pxRoot);
    XmlGetFloat("Time", &d.Time, pxRoot);
    for (const IntSetting& f : kConditions) XmlGetInt(f.name, &(d.*f.field), pxRoot);
    for (size_t i = 0; i < 2; ++i) d.*kWind[i].field = afWind[i];
    XmlGetInt("HoleSkinValue", &d.HoleSkinValue, pxRoot);
    return true;
}

void ReadOrderOfPlay(const TiXmlElement* pxRoot, VZ_BaseGameModeData& d)
{
    const TiXmlElement* pxOrder = pxRoot != nullptr ? pxRoot->FirstChildElement("OrderOfPlay") : nullptr;
    if (pxOrder == nullptr) return;
    std::vector<VZ_Golfer*> order;
    // Ids with no golfer in d are dropped: "2,9,1," with golfers 1 and 2 gives 2, 1.
    for (int id : ParseSavedNumberList(XmlGetText(pxOrder)))
        if (VZ_Golfer* pxGolfer = d.FindGolferByLocalId(id)) order.push_back(pxGolfer);
    // If no id matched, the order d already has is kept.
    if (!order.empty()) d.OrderOfPlay = order;
}

bool ReadHoleToPlay(const TiXmlElement* pxRoot, int* piHole)
{
    return pxRoot != nullptr && XmlGetInt("HoleToPlay", piHole, pxRoot);
}

// Tries VZ_Golfer::LoadXML on each player until one succeeds, so Player elements that all fail to
// load count as no golfer.
bool HasSavedGolfer(const TiXmlElement* pxRoot)
{
    for (const TiXmlElement* pxPlayer = pxRoot != nullptr ? pxRoot->FirstChildElement("Player") : nullptr; pxPlayer;
         pxPlayer = pxPlayer->NextSiblingElement("Player"))
        if (VZ_Golfer::LoadXML(pxPlayer)) return true;
    return false;
}

// A null root gives 0, which the caller cannot tell from a file whose mode is 0.
int ReadSavedGameMode(const TiXmlElement* pxRoot)
{
    int iMode = 0;
    if (pxRoot != nullptr) XmlGetIntAttribute(pxRoot, "GameMode", &iMode);
    return iMode;
}

// A file that parses but holds no root element counts as a failure, since the readers work from
// the root.
bool LoadSavedGameFile(const WCHAR* pszPath, TiXmlDocument* pxDoc)
{
    return XmlLoadFile(*pxDoc, pszPath) && pxDoc->RootElement() != nullptr;
}

}  // namespace VZR

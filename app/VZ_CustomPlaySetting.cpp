/*
 * Turns the text of one setting into a round's set-up in separate steps that share a
 * VZ_CustomPlaySetting. ReadCustomPlaySetting parses the text and does the range checks;
 * FillCustomPlay copies the numbers on as they are, so it relies on those checks. An empty hole
 * list means "the default holes" in both FillCustomPlay and FitCustomPlayHoles, and only the
 * latter compares holes with a real course.
 */
#include "app/VZ_CustomPlaySetting.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "foundation/VZ_FileUtils.h"
#include "foundation/VZ_Log.h"
#include "platform/VZPlatformText.h"
#include "platform/VZPlatformUserFolders.h"
#include "round/golfers/VZ_Golfer.h"
#include "round/golfers/VZ_PlayerProfile.h"
#include "round/setup/VZ_BaseGameModeData.h"

namespace VZR {

namespace {

bool ReadWhole(const std::string& text, int lowest, int highest, int* out)
{
    // Four digits at most keep atoi far from overflow; leading zeros still pass, so "0018" reads
    // as 18. On any refusal *out keeps its old value.
    if (text.empty() || text.size() > 4) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    const int value = std::atoi(text.c_str());
    if (value < lowest || value > highest) return false;
    *out = value;
    return true;
}

// The human's player file: found by name in the players folder, or made with the default
// profile under that name.
std::u16string PlayerFile(const std::u16string& name)
{
    const std::u16string folder = VZ_Golfer::PlayersFolder();
    const std::u16string path = folder + u"\\" + name + u".PLR";
    // An existing file is returned untouched; only a missing one is written with the default
    // profile.
    if (FileExists(path.c_str())) return path;
    VZ_PlayerProfile profile;
    Platform::WideCopy(profile.Personal.Name, sizeof(profile.Personal.Name) / sizeof(WCHAR), name.c_str());
    Platform::WideCopy(profile.FilePath, MAX_PATH, path.c_str());
    if (profile.Save()) return path;
    LogMessage(u"Warning: the player file %s could not be made; the round goes on without that player\n",
               Platform::ToUtf16(Platform::ToNativeWritePath(path.c_str(), false)).c_str());
    return {};
}

}  // namespace

// *out is reset first and filled entry by entry, so after a false return it may hold part of the
// setting. A null text reads as an empty one and fails for want of a course.
bool ReadCustomPlaySetting(const char* text, VZ_CustomPlaySetting* out, std::string* error)
{
    *out = VZ_CustomPlaySetting{};
    std::stringstream items(text ? text : "");
    std::string item;
    while (std::getline(items, item, ';')) {
        if (item.empty()) continue;
        const size_t eq = item.find('=');
        // Without "=" eq is npos, so the whole item becomes the key and the value stays empty,
        // which every known key refuses.
        const std::string key = item.substr(0, eq);
        const std::string value = eq == std::string::npos ? std::string() : item.substr(eq + 1);
        bool ok = true;
        if (key == "course") {
            ok = !value.empty() && value.find_first_of("\\/:") == std::string::npos;
            out->course = Platform::ToUtf16(value);
        } else if (key == "holes") {
            std::stringstream numbers(value);
            std::string number;
            while (ok && std::getline(numbers, number, ',')) {
                int hole = 0;
                ok = ReadWhole(number, 1, 18, &hole);
                // A refused number is pushed as 0, but ok is then false and the whole setting is
                // rejected below. A repeated "holes" entry adds to the list, while the other keys
                // keep their last value.
                out->holes.push_back(hole);
            }
            ok = ok && !out->holes.empty();
        } else if (key == "players") {
            ok = ReadWhole(value, 1, 4, &out->players);
        } else if (key == "computers") {
            ok = ReadWhole(value, 0, 3, &out->computers);
        } else if (key == "scoring") {
            ok = ReadWhole(value, 0, 4, &out->scoring);
        } else if (key == "weather") {
            ok = ReadWhole(value, 0, 3, &out->weather);
        } else {
            ok = false;
        }
        if (!ok) {
            *error = "VZ_CUSTOM_PLAY: \"" + item + "\" is not a valid entry";
            return false;
        }
    }
    if (out->course.empty()) {
        *error = "VZ_CUSTOM_PLAY names no course (course=NAME)";
        return false;
    }
    return true;
}

void FillCustomPlay(const VZ_CustomPlaySetting& setting, const std::u16string& defaultPlayer, VZ_BaseGameModeData& data)
{
    Platform::WideCopy(data.CoursePath, MAX_PATH, setting.course.c_str());
    data.SelectedHoles = setting.holes;
    // No course is looked at here, so the default is all 18 numbers, even for a shorter course.
    if (data.SelectedHoles.empty())
        for (int hole = 1; hole <= 18; ++hole) data.SelectedHoles.push_back(hole);
    data.Scoring = setting.scoring;
    data.Weather = setting.weather;
    data.ProfilePaths.clear();
    for (int i = 0; i < setting.players; ++i) {
        std::u16string name =
            i == 0 && !defaultPlayer.empty() ? defaultPlayer : u"Player " + Platform::ToUtf16(std::to_string(i + 1));
        // PlayerFile adds ".PLR" itself, so an extension is cut first: "Ann.PLR" becomes "Ann".
        const size_t dot = name.rfind(u'.');
        if (dot != std::u16string::npos) name.resize(dot);
        const std::u16string path = PlayerFile(name);
        // A player whose file could not be made is left out, so the list may be shorter than
        // setting.players.
        if (!path.empty()) data.ProfilePaths.push_back(path);
    }
    data.ComputerPlayers.clear();
    for (int i = 0; i < setting.computers; ++i) {
        VZ_ComputerPlayer entry;
        const std::u16string name = u"Computer " + Platform::ToUtf16(std::to_string(i + 1));
        Platform::WideCopy(entry.Name, 16, name.c_str());
        data.ComputerPlayers.push_back(entry);
    }
    data.ComputerPlayersEnabled = setting.computers > 0 ? 1 : 0;
    if (setting.computers > 0) data.Flags |= VZ_BaseGameModeData::kFlagComputerPlayers;
}

bool FitCustomPlayHoles(const VZ_CustomPlaySetting& setting, const std::vector<int>& courseHoles,
                        std::vector<int>* holes, std::string* error)
{
    const auto onCourse = [&courseHoles](int hole) {
        return std::find(courseHoles.begin(), courseHoles.end(), hole) != courseHoles.end();
    };
    // Holes are added as they pass: for 3,12 on a course with holes 1 to 9, 3 is stored before 12
    // fails, so *holes counts only after a true return.
    holes->clear();
    for (int hole : setting.holes) {
        if (!onCourse(hole)) {
            *error = "VZ_CUSTOM_PLAY: hole " + std::to_string(hole) + " is not on the course " +
                     Platform::ToUtf8(setting.course);
            return false;
        }
        holes->push_back(hole);
    }
    // Counting upwards gives number order whatever the order of courseHoles: 10, 2, 19 yields 2,
    // 10.
    if (setting.holes.empty())
        for (int hole = 1; hole <= 18; ++hole)
            if (onCourse(hole)) holes->push_back(hole);
    // Only the default list can be empty here, since named holes have either all been added or
    // already returned false.
    if (holes->empty()) {
        *error = "VZ_CUSTOM_PLAY: the course " + Platform::ToUtf8(setting.course) + " has none of the holes 1 to 18";
        return false;
    }
    return true;
}

}  // namespace VZR

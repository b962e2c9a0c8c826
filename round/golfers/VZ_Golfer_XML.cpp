// The golfer's "Player" element in the round template and saved games.
#include <tinyxml.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/VZ_FileUtils.h"
#include "foundation/VZ_PathUtils.h"
#include "foundation/VZ_StringUtils.h"
#include "foundation/VZ_XmlValues.h"
#include "golfphysics/VZ_GolfBall.h"
#include "round/golfers/VZ_Golfer.h"

namespace VZR {

namespace {

// Upper bound, terminator included, on the club list text that is read; ReadClubsText looks at no
// more than 1023 characters.
constexpr int kClubsTextLength = 1024;

// The integer children of "Player" after the type-specific ones, in the order written.
struct IntField {
    const char* name;
    // A pointer to the member lets SaveXML and ReadXmlFields walk the same table, so a key is
    // written and read under one name and a new integer field needs only a new row.
    int VZ_Golfer::*field;
};

// The integer fields are split in two because HookSlice is a float, which this table cannot hold,
// and it is written between them.
constexpr IntField kIntFieldsBeforeHookSlice[] = {
    {"HoleFinished", &VZ_Golfer::HoleFinished},
    {"BallDrop", &VZ_Golfer::BallDrop},
    {"StrokePlayScore", &VZ_Golfer::StrokePlayScore},
    {"MatchPlayScore", &VZ_Golfer::MatchPlayScore},
    {"StablefordScore", &VZ_Golfer::StablefordScore},
    {"SkinsScore", &VZ_Golfer::SkinsScore},
    {"ShotsTaken", &VZ_Golfer::ShotsTaken},
    {"TotalShotsTaken", &VZ_Golfer::TotalShotsTaken},
    {"ParRelativeScore", &VZ_Golfer::ParRelativeScore},
    {"MulligansHole", &VZ_Golfer::MulligansHole},
    {"MulligansCourse", &VZ_Golfer::MulligansCourse},
    {"GreenInReg", &VZ_Golfer::GreenInReg},
    {"CurrClubIndex", &VZ_Golfer::CurrClubIndex},
    {"ProbPrevShot", &VZ_Golfer::ProbPrevShot},
};

constexpr IntField kIntFieldsAfterHookSlice[] = {
    {"VisitsLineUp", &VZ_Golfer::VisitsLineUp},     {"EndedOnGimmie", &VZ_Golfer::EndedOnGimmie},
    {"NetPlayerID", &VZ_Golfer::NetPlayerID},       {"TakenMulligan", &VZ_Golfer::TakenMulligan},
    {"NormalShotCam", &VZ_Golfer::NormalShotCam},   {"PuttShotCam", &VZ_Golfer::PuttShotCam},
    {"PlayerTeeValid", &VZ_Golfer::PlayerTeeValid}, {"PlayerTeeNumber", &VZ_Golfer::PlayerTeeNumber},
};

// The same scheme as IntField, for the values kept per hole.
struct HoleField {
    const char* name;
    int VZ_HoleScore::*field;
};

constexpr HoleField kHoleFields[] = {
    {"HoleNum", &VZ_HoleScore::HoleNum},           {"TeeNum", &VZ_HoleScore::TeeNum},
    {"NumShots", &VZ_HoleScore::NumShots},         {"ParRel", &VZ_HoleScore::ParRel},
    {"MatchPlayPts", &VZ_HoleScore::MatchPlayPts}, {"SkinsPts", &VZ_HoleScore::SkinsPts},
};

// Every number is followed by a comma, the last one too, because ReadClubsText takes only items
// that a comma closes. A bag ending in 15 and 16 ends the text with "15,16,".
std::string ClubsText(const int (&bag)[VZ_Golfer::kBagSlots])
{
    std::string text;
    for (int club : bag) {
        text += std::to_string(club);
        text += ',';
    }
    return text;
}

// Items up to each comma, read as " %d "; item i that reads sets slot i; at most 14 items.
void ReadClubsText(const char* text, int (&bag)[VZ_Golfer::kBagSlots])
{
    std::string clubs(text, strnlen(text, kClubsTextLength - 1));
    size_t start = 0;
    for (int slot = 0; slot < VZ_Golfer::kBagSlots; ++slot) {
        const size_t comma = clubs.find(',', start);
        // Text after the last comma is ignored, and the slots not reached keep what they held.
        if (comma == std::string::npos) {
            break;
        }
        const std::string item = clubs.substr(start, comma - start);
        int club = 0;
        // An item that does not read still uses up its slot: "1, 3,x,5," sets slots 0, 1 and 3 and
        // leaves slot 2 as it was.
        if (std::sscanf(item.c_str(), " %d ", &club) == 1) {
            bag[slot] = club;
        }
        start = comma + 1;
    }
}

// Builds the golfer from the element alone, since a computer player has no profile file. The name
// is the element's own text.
std::unique_ptr<VZ_Golfer> MakeComputerGolfer(const TiXmlElement* element)
{
    auto golfer = std::make_unique<VZ_Golfer>(VZ_Golfer::kTypeComputer);
    WCHAR name[16] = {};
    if (const char* text = XmlGetText(element)) {
        NarrowToWide(name, text, 16);
    }
    golfer->SetName(name);
    VZ_PlayerDataPersonal& personal = golfer->Profile.Personal;
    // These values are set before the reads because a missing key leaves its target untouched;
    // without "PlyrPwrAcc2" the strength stays 0.5.
    personal.Sex = 0;
    personal.Hand = 0;
    personal.PwrAcc = 0.5f;
    XmlGetInt("PlyrSex", &personal.Sex, element);
    XmlGetInt("PlyrHand", &personal.Hand, element);
    XmlGetFloat("PlyrPwrAcc2", &personal.PwrAcc, element);
    // Must come after "PlyrHand" is read, as it works from Profile.Personal.Hand.
    golfer->ApplyHand();
    WCHAR model[MAX_PATH] = {};
    WCHAR folder[MAX_PATH] = {};
    XmlGetString(element, "PlyrCharFile", model, MAX_PATH);
    XmlGetString(element, "PlyrCharTxtr", folder, MAX_PATH);
    // The folder goes first here, though the model is read first. A missing key passes on an empty
    // name.
    golfer->SetCharacterLook(folder, model);
    return golfer;
}

// A human player is only a reference to a profile file. Without the key, or when the file is gone,
// there is nothing to build from and LoadXML refuses the whole element.
std::unique_ptr<VZ_Golfer> MakeHumanGolfer(const TiXmlElement* element)
{
    WCHAR path[MAX_PATH] = {};
    if (!XmlGetString(element, "PlyrFile", path, MAX_PATH) || !FileExists(path)) {
        return nullptr;
    }
    WCHAR name[MAX_PATH] = {};
    // The golfer's constructor takes the bare file name, so the folder part of the saved path is
    // dropped.
    GetFileNameFromPath(name, path);
    return std::make_unique<VZ_Golfer>(name);
}

}  // namespace

// The name is stored as the text of the "Player" element itself, with type and id as attributes.
// Returns the new element, or null if it could not be added.
TiXmlElement* VZ_Golfer::SaveXML(TiXmlNode* parent) const
{
    TiXmlElement* player = XmlAddString("Player", WideToNarrowTemp(GetName()), parent);
    if (!player) {
        return nullptr;
    }
    player->SetAttribute("Type", GetType());
    player->SetAttribute("LocalID", LocalID);

    XmlAddInt("Team", Team, player);
    // A human's personal data stays in the profile file and only the path is saved; a computer
    // golfer's sex, hand, strength and look are written out in full.
    if (GetType() == kTypeHuman) {
        XmlAddString("PlyrFile", WideToNarrowTemp(Profile.FilePath), player);
    } else if (GetType() == kTypeComputer) {
        const VZ_PlayerDataPersonal& personal = Profile.Personal;
        XmlAddInt("PlyrSex", personal.Sex, player);
        XmlAddInt("PlyrHand", personal.Hand, player);
        XmlAddFloat("PlyrPwrAcc2", personal.PwrAcc, player);
        XmlAddString("PlyrCharFile", WideToNarrowTemp(Profile.CharacterData.ModelFile), player);
        XmlAddString("PlyrCharTxtr", WideToNarrowTemp(Profile.CharacterData.TextureFolder), player);
    }
    for (const IntField& f : kIntFieldsBeforeHookSlice) {
        XmlAddInt(f.name, this->*f.field, player);
    }
    XmlAddFloat("HookSlice", HookSlice, player);
    for (const IntField& f : kIntFieldsAfterHookSlice) {
        XmlAddInt(f.name, this->*f.field, player);
    }
    // One "HoleScores" element per hole, all siblings under "Player"; their order in the file is
    // the order ReadXmlFields appends them in.
    for (const VZ_HoleScore& score : HoleScores) {
        TiXmlElement* entry = XmlAddString("HoleScores", "", player);
        for (const HoleField& f : kHoleFields) {
            XmlAddInt(f.name, score.*f.field, entry);
        }
    }
    if (ShotHistory.Valid) {
        ShotHistory.SaveXML(player);
    }
    // The bag is written for both types, so on loading it replaces the bag a human golfer got from
    // the profile.
    XmlAddString("PlyrClubs", ClubsText(Bag).c_str(), player);
    if (Ball) Ball->WriteXML(player);
    return player;
}

// "Type" and "LocalID" are both required, and a type other than computer or human gives null. The
// maker functions set up identity and look; ReadXmlFields then lays the state of the round over
// that.
std::unique_ptr<VZ_Golfer> VZ_Golfer::LoadXML(const TiXmlElement* element)
{
    int type = 0;
    int localId = 0;
    if (!element || !XmlGetIntAttribute(element, "Type", &type) || !XmlGetIntAttribute(element, "LocalID", &localId)) {
        return nullptr;
    }
    std::unique_ptr<VZ_Golfer> golfer;
    if (type == kTypeComputer) {
        golfer = MakeComputerGolfer(element);
    } else if (type == kTypeHuman) {
        golfer = MakeHumanGolfer(element);
    }
    if (!golfer) {
        return nullptr;
    }
    golfer->LocalID = localId;
    golfer->ReadXmlFields(element);
    return golfer;
}

// Keys that are absent leave the golfer's present values alone, so it has to run after the golfer
// is fully built.
void VZ_Golfer::ReadXmlFields(const TiXmlElement* element)
{
    XmlGetInt("Team", &Team, element);
    for (const IntField& f : kIntFieldsBeforeHookSlice) {
        XmlGetInt(f.name, &(this->*f.field), element);
    }
    XmlGetFloat("HookSlice", &HookSlice, element);
    for (const IntField& f : kIntFieldsAfterHookSlice) {
        XmlGetInt(f.name, &(this->*f.field), element);
    }
    for (const TiXmlElement* entry = element->FirstChildElement("HoleScores"); entry;
         entry = entry->NextSiblingElement("HoleScores")) {
        VZ_HoleScore score;
        // Set ahead of the reads so that a hole saved without "TeeNum" comes back as -1.
        score.TeeNum = -1;
        for (const HoleField& f : kHoleFields) {
            XmlGetInt(f.name, &(score.*f.field), entry);
        }
        HoleScores.push_back(score);
    }
    if (const TiXmlElement* replay = element->FirstChildElement("Replay")) {
        ShotHistory.LoadXML(replay);
    }
    if (const TiXmlElement* clubs = element->FirstChildElement("PlyrClubs")) {
        if (const char* text = XmlGetText(clubs)) {
            ReadClubsText(text, Bag);
        }
    }
}

}  // namespace VZR

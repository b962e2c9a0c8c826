// A player profile: what a player keeps between rounds (name and personal settings, picture,
// character, bag and lofts, ball, career statistics), and the player file ("*.PLR" in
// "Sys\Players" under the data folder) that stores it.
//
// The player file is a section container of saved records, one section per record:
//
//   offset  content
//   0       container header {0x40A41481, section count, 0, 16}
//   16      sections {0x8A3DDA02, type, length incl. this 12-byte header} + record, in the
//           order PPER, PIMG (+ the picture's DDS bytes; only when there is a picture),
//           PCHR, PCLB, PBAL, PSTS
//
// Readers find sections by type in any order and skip other types. A record must end inside
// its section, and the picture bytes must fit in what the PIMG section holds behind its
// record; anything else refuses the file.
//
// Saving replaces the file only when every byte was written (a temporary file renamed over
// it): a failed save leaves the old file and the profile as they were and reports false.
//
// Owner: embedded in every golfer, and held by the front end's player screens. The picture is
// kept as the bytes of its DDS image; the texture made from them belongs to the drawing code.
// Thread: main thread.
#pragma once

#include <string>
#include <vector>

#include "VZTypes.h"
#include "round/golfers/VZ_PlayerDataBall.h"
#include "round/golfers/VZ_PlayerDataCharacter.h"
#include "round/golfers/VZ_PlayerDataClubs.h"
#include "round/golfers/VZ_PlayerDataImage.h"
#include "round/golfers/VZ_PlayerDataPersonal.h"
#include "round/golfers/VZ_PlayerDataStats.h"

namespace VZR {

class VZ_FileStream;

class VZ_PlayerProfile {
public:
    static constexpr DWORD kSectionPersonal = 0x87D04C87;
    static constexpr DWORD kSectionImage = 0x59CB34F1;
    static constexpr DWORD kSectionCharacter = 0xA1FAA2C6;
    static constexpr DWORD kSectionClubs = 0x394B018D;
    static constexpr DWORD kSectionBall = 0x8B044F9F;
    static constexpr DWORD kSectionStats = 0x1F467377;

    VZ_PlayerProfile();

    // Defaults in every record and the default picture, no file.
    void Reset();
    // Reads the player file. On failure the records read so far stay in the profile. With
    // withPicture, a file without a usable picture gets the default one.
    bool Load(const WCHAR* path, bool withPicture);
    // Writes the player file, naming a new one from the player's name first.
    bool Save();
    void ReleasePicture();
    // The picture becomes the DDS image of "CreatePlayer\Def.tga" under the data root (160 x
    // 200); the picture held so far stays when that file is missing or unreadable.
    void SetDefaultPicture();

    // The data folder's "Sys\Players" folder.
    static std::u16string PlayersFolder();
    // Readers over a file without a profile.
    static bool ReadPersonal(VZ_FileStream* stream, VZ_PlayerDataPersonal& record);
    // The picture bytes of the file's first PIMG section; true when there were any.
    static bool ReadPictureBytes(const WCHAR* path, std::vector<BYTE>& bytes);
    static bool LoadStats(VZ_PlayerProfile& profile, const WCHAR* path);
    static int PlayerFileCount();

    VZ_PlayerDataPersonal Personal;
    VZ_PlayerDataImage Image;
    VZ_PlayerDataCharacter CharacterData;
    VZ_PlayerDataClubs Clubs;
    VZ_PlayerDataBall BallData;
    VZ_PlayerDataStats Stats;
    std::vector<BYTE> PictureBytes;  // the DDS image of the picture (size in Image)
    WCHAR FilePath[MAX_PATH] = {};   // empty for a new profile
    int Loaded = 0;

    static constexpr UINT kPictureWidth = 160;
    static constexpr UINT kPictureHeight = 200;

private:
    bool HasUsablePicture() const;
    bool ReadSections(VZ_FileStream& stream);
    bool WriteFile(const WCHAR* path);
    bool MakeFileName(WCHAR* path) const;
};

}  // namespace VZR

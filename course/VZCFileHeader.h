// VZCFileHeader: the course settings record "VZC" (11672 bytes, version 1), stored whole as the
// settings section of every course file. It keeps the course's texts, identifier, physical play
// conditions, the environment (sky, sun, panorama, ambient sounds), the edit-password digest,
// the logo and composite-map file names, the tee-set names and the bloom scale. Fields whose
// meaning belongs to the play set-up or the scenery are kept here by offset and default only.
//
// Reading accepts a shorter or older record (the tail keeps its defaults) and refuses a larger
// or newer one. After reading, every text field is terminated and the ambient count clamped to
// 0..8, so nothing downstream walks past a field.
//
// Owner: the course. Thread: main.
#pragma once

#include <cstddef>

#include "VZTypes.h"
#include "foundation/VZ_SaveData.h"
#include "foundation/VZ_UniqueID.h"

namespace VZR {
struct AmbientSoundEntry {
    WCHAR acFile[260];  // relative to the sound folder
    float fMinDelay;    // seconds
    float fMaxDelay;
    INT aiValues[2];
};
static_assert(sizeof(AmbientSoundEntry) == 536);

struct CourseSettingsPayload {
    WCHAR acAuthor[128];
    WCHAR acName[128];
    WCHAR acDescription[256];
    INT iReserved;
    INT aiPlayWords[6];
    float fGravity;
    float fAirDensity;
    float fPlay1076;
    float fE16;
    float fE20;
    INT iPlayWord7;
    float fWind1092;
    float fPlay1096;
    INT iE60;
    float fE32;
    float fE24;
    float fE28;
    DWORD dwSceneColour;
    float fPanoramaValue;
    float fPlay1124;
    INT iPlay1128;
    WCHAR acScenery[260];
    float afScenery[3];
    WCHAR acScenery2[260];
    float afEnvironment[3];
    float afSun[3];  // distance, first angle, second angle
    INT iE52;
    float fE8;
    INT iE56;
    INT iE44;
    DWORD dwE40;
    DWORD dwE36;
    DWORD dwE48;
    INT iEnvironmentWord;
    WCHAR aacEnvironmentFiles[5][260];
    INT aiPlayWords4840[2];
    DWORD dwPlayColour;
    INT iPlay4852;
    INT iPlay4856;
    float fPlay4860;
    float fPlay4864;
    INT iPlay4868;
    INT iPlay4872;
    INT iPlay4876;
    VZ_UniqueID xSettingsID;
    BYTE abyPasswordDigest[20];
    float fPlay4928;
    float fPlay4932;
    float fE0;
    float fE4;
    INT iAmbientCount;
    AmbientSoundEntry axAmbient[8];
    float fWind9236;
    INT iPlay9240;
    float fNorth;
    WCHAR acPanorama1[260];
    WCHAR acPanorama2[260];
    float fPanorama10288;
    float fPanoramaAngle;
    float fPanoramaSize;
    INT iUpperCasePassword;
    WCHAR acLogo[260];  // textures folder: the fly-bys' logo and the course lists' preview
    WCHAR aacTeeSetNames[5][32];
    WCHAR acCompositeTexture[260];
    float fPlay11664;   // the editor's course overlay blend
    float fBloomScale;  // the post-processing's bloom before sun and weather take theirs off
};
static_assert(sizeof(CourseSettingsPayload) == 11672 - 16);
static_assert(offsetof(CourseSettingsPayload, iReserved) == 1040 - 16);
static_assert(offsetof(CourseSettingsPayload, dwSceneColour) == 1116 - 16);
static_assert(offsetof(CourseSettingsPayload, acScenery) == 1132 - 16);
static_assert(offsetof(CourseSettingsPayload, afSun) == 2196 - 16);
static_assert(offsetof(CourseSettingsPayload, aacEnvironmentFiles) == 2240 - 16);
static_assert(offsetof(CourseSettingsPayload, xSettingsID) == 4880 - 16);
static_assert(offsetof(CourseSettingsPayload, abyPasswordDigest) == 4908 - 16);
static_assert(offsetof(CourseSettingsPayload, iAmbientCount) == 4944 - 16);
static_assert(offsetof(CourseSettingsPayload, fNorth) == 9244 - 16);
static_assert(offsetof(CourseSettingsPayload, iUpperCasePassword) == 10300 - 16);
static_assert(offsetof(CourseSettingsPayload, aacTeeSetNames) == 10824 - 16);
static_assert(offsetof(CourseSettingsPayload, acCompositeTexture) == 11144 - 16);
static_assert(offsetof(CourseSettingsPayload, acLogo) == 10304 - 16);
static_assert(offsetof(CourseSettingsPayload, fBloomScale) == 11668 - 16);

class VZCFileHeader : public VZ_SaveData {
public:
    static constexpr INT kSize = 11672;
    static constexpr INT kVersion = 1;
    static constexpr INT kMaxAmbient = 8;

    VZCFileHeader();
    // The defaults, with a fresh settings identifier.
    void SetDefaults();
    // Reads over the current values, then terminates every text and clamps the ambient count.
    bool Read(VZ_FileStream* pxStream) override;

    bool HasPassword() const;

    CourseSettingsPayload m_xData{};

    // Every text field terminated and the ambient count clamped to 0..8 (after a read, and
    // after a copy from elsewhere).
    void Sanitise();

protected:
    BYTE* GetPayload() override { return reinterpret_cast<BYTE*>(&m_xData); }
};
}  // namespace VZR

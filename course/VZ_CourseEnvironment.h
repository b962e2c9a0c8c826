// VZ_CourseEnvironment: the program-wide block of the loaded course's environment (sky, sun,
// panorama, ambient sounds, the scene colour) that the scenery reads. The application holds
// the one instance for the whole run; the course fills it from its settings record after every
// load and reset (VZ_Course2::ApplySettings) and copies it back before every save
// (VZ_Course2::StoreSettings), so edits made through the environment reach the file. Without
// an instance both do nothing.
//
// Field names follow the record's environment words (E0 .. E60); the record's offsets are in
// VZCFileHeader.h. Main thread.
#pragma once

#include "VZTypes.h"
#include "course/VZCFileHeader.h"
#include "foundation/TGlobal.h"
#include "foundation/VZ_Vector3.h"

namespace VZR {

class VZ_CourseEnvironment : public TGlobal<VZ_CourseEnvironment> {
public:
    static constexpr DWORD kDefaultSceneColour = 0xFF808080u;

    float fE0 = 0.0f, fE4 = 0.0f, fE8 = 0.0f, fE12 = 0.0f;
    float fE16 = 0.0f, fE20 = 0.0f, fE24 = 0.0f, fE28 = 0.0f, fE32 = 0.0f;
    DWORD dwE36 = 0, dwE40 = 0;
    INT iE44 = 0;
    DWORD dwE48 = 0;
    INT iE52 = 0, iE56 = 0, iE60 = 0;
    float afSun[3] = {};           // distance, polar angle, azimuth (radians)
    VZ_Vector3 vLightDirection{};  // towards the ground: the sun's position negated, normalised
    WCHAR acPanorama1[260] = {};
    WCHAR acPanorama2[260] = {};
    float afPanorama[3] = {};                   // height offset, turn (degrees), size
    DWORD dwSceneColour = kDefaultSceneColour;  // the terrain, water and grass effects read it
    float fPanoramaValue = 0.0f;
    INT iAmbientCount = 0;  // entries in use, 0..8
    AmbientSoundEntry axAmbient[VZCFileHeader::kMaxAmbient] = {};
};

}  // namespace VZR

// The course's environment and the program-wide block the scenery reads.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "course/VZ_Course2.h"
#include "course/VZ_CourseEnvironment.h"
#include "foundation/VZ_Geometry.h"

namespace VZR {
namespace {
// One table of the environment's fields and where the record keeps them, walked both ways.
template <class Copy> void EachField(CourseSettingsPayload& d, VZ_CourseEnvironment& e, Copy copy)
{
    // In each pair the environment's field comes first and the record's second; ApplySettings and
    // StoreSettings rely on that order and differ just in which side their lambda writes.
    copy(e.fE0, d.fE0);
    copy(e.fE4, d.fE4);
    copy(e.fE8, d.fE8);
    copy(e.fE12, d.fNorth);
    copy(e.fE16, d.fE16);
    copy(e.fE20, d.fE20);
    copy(e.fE24, d.fE24);
    copy(e.fE28, d.fE28);
    copy(e.fE32, d.fE32);
    copy(e.dwE36, d.dwE36);
    copy(e.dwE40, d.dwE40);
    copy(e.iE44, d.iE44);
    copy(e.dwE48, d.dwE48);
    copy(e.iE52, d.iE52);
    copy(e.iE56, d.iE56);
    copy(e.iE60, d.iE60);
    copy(e.afSun, d.afSun);
    copy(e.acPanorama1, d.acPanorama1);
    copy(e.acPanorama2, d.acPanorama2);
    copy(e.afPanorama[0], d.fPanorama10288);
    copy(e.afPanorama[1], d.fPanoramaAngle);
    copy(e.afPanorama[2], d.fPanoramaSize);
    copy(e.dwSceneColour, d.dwSceneColour);
    copy(e.fPanoramaValue, d.fPanoramaValue);
    copy(e.iAmbientCount, d.iAmbientCount);
    copy(e.axAmbient, d.axAmbient);
}

template <class T> void Assign(T& to, const T& from)
{
    // A byte copy also serves the array fields, which cannot be assigned with =. Both sides must
    // have the same type T, so a pair whose sizes differ does not compile.
    std::memcpy(&to, &from, sizeof(T));
}
}  // namespace

void VZ_Course2::ApplySettings()
{
    VZ_CourseEnvironment* pxEnvironment = VZ_CourseEnvironment::Get();
    if (!pxEnvironment) return;
    EachField(m_xSettings.m_xData, *pxEnvironment, [](auto& e, auto& d) { Assign(e, d); });
    // Only the entries in use are the course's sounds.
    VZ_CourseEnvironment& e = *pxEnvironment;
    // The count comes from the record and bounds the loop below, so it is clamped first: -3
    // becomes 0 and all the entries are blanked.
    e.iAmbientCount = std::max(0, std::min(e.iAmbientCount, VZCFileHeader::kMaxAmbient));
    for (INT i = e.iAmbientCount; i < VZCFileHeader::kMaxAmbient; ++i) e.axAmbient[i] = AmbientSoundEntry{};
    e.acPanorama1[259] = e.acPanorama2[259] = 0;
    VZ_Vector3 vSun;
    SphericalToVector(vSun, e.afSun[0], e.afSun[1], e.afSun[2]);
    const float fLength = vSun.Length();
    // The light runs against the sun's vector, at unit length: (0, 2, 0) has length 2, is scaled
    // by -0.5 and gives (0, -1, 0). A zero vector cannot be normalised, so the light then falls
    // straight down.
    e.vLightDirection = fLength > 0.0f ? vSun * (-1.0f / fLength) : VZ_Vector3(0.0f, -1.0f, 0.0f);
}

void VZ_Course2::StoreSettings()
{
    VZ_CourseEnvironment* pxEnvironment = VZ_CourseEnvironment::Get();
    if (!pxEnvironment) return;
    CourseSettingsPayload& d = m_xSettings.m_xData;
    // Taken before the copy below overwrites the record. ApplySettings blanked the environment's
    // unused entries, so without this a store would wipe them from the record too.
    AmbientSoundEntry axStored[VZCFileHeader::kMaxAmbient];
    std::memcpy(axStored, d.axAmbient, sizeof(axStored));
    EachField(d, *pxEnvironment, [](auto& e, auto& d) { Assign(d, e); });
    // Entries beyond the count stay in the file as they were.
    d.iAmbientCount = std::max(0, std::min(d.iAmbientCount, VZCFileHeader::kMaxAmbient));
    for (INT i = d.iAmbientCount; i < VZCFileHeader::kMaxAmbient; ++i) d.axAmbient[i] = axStored[i];
}

}  // namespace VZR

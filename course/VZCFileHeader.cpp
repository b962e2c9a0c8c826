/*
 * Fills the settings payload of a course file with defaults and brings it back into range after it
 * has been read from a stream. The constructor names the format to the base class and then sets
 * the defaults, so a new header is usable without a read. Read leaves the transfer to the base
 * class and afterwards repairs the texts and the ambient count in place. All of it works on the
 * one payload, m_xData, whose fixed-size text arrays are kept terminated throughout.
 */
#include "course/VZCFileHeader.h"

#include <cstring>

#include "foundation/VZ_Language.h"

namespace VZR {
namespace {
// Cuts the text to uCapacity - 1 characters and fills the rest with zeros, so nothing of a longer
// earlier text remains. With capacity 32 and "Links", elements 5 to 31 become 0. A capacity of 0
// writes nothing. Callers pass the capacity as a number, which must match the array.
void CopyText(WCHAR* pxOut, size_t uCapacity, const char16_t* pszText)
{
    size_t i = 0;
    for (; i + 1 < uCapacity && pszText[i]; ++i) pxOut[i] = pszText[i];
    for (; i < uCapacity; ++i) pxOut[i] = 0;
}

// The language's text, or the English one while no table holds it (before the tables load).
const char16_t* DefaultText(DWORD dwId, const char16_t* pszEnglish)
{
    // Null and an empty text both count as not found.
    const WCHAR* pszText = GetUIString(dwId);
    return pszText && pszText[0] ? pszText : pszEnglish;
}

// Takes N from the array itself, so a bare pointer won't compile. A text that already ends earlier
// reads the same afterwards.
template <size_t N> void Terminate(WCHAR (&acText)[N])
{
    acText[N - 1] = 0;
}
}  // namespace

VZCFileHeader::VZCFileHeader() : VZ_SaveData(kSize, "VZC", kVersion)
{
    for (AmbientSoundEntry& xEntry : m_xData.axAmbient) xEntry = AmbientSoundEntry{};
    SetDefaults();
}

// Can be called again on a header in use. Author and name take the language in force at the time
// of the call, and the settings ID is generated anew.
void VZCFileHeader::SetDefaults()
{
    CourseSettingsPayload& d = m_xData;
    CopyText(d.acAuthor, 128, DefaultText(1000202, u"Anonymous"));
    CopyText(d.acName, 128, DefaultText(1000201, u"Unnamed"));
    CopyText(d.acDescription, 256, u"");
    d.iReserved = 0;
    for (int i = 0; i < 4; ++i) d.aiPlayWords[i] = 0;
    d.aiPlayWords[4] = 1;
    d.aiPlayWords[5] = 1;
    d.fGravity = -9.81f;
    d.fAirDensity = 1.229f;
    d.fPlay1076 = 0.95f;
    d.fE16 = 0.5f;
    d.fE20 = 0.5f;
    d.iPlayWord7 = 0;
    d.fWind1092 = 0.0f;
    d.fPlay1096 = 0.0f;
    d.iE60 = 0;
    d.fE32 = 0.3f;
    d.fE24 = 32.0f;
    d.fE28 = 2.0f;
    d.dwSceneColour = 0xFF808080u;
    d.fPanoramaValue = 0.75f;
    d.fPlay1124 = -0.75f;
    d.iPlay1128 = 0;
    CopyText(d.acScenery, 260, u"");
    for (float& f : d.afScenery) f = 0.0f;
    CopyText(d.acScenery2, 260, u"");
    for (float& f : d.afEnvironment) f = 0.0f;
    d.afSun[0] = 1.0f;
    d.afSun[1] = 0.7853982f;
    d.afSun[2] = 0.7853982f;
    d.iE52 = 0;
    d.fE8 = 300.0f;
    d.iE56 = 1;
    d.iE44 = -64;
    d.dwE40 = 0xFF7C7FE8u;
    d.dwE36 = 0xFFC0C0C0u;
    d.dwE48 = 0xFFFFFFFFu;
    d.iEnvironmentWord = 0;
    for (auto& acFile : d.aacEnvironmentFiles) CopyText(acFile, 260, u"");
    d.aiPlayWords4840[0] = 0;
    d.aiPlayWords4840[1] = 0;
    d.dwPlayColour = 0xFF000000u;
    d.iPlay4852 = -1;
    d.iPlay4856 = 4;
    d.fPlay4860 = 25.0f;
    d.fPlay4864 = 0.0f;
    d.iPlay4868 = -1;
    d.iPlay4872 = 1;
    d.iPlay4876 = 0;
    d.xSettingsID.Generate();
    // An all-zero digest is what HasPassword reads as no password.
    std::memset(d.abyPasswordDigest, 0, sizeof(d.abyPasswordDigest));
    d.fPlay4928 = 0.0f;
    d.fPlay4932 = 0.0f;
    d.fE0 = 1.0f;
    d.fE4 = 1.0f;
    // Must agree with the size of kBirds and with the i < 3 test in the loop below.
    d.iAmbientCount = 3;
    static const char16_t* const kBirds[3] = {u"MISC\\[VZR] BIRDLOOP1.WAV", u"MISC\\[VZR] BIRDLOOP2.WAV",
                                              u"MISC\\[VZR] BIRDLOOP3.WAV"};
    for (int i = 0; i < kMaxAmbient; ++i) {
        AmbientSoundEntry& xEntry = d.axAmbient[i];
        // Every slot is emptied first, so those past the third keep nothing from earlier settings.
        xEntry = AmbientSoundEntry{};
        if (i < 3) {
            CopyText(xEntry.acFile, 260, kBirds[i]);
            xEntry.fMinDelay = 30.0f;
            xEntry.fMaxDelay = 120.0f;
        }
    }
    d.fWind9236 = 0.0f;
    d.iPlay9240 = 0;
    d.fNorth = 0.0f;
    CopyText(d.acPanorama1, 260, u"");
    CopyText(d.acPanorama2, 260, u"");
    d.fPanorama10288 = 0.0f;
    d.fPanoramaAngle = 0.0f;
    d.fPanoramaSize = 1.0f;
    d.iUpperCasePassword = 0;
    CopyText(d.acLogo, 260, u"");
    for (auto& acName : d.aacTeeSetNames) CopyText(acName, 32, u"");
    CopyText(d.acCompositeTexture, 260, u"");
    d.fPlay11664 = 0.5f;
    d.fBloomScale = 0.96f;
}

bool VZCFileHeader::Read(VZ_FileStream* pxStream)
{
    const bool bOk = VZ_SaveData::Read(pxStream);
    // Runs even when the base read fails, so the caller finds terminated texts and a count in
    // range either way.
    Sanitise();
    return bOk;
}

void VZCFileHeader::Sanitise()
{
    CourseSettingsPayload& d = m_xData;
    Terminate(d.acAuthor);
    Terminate(d.acName);
    Terminate(d.acDescription);
    Terminate(d.acScenery);
    Terminate(d.acScenery2);
    for (auto& acFile : d.aacEnvironmentFiles) Terminate(acFile);
    for (AmbientSoundEntry& xEntry : d.axAmbient) Terminate(xEntry.acFile);
    Terminate(d.acPanorama1);
    Terminate(d.acPanorama2);
    Terminate(d.acLogo);
    for (auto& acName : d.aacTeeSetNames) Terminate(acName);
    Terminate(d.acCompositeTexture);
    // Keeps loops that run up to the count inside axAmbient: -5 becomes 0, and anything above
    // kMaxAmbient becomes kMaxAmbient.
    if (d.iAmbientCount < 0) d.iAmbientCount = 0;
    if (d.iAmbientCount > kMaxAmbient) d.iAmbientCount = kMaxAmbient;
}

// ORs the digest's bytes together, so a single non-zero byte anywhere is enough: zeros and one
// 0x40 give 0x40, which is true.
bool VZCFileHeader::HasPassword() const
{
    BYTE byAny = 0;
    for (BYTE b : m_xData.abyPasswordDigest) byAny |= b;
    return byAny != 0;
}
}  // namespace VZR

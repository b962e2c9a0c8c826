/*
 * Holds the program's one settings record, fills it with defaults and moves it between memory and
 * the registry. LoadGameOptions sets the defaults first, lets TakeStoredGameOptions copy a checked
 * stored record over them, lowers the shader level with LimitToDeviceCaps and ends in
 * ApplyGameOptions, which hands the values to the target. The order matters: a short or refused
 * record leaves defaults in place, and the device limit must follow the copy because the stored
 * level may exceed what the present device supports. SaveGameOptions writes the record's bytes as
 * they are, so the struct's memory layout is the stored format.
 */
#include "foundation/VZ_GameOptions.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "foundation/IVZ_GameOptionsTarget.h"
#include "foundation/VZ_Log.h"
#include "platform/d3d9/VZD3D9Constants.h"
#include "platform/d3d9/VZD3D9Records.h"
#include "platform/input/VZPlatformKeyCodes.h"

namespace VZR {

// Size and version are read with a plain memcpy and no bytes are swapped; on a big-endian machine
// a stored version 8 would read as 0x08000000 and the record would be refused.
static_assert(std::endian::native == std::endian::little, "the record is stored as it lies in memory");

namespace {

constexpr const WCHAR* kOptionsUserKey = u"Software\\Tarvenn Games\\Zorvik 2010";
constexpr const WCHAR* kOptionsValue = u"Game Options";
constexpr const WCHAR* kLanguageValue = u"Lang";
// Doubles as the failure result of ReadLanguageIndex, so a stored 8 cannot be told from a missing
// value.
constexpr DWORD kNoLanguage = 8;
constexpr DWORD kHeaderBytes = 8;  // size and version

// The memset reaches the reserved and unused fields too, so records built alike compare equal byte
// for byte. Size and version come after it because it would wipe them.
VZ_GameOptions MakeEmptyRecord()
{
    VZ_GameOptions xRecord;
    std::memset(&xRecord, 0, sizeof xRecord);
    xRecord.m_iSize = VZ_GameOptions::kSize;
    xRecord.m_iVersion = VZ_GameOptions::kVersion;
    return xRecord;
}

// T is deduced from both arguments, so the value must have the exact element type: 0.1f for a
// FLOAT array, 1 for an INT array.
template <size_t N, class T> void Fill(T (&aValues)[N], T value)
{
    for (T& v : aValues) v = value;
}

void SetPattern5796(FLOAT (&afValues)[6])
{
    const FLOAT afPattern[6] = {0.0f, 0.0f, 300.0f, 300.0f, 0.0f, 50.0f};
    std::memcpy(afValues, afPattern, sizeof afPattern);
}

// A stored text may fill its field without a terminator. Writing zero to unit 259 bounds it: a
// text of up to 259 units survives whole, a longer one loses its last unit.
void TerminateTexts(VZ_GameOptions& xRecord)
{
    const int kLast = VZ_GameOptions::kTextLength - 1;
    for (auto& szText : xRecord.m_aszReservedText) szText[kLast] = 0;
    xRecord.m_szReservedText5276[kLast] = 0;
    xRecord.m_szReservedText6056[kLast] = 0;
    xRecord.m_szDefaultPlayer[kLast] = 0;
}

// These keys lie outside m_xKeyBindings, so FillUnbound does not reach them: a walking key stored
// as 0 stays 0 after loading.
void SetWalkingDefaults(VZ_GameOptions& xRecord)
{
    using namespace Platform;
    xRecord.m_uWalkForwardsKey = DIK_W;
    xRecord.m_uWalkBackwardsKey = DIK_S;
    xRecord.m_uStrafeLeftKey = DIK_A;
    xRecord.m_uStrafeRightKey = DIK_D;
    xRecord.m_uJumpKey = DIK_SPACE;
    xRecord.m_uSlowWalkKey = DIK_LSHIFT;
    xRecord.m_uSeventhWalkKey = DIK_T;
    xRecord.m_iFirstPersonWalking = 0;
    xRecord.m_iFirstPersonSpeed = 2;
}

// Expects a record that SetDefaults has just cleared; fields not named here or in the sibling
// helpers keep their zero.
void SetAudioAndViewDefaults(VZ_GameOptions& xRecord)
{
    SetPattern5796(xRecord.m_afReserved5796);
    xRecord.m_iCrowdSounds = 1;
    Fill(xRecord.m_afReserved5824, 0.1f);
    Fill(xRecord.m_afReserved5864, 50.0f);
    xRecord.m_iUnits = 0;
    xRecord.m_iBallCamera = 4;
    xRecord.m_fSoundVolume = 1.0f;
    xRecord.m_fMusicVolume = 0.5f;
    xRecord.m_i3DSound = 1;
    xRecord.m_fMouseSensitivity = 1.0f;
    xRecord.m_fReserved5964 = 1.0f;
    xRecord.m_iReserved5972 = 500;
    xRecord.m_iReserved5980 = 1;
    SetPattern5796(xRecord.m_afReserved6576);
}

// Bloom and depth of field follow the level: 0 gives 0 for both, 1 or 2 gives 1. LimitToDeviceCaps
// keeps to the same rule when it lowers the level to 0.
void SetGraphicsDefaults(VZ_GameOptions& xRecord, int iShaderModel)
{
    xRecord.m_iShadows = 1;
    xRecord.m_fTreeLod = 0.25f;
    xRecord.m_fObjectDrawDistance = 0.25f;
    xRecord.m_iGrass = 0;
    xRecord.m_fGrassDrawDistance = 0.25f;
    xRecord.m_fTerrainDetail = 0.5f;
    xRecord.m_iMaxTextureSize = 512;
    xRecord.m_iTextureBlending = 1;
    xRecord.m_iTreeDetail = 1;
    xRecord.m_iShaderModel = iShaderModel;
    xRecord.m_iReflections = 0;
    xRecord.m_fReflectionDrawDistance = 0.375f;
    xRecord.m_iReserved7204 = 2;
    xRecord.m_iBloom = iShaderModel > 0 ? 1 : 0;
    xRecord.m_iDepthOfField = iShaderModel > 0 ? 1 : 0;
}

void SetTailDefaults(VZ_GameOptions& xRecord)
{
    xRecord.m_iBallTrail = 1;
    xRecord.m_iReserved7380 = 4;
    xRecord.m_fContrast = 1.4f;
    xRecord.m_fBrightness = 0.6f;
    xRecord.m_iReserved7396 = 1;
    xRecord.m_fReserved7408 = 2.4384f;
    xRecord.m_fReserved7424 = 1.0f;
    // 60 degrees in radians, within the 1 to 90 degrees that HoldStoredValues allows.
    xRecord.m_fFieldOfView = 1.0471976f;
    xRecord.m_fReserved7432 = 1.0f;
    xRecord.m_iReserved7436 = 1;
    xRecord.m_fReserved7440 = 1.0f;
    xRecord.m_iReserved7452 = 2;
    Fill(xRecord.m_aiReserved7456, 1);
    xRecord.m_iReserved7472 = 1;
    xRecord.m_fReserved7480 = 1.0f;
    xRecord.m_iReserved7488 = 1;
    Fill(xRecord.m_aiReserved7496, 1);
}

void LogOptions(const VZ_GameOptions& x)
{
    LogMessage(u"\n---=== Game Options ===---\n");
    LogMessage(u"Crowd Sounds      = %d\n", x.m_iCrowdSounds);
    LogMessage(u"Units             = %d\n", x.m_iUnits);
    LogMessage(u"Sound Volume      = %.2f\n", static_cast<double>(x.m_fSoundVolume));
    LogMessage(u"Music Volume      = %.2f\n", static_cast<double>(x.m_fMusicVolume));
    LogMessage(u"3D Sound          = %d\n", x.m_i3DSound);
    LogMessage(u"Mouse Sensitivity = %.2f\n", static_cast<double>(x.m_fMouseSensitivity));
    LogMessage(u"Shadows           = %d\n", x.m_iShadows);
    LogMessage(u"Tree LOD          = %d\n", static_cast<int>(x.m_fTreeLod));
    LogMessage(u"Obj Draw Dist     = %.2f\n", static_cast<double>(x.m_fObjectDrawDistance));
    LogMessage(u"Grass On/Off      = %d\n", x.m_iGrass);
    LogMessage(u"Grass Draw Dist   = %.2f\n", static_cast<double>(x.m_fGrassDrawDistance));
    LogMessage(u"Terrain Detail    = %.2f\n", static_cast<double>(x.m_fTerrainDetail));
    LogMessage(u"Max texture Size  = %d\n", x.m_iMaxTextureSize);
    LogMessage(u"Blends On/Off     = %d\n", x.m_iTextureBlending);
    LogMessage(u"Tree Detail       = %d\n", x.m_iTreeDetail);
    LogMessage(u"Shader Model      = %d\n", x.m_iShaderModel);
    LogMessage(u"Reflect Options   = %x\n", x.m_iReflections);
    LogMessage(u"Reflect Draw Dist = %.2f\n", static_cast<double>(x.m_fReflectionDrawDistance));
    LogMessage(u"Bloom = %d\n", x.m_iBloom);
    LogMessage(u"Depth Of Field  = %d\n", x.m_iDepthOfField);
    LogMessage(u"---=== END GAME OPTIONS ===---\n\n");
}

}  // namespace

// Built on the first call, so no static initialisation order matters. Callers share the reference:
// a change made through it is what SaveGameOptions later writes.
VZ_GameOptions& GetGameOptions()
{
    static VZ_GameOptions s_xOptions = MakeEmptyRecord();
    return s_xOptions;
}

int GetShaderModelLevel(const D3DCAPS9* pxCaps)
{
    if (!pxCaps) return 0;
    // The version words carry the major number above the minor one, so a plain comparison orders
    // them. Vertex and pixel words have different high halves and must be compared with their own
    // macro. Vertex 3.0 with pixel 2.0 fails here and gives level 1 below.
    const bool bVersion3 =
        pxCaps->VertexShaderVersion >= D3DVS_VERSION(3, 0) && pxCaps->PixelShaderVersion >= D3DPS_VERSION(3, 0);
    if (bVersion3) return 2;
    const bool bVersion2 =
        pxCaps->VertexShaderVersion >= D3DVS_VERSION(2, 0) && pxCaps->PixelShaderVersion >= D3DPS_VERSION(2, 0);
    return bVersion2 ? 1 : 0;
}

void VZ_GameOptions::SetDefaults(const D3DCAPS9* pxCaps)
{
    // Saved before the whole record is overwritten, so the caller must have set both fields
    // beforehand; MakeEmptyRecord does.
    const INT iSize = m_iSize;
    const INT iVersion = m_iVersion;
    *this = MakeEmptyRecord();
    m_iSize = iSize;
    m_iVersion = iVersion;
    Fill(m_aiReservedTextFlags, 1);
    SetWalkingDefaults(*this);
    SetAudioAndViewDefaults(*this);
    SetGraphicsDefaults(*this, GetShaderModelLevel(pxCaps));
    m_xKeyBindings.SetDefaults();
    SetTailDefaults(*this);
}

void VZ_GameOptions::LimitToDeviceCaps(const D3DCAPS9* pxCaps)
{
    if (!pxCaps) return;
    const bool bBelow3 =
        pxCaps->VertexShaderVersion < D3DVS_VERSION(3, 0) || pxCaps->PixelShaderVersion < D3DPS_VERSION(3, 0);
    const bool bBelow2 =
        pxCaps->VertexShaderVersion < D3DVS_VERSION(2, 0) || pxCaps->PixelShaderVersion < D3DPS_VERSION(2, 0);
    // The two tests run in sequence so that one call can drop two levels: a stored 2 on a device
    // with 1.1 shaders becomes 1 here and 0 on the next line. A level is never raised.
    if (m_iShaderModel == 2 && bBelow3) m_iShaderModel = 1;
    if (m_iShaderModel == 1 && bBelow2) m_iShaderModel = 0;
    if (m_iShaderModel == 0) {
        m_iBloom = 0;
        m_iDepthOfField = 0;
    }
}

namespace {

// A stored float: its default when it is not a number or infinite, else held to its range.
void HoldFloat(FLOAT& fValue, FLOAT fDefault, FLOAT fMin, FLOAT fMax)
{
    // The finite test must come first: comparisons with NaN are false, so std::clamp would hand
    // NaN back unchanged. Infinity takes the default as well, not the nearer limit.
    if (!std::isfinite(fValue)) fValue = fDefault;
    else fValue = std::clamp(fValue, fMin, fMax);
}

void HoldInt(INT& iValue, INT iMin, INT iMax)
{
    iValue = std::clamp(iValue, iMin, iMax);
}

// Every stored value with a known range is held to it as it is read: the readers convert and
// step them unchecked (a tree detail of INT_MAX overflowing, a distance of NaN).
void HoldStoredValues(VZ_GameOptions& x, const VZ_GameOptions& xDefaults)
{
    HoldFloat(x.m_fSoundVolume, xDefaults.m_fSoundVolume, 0.0f, 1.0f);
    HoldFloat(x.m_fMusicVolume, xDefaults.m_fMusicVolume, 0.0f, 1.0f);
    HoldFloat(x.m_fMouseSensitivity, xDefaults.m_fMouseSensitivity, 0.05f, 20.0f);
    HoldFloat(x.m_fTreeLod, xDefaults.m_fTreeLod, 0.0f, 1.0f);
    HoldFloat(x.m_fObjectDrawDistance, xDefaults.m_fObjectDrawDistance, 0.0f, 1.0f);
    HoldFloat(x.m_fGrassDrawDistance, xDefaults.m_fGrassDrawDistance, 0.0f, 1.0f);
    HoldFloat(x.m_fTerrainDetail, xDefaults.m_fTerrainDetail, 0.0f, 1.0f);
    HoldFloat(x.m_fReflectionDrawDistance, xDefaults.m_fReflectionDrawDistance, 0.0f, 1.0f);
    HoldFloat(x.m_fEditorTerrainDetail, xDefaults.m_fEditorTerrainDetail, 0.0f, 2000.0f);
    HoldFloat(x.m_fContrast, xDefaults.m_fContrast, 0.1f, 3.0f);
    HoldFloat(x.m_fBrightness, xDefaults.m_fBrightness, 0.2f, 5.0f);
    // 1 to 90 degrees in radians.
    HoldFloat(x.m_fFieldOfView, xDefaults.m_fFieldOfView, 0.017453292f, 1.5707964f);
    HoldInt(x.m_iShadows, 0, 3);
    HoldInt(x.m_iTreeDetail, 0, 2);
    HoldInt(x.m_iShaderModel, 0, 2);
    HoldInt(x.m_iUnits, 0, 1);
    // Three flag bits, 1 + 2 + 4 = 7. The value is clamped, not masked, so 9 becomes 7 and a
    // negative value 0.
    HoldInt(x.m_iReflections, 0, 7);
    HoldInt(x.m_iMaxTextureSize, 1, 16384);
    HoldInt(x.m_iFirstPersonSpeed, 0, 100);
}

}  // namespace

bool TakeStoredGameOptions(const BYTE* pData, DWORD dwBytes, DWORD dwType, VZ_GameOptions& xRecord)
{
    // The upper bound matters as much as the lower: the copy below goes into a record of exactly
    // this size.
    if (!pData || dwType != Platform::REG_BINARY || dwBytes < kHeaderBytes || dwBytes > sizeof(VZ_GameOptions))
        return false;
    INT iStoredSize = 0;
    INT iStoredVersion = 0;
    std::memcpy(&iStoredSize, pData, sizeof iStoredSize);
    std::memcpy(&iStoredVersion, pData + sizeof iStoredSize, sizeof iStoredVersion);
    // The size field decides how much is copied: it must cover the header and lie within what
    // was actually read.
    if (iStoredVersion != VZ_GameOptions::kVersion) return false;
    // The signed comparison comes first to catch negative sizes. A size of 7000 with 7504 bytes
    // read passes, and 7000 bytes are copied.
    if (iStoredSize < static_cast<INT>(kHeaderBytes) || static_cast<DWORD>(iStoredSize) > dwBytes) return false;
    // Taken before the copy overwrites the record; HoldStoredValues falls back on these values for
    // floats that are not finite.
    const VZ_GameOptions xBefore = xRecord;
    std::memcpy(&xRecord, pData, static_cast<size_t>(iStoredSize));
    // The copy brought in the stored size, perhaps 7000; the merged record is complete again and
    // must say so before it is saved.
    xRecord.m_iSize = VZ_GameOptions::kSize;
    xRecord.m_iVersion = VZ_GameOptions::kVersion;
    TerminateTexts(xRecord);
    HoldStoredValues(xRecord, xBefore);
    return true;
}

bool LoadGameOptions(const D3DCAPS9* pxCaps, IVZ_GameOptionsTarget* pxTarget)
{
    // Serves as the read buffer, apart from the live record, so that nothing reaches the live one
    // before TakeStoredGameOptions has checked it.
    VZ_GameOptions xStored = MakeEmptyRecord();
    xStored.SetDefaults(pxCaps);
    VZ_GameOptions& xOptions = GetGameOptions();
    xOptions.SetDefaults(pxCaps);

    bool bTaken = false;
    Platform::RegistryKey xKey;
    if (xKey.Open(Platform::RegistryRoot::CurrentUser, kOptionsUserKey)) {
        DWORD dwType = Platform::REG_NONE;
        DWORD dwBytes = sizeof xStored;
        const auto eResult = xKey.QueryValue(kOptionsValue, &dwType, &xStored, &dwBytes);
        if (eResult == Platform::RegistryResult::Ok)
            bTaken = TakeStoredGameOptions(reinterpret_cast<const BYTE*>(&xStored), dwBytes, dwType, xOptions);
    }
    xOptions.LimitToDeviceCaps(pxCaps);
    ApplyGameOptions(pxTarget);
    return bTaken;
}

// Writes the live record as it stands, including a shader level lowered for the device and keys
// filled in by ApplyGameOptions.
Platform::RegistryResult SaveGameOptions()
{
    Platform::RegistryKey xKey;
    if (!xKey.Create(Platform::RegistryRoot::CurrentUser, kOptionsUserKey)) return Platform::RegistryResult::Failed;
    const VZ_GameOptions& xOptions = GetGameOptions();
    return xKey.SetValue(kOptionsValue, Platform::REG_BINARY, &xOptions, sizeof xOptions);
}

// Linear in the option: the default 0.25 gives 300 + 2200 * 0.25 = 850.
float GetObjectDrawDistance(float fOption)
{
    return 300.0f + (2500.0f - 300.0f) * fOption;
}

// The default 0.375 gives 0.375 * 400 + 100 = 250.
float GetReflectionDrawDistance(float fOption)
{
    return fOption * 400.0f + 100.0f;
}

float GetTreeLodDistance(float fOption)
{
    return 100.0f + (500.0f - 100.0f) * fOption;
}

// Level 0 overrides the option. Option 3 gives 3 maps at level 2 but 2 at level 1; an option
// outside 1 to 3 gives none.
int GetShadowMapCount(int iShadowsOption, int iShaderModel)
{
    if (iShaderModel == 0) return 0;
    switch (iShadowsOption) {
    case 1:
        return 1;
    case 2:
        return 2;
    case 3:
        return iShaderModel == 1 ? 2 : 3;
    default:
        return 0;
    }
}

void ApplyGameOptions(IVZ_GameOptionsTarget* pxTarget)
{
    VZ_GameOptions& x = GetGameOptions();
    // The target answers with the level it really uses, which may differ from the option. The
    // shadow map count follows that answer; the record keeps its own level.
    const int iShaderModel = pxTarget ? pxTarget->VSetShaderModel(x.m_iShaderModel) : x.m_iShaderModel;
    if (pxTarget) {
        pxTarget->VSetGrassDrawDistance(x.m_fGrassDrawDistance);
        pxTarget->VSetDrawDistance(GetObjectDrawDistance(x.m_fObjectDrawDistance));
        pxTarget->VSetReflectionDrawDistance(GetReflectionDrawDistance(x.m_fReflectionDrawDistance));
        pxTarget->VSetTreeLodDistance(GetTreeLodDistance(x.m_fTreeLod));
        pxTarget->VSetShadowMapCount(GetShadowMapCount(x.m_iShadows, iShaderModel));
        pxTarget->VSetMusicVolume(x.m_fMusicVolume);
        pxTarget->VSetSoundVolume(x.m_fSoundVolume);
        pxTarget->VSet3DSound(x.m_i3DSound != 0);
        pxTarget->VSetMouseSensitivity(x.m_fMouseSensitivity);
        pxTarget->VSetMaxTextureSize(x.m_iMaxTextureSize);
        // The option counts from 0, the target from 1: 0, 1 and 2 go over as 1, 2 and 3.
        pxTarget->VSetTreeDetailLevel(x.m_iTreeDetail + 1);
        pxTarget->VReloadEffects();
        pxTarget->VSetHeightLayerDetail(x.m_fEditorTerrainDetail);
    }
    // Changes the record itself and runs without a target too, so the filled keys are saved later.
    x.m_xKeyBindings.FillUnbound();
    if (pxTarget) pxTarget->VSetCameraFieldOfView(x.m_fFieldOfView);
    LogOptions(x);
}

// Stores the level without clamping, so the caller must keep it within 0 to 1. The record changes
// even without a target.
void SetSoundVolumeOption(float fLevel, IVZ_GameOptionsTarget* pxTarget)
{
    VZ_GameOptions& x = GetGameOptions();
    x.m_fSoundVolume = fLevel;
    if (!pxTarget) return;
    pxTarget->VSetSoundVolume(fLevel);
    pxTarget->VSetMusicVolume(x.m_fMusicVolume);
    pxTarget->VSet3DSound(x.m_i3DSound != 0);
}

void SetMusicVolumeOption(float fLevel, IVZ_GameOptionsTarget* pxTarget)
{
    VZ_GameOptions& x = GetGameOptions();
    x.m_fMusicVolume = fLevel;
    if (!pxTarget) return;
    pxTarget->VSetMusicVolume(fLevel);
    pxTarget->VSetSoundVolume(x.m_fSoundVolume);
    pxTarget->VSet3DSound(x.m_i3DSound != 0);
}

DWORD ReadLanguageIndex()
{
    Platform::RegistryKey xKey;
    if (!xKey.Open(Platform::RegistryRoot::CurrentUser, kOptionsUserKey)) return kNoLanguage;
    DWORD dwIndex = kNoLanguage;
    // A value that cannot be read as a number counts as none. The index is returned without a
    // range check.
    if (xKey.GetDword(kLanguageValue, dwIndex) != Platform::RegistryResult::Ok) return kNoLanguage;
    return dwIndex;
}

bool WriteLanguageIndex(DWORD index)
{
    Platform::RegistryKey xKey;
    if (!xKey.Create(Platform::RegistryRoot::CurrentUser, kOptionsUserKey)) return false;
    return xKey.SetDword(kLanguageValue, index) == Platform::RegistryResult::Ok;
}

}  // namespace VZR

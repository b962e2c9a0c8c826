// The user's settings record: audio levels, mouse sensitivity, units, the ball camera, graphics
// quality, the first-person walking keys and the 38 action bindings. One program-wide record
// (GetGameOptions) that every subsystem reads directly; loaded from the registry at start-up,
// applied to the renderer, audio and world, changed in place by the option dialogs, written back
// at shutdown.
//
// Stored byte for byte as the binary value "Game Options" (7504 bytes, version 8) under the
// per-user key "Software\\Tarvenn Games\\Zorvik 2010"; the struct below is that layout (little-
// endian, every gap an explicit reserved field, so copying its bytes writes no padding). Offsets
// are checked below. Reserved fields keep their defaults so that records stay interchangeable.
//
// Thread: main thread only; the record has no lock.
#pragma once

#include <cstddef>
#include <type_traits>

#include "VZTypes.h"
#include "foundation/VZ_KeyBindings.h"
#include "platform/VZPlatformRegistry.h"

struct D3DCAPS9;

namespace VZR {

class IVZ_GameOptionsTarget;

struct VZ_GameOptions {
    static constexpr INT kSize = 7504;
    static constexpr INT kVersion = 8;
    static constexpr int kTextLength = 260;

    // Every default of the layout and the binding defaults (size and version stay as they
    // are). The shader model, bloom and depth of field come from the device's capabilities;
    // null caps: no device (level 0).
    void SetDefaults(const D3DCAPS9* pxCaps);
    // Lowers the shader model to what the device supports (bloom and depth of field off at
    // level 0). Null caps change nothing.
    void LimitToDeviceCaps(const D3DCAPS9* pxCaps);

    INT m_iSize;                               // 0
    INT m_iVersion;                            // 4
    WCHAR m_aszReservedText[10][kTextLength];  // 8
    INT m_aiReservedTextFlags[10];             // 5208, 1 each
    WORD m_uWalkForwardsKey;                   // 5248, DirectInput codes
    WORD m_uWalkBackwardsKey;                  // 5250
    WORD m_uStrafeLeftKey;                     // 5252
    WORD m_uStrafeRightKey;                    // 5254
    WORD m_uJumpKey;                           // 5256, acts when it goes down
    WORD m_uSlowWalkKey;                       // 5258, halves speed and step while held
    WORD m_uSeventhWalkKey;                    // 5260, no current reader
    WORD m_uUnused5262;
    INT m_iFirstPersonWalking;  // 5264
    INT m_iFirstPersonSpeed;    // 5268, speed limit 2 x level + 2
    INT m_iUnused5272;
    WCHAR m_szReservedText5276[kTextLength];  // 5276
    FLOAT m_afReserved5796[6];                // 5796: 0, 0, 300, 300, 0, 50
    INT m_iCrowdSounds;                       // 5820
    FLOAT m_afReserved5824[10];               // 5824, 0.1 each
    FLOAT m_afReserved5864[10];               // 5864, 50 each
    INT m_iUnused5904;
    INT m_iUnits;  // 5908: 0 imperial, 1 metric
    INT m_aiUnused5912[2];
    INT m_aiReserved5920[3];    // 5920
    INT m_iBallCamera;          // 5932
    FLOAT m_fSoundVolume;       // 5936, 0 to 1
    FLOAT m_fMusicVolume;       // 5940, 0 to 1
    INT m_i3DSound;             // 5944
    FLOAT m_fMouseSensitivity;  // 5948
    INT m_aiUnused5952[3];
    FLOAT m_fReserved5964;  // 5964, 1.0
    INT m_iUnused5968;
    INT m_iReserved5972;  // 5972, 500
    INT m_iReserved5976;  // 5976, 0
    INT m_iReserved5980;  // 5980, 1
    INT m_aiUnused5984[18];
    WCHAR m_szReservedText6056[kTextLength];  // 6056
    FLOAT m_afReserved6576[6];                // 6576: 0, 0, 300, 300, 0, 50
    INT m_iDxfSetting6600;                    // 6600, remembered between DXF imports
    FLOAT m_fReserved6604;                    // 6604
    INT m_iDxfSetting6608;                    // 6608, remembered between DXF imports
    INT m_aiUnused6612[2];
    WCHAR m_szDefaultPlayer[kTextLength];  // 6620, the default player's profile file
    INT m_iShadows;                        // 7140: 0 off, 1, 2 or 3
    INT m_iUnused7144;
    FLOAT m_fTreeLod;             // 7148, 0 to 1
    FLOAT m_fObjectDrawDistance;  // 7152, 0 to 1
    INT m_iGrass;                 // 7156
    FLOAT m_fGrassDrawDistance;   // 7160, 0 to 1
    FLOAT m_fTerrainDetail;       // 7164, 0 to 1
    INT m_iMaxTextureSize;        // 7168, texels
    INT m_iTextureBlending;       // 7172
    INT m_iTreeDetail;            // 7176: 0, 1 or 2
    INT m_iUnused7180;
    INT m_iShaderModel;               // 7184: 0, 1 or 2 (DirectX 7, 8, 9)
    INT m_iReflections;               // 7188: bits 1 layer, 2 terrain, 4 objects
    FLOAT m_fReflectionDrawDistance;  // 7192, 0 to 1
    INT m_aiReserved7196[2];          // 7196, 0
    INT m_iReserved7204;              // 7204, 2
    INT m_iBloom;                     // 7208
    INT m_iDepthOfField;              // 7212
    VZ_KeyBindings m_xKeyBindings;    // 7216
    INT m_iBallTrail;                 // 7368
    FLOAT m_fEditorTerrainDetail;     // 7372, 0 to 2000
    INT m_iReserved7376;              // 7376, 0
    INT m_iReserved7380;              // 7380, 4
    FLOAT m_fReserved7384;            // 7384, 0
    FLOAT m_fContrast;                // 7388, 0.1 to 3.0
    FLOAT m_fBrightness;              // 7392, 0.2 to 5.0
    INT m_iReserved7396;              // 7396, 1
    INT m_aiReserved7400[2];          // 7400, 0
    FLOAT m_fReserved7408;            // 7408, 2.4384
    INT m_iReserved7412;              // 7412, 0
    FLOAT m_fReserved7416;            // 7416, 0
    INT m_iReserved7420;              // 7420, 0
    FLOAT m_fReserved7424;            // 7424, 1.0
    FLOAT m_fFieldOfView;             // 7428, radians
    FLOAT m_fReserved7432;            // 7432, 1.0
    INT m_iReserved7436;              // 7436, 1
    FLOAT m_fReserved7440;            // 7440, 1.0
    INT m_iUnused7444;
    INT m_iReserved7448;      // 7448, 0
    INT m_iReserved7452;      // 7452, 2
    INT m_aiReserved7456[3];  // 7456, 1 each
    INT m_iReserved7468;      // 7468, 0
    INT m_iReserved7472;      // 7472, 1
    INT m_iReserved7476;      // 7476, 0
    FLOAT m_fReserved7480;    // 7480, 1.0
    INT m_iReserved7484;      // 7484, 0
    INT m_iReserved7488;      // 7488, 1
    FLOAT m_fReserved7492;    // 7492, 0
    INT m_aiReserved7496[2];  // 7496, 1 each
};

static_assert(sizeof(VZ_GameOptions) == VZ_GameOptions::kSize, "stored options record");
static_assert(std::is_trivially_copyable_v<VZ_GameOptions> && std::is_standard_layout_v<VZ_GameOptions>);
static_assert(offsetof(VZ_GameOptions, m_aiReservedTextFlags) == 5208);
static_assert(offsetof(VZ_GameOptions, m_uWalkForwardsKey) == 5248);
static_assert(offsetof(VZ_GameOptions, m_uSeventhWalkKey) == 5260);
static_assert(offsetof(VZ_GameOptions, m_iFirstPersonWalking) == 5264);
static_assert(offsetof(VZ_GameOptions, m_szReservedText5276) == 5276);
static_assert(offsetof(VZ_GameOptions, m_afReserved5796) == 5796);
static_assert(offsetof(VZ_GameOptions, m_iCrowdSounds) == 5820);
static_assert(offsetof(VZ_GameOptions, m_afReserved5864) == 5864);
static_assert(offsetof(VZ_GameOptions, m_iUnits) == 5908);
static_assert(offsetof(VZ_GameOptions, m_aiReserved5920) == 5920);
static_assert(offsetof(VZ_GameOptions, m_iBallCamera) == 5932);
static_assert(offsetof(VZ_GameOptions, m_fMouseSensitivity) == 5948);
static_assert(offsetof(VZ_GameOptions, m_fReserved5964) == 5964);
static_assert(offsetof(VZ_GameOptions, m_iReserved5972) == 5972);
static_assert(offsetof(VZ_GameOptions, m_iReserved5980) == 5980);
static_assert(offsetof(VZ_GameOptions, m_szReservedText6056) == 6056);
static_assert(offsetof(VZ_GameOptions, m_afReserved6576) == 6576);
static_assert(offsetof(VZ_GameOptions, m_iDxfSetting6608) == 6608);
static_assert(offsetof(VZ_GameOptions, m_szDefaultPlayer) == 6620);
static_assert(offsetof(VZ_GameOptions, m_iShadows) == 7140);
static_assert(offsetof(VZ_GameOptions, m_fTreeLod) == 7148);
static_assert(offsetof(VZ_GameOptions, m_iTreeDetail) == 7176);
static_assert(offsetof(VZ_GameOptions, m_iShaderModel) == 7184);
static_assert(offsetof(VZ_GameOptions, m_iDepthOfField) == 7212);
static_assert(offsetof(VZ_GameOptions, m_xKeyBindings) == 7216);
static_assert(offsetof(VZ_GameOptions, m_iBallTrail) == 7368);
static_assert(offsetof(VZ_GameOptions, m_fContrast) == 7388);
static_assert(offsetof(VZ_GameOptions, m_fReserved7408) == 7408);
static_assert(offsetof(VZ_GameOptions, m_fFieldOfView) == 7428);
static_assert(offsetof(VZ_GameOptions, m_iReserved7448) == 7448);
static_assert(offsetof(VZ_GameOptions, m_aiReserved7456) == 7456);
static_assert(offsetof(VZ_GameOptions, m_fReserved7492) == 7492);
static_assert(offsetof(VZ_GameOptions, m_aiReserved7496) == 7496);

// The program's record: size 7504, version 8 and every other byte zero until the defaults or
// the registry fill it.
VZ_GameOptions& GetGameOptions();

// The shader-model level the device supports: 2 when both vertex and pixel shader versions are
// at least 3.0, 1 when both are at least 2.0, else 0 (and 0 without caps).
int GetShaderModelLevel(const D3DCAPS9* pxCaps);

// Takes a stored record (the bytes read, at most 7504, and the value's type) into the record:
// a version-8 record of 7504 bytes whole, a shorter one (its size field between the header and
// the bytes read) over the record's contents with size and version set to 7504 and 8. Anything
// else leaves the record untouched and returns false. Stored texts are cut to their fields;
// stored values with a known range are held to it (one that is not a finite number takes the
// record's value from before).
bool TakeStoredGameOptions(const BYTE* pData, DWORD dwBytes, DWORD dwType, VZ_GameOptions& xRecord);

// Start-up: defaults, then the registry's record when it is valid (true), then the device
// limits and ApplyGameOptions. Caps: the device's (null without a device); target: the
// subsystems that take the options (null: only the record's own steps run).
bool LoadGameOptions(const D3DCAPS9* pxCaps, IVZ_GameOptionsTarget* pxTarget);
// Shutdown: writes the record as "Game Options" (REG_BINARY, 7504 bytes), creating the key.
Platform::RegistryResult SaveGameOptions();
// Hands the options to every subsystem in the fixed order, fills unbound keys and logs the
// values.
void ApplyGameOptions(IVZ_GameOptionsTarget* pxTarget);

void SetSoundVolumeOption(float fLevel, IVZ_GameOptionsTarget* pxTarget);
void SetMusicVolumeOption(float fLevel, IVZ_GameOptionsTarget* pxTarget);

// The stored language index "Lang" (a 32-bit number), 8 when there is none.
DWORD ReadLanguageIndex();
// Stores it (the per-user key is created when missing); false when it could not be written.
bool WriteLanguageIndex(DWORD index);

// The derived values ApplyGameOptions hands over.
float GetObjectDrawDistance(float fOption);      // 300 to 2500 metres
float GetReflectionDrawDistance(float fOption);  // 100 to 500 metres
float GetTreeLodDistance(float fOption);         // 100 to 500 metres
int GetShadowMapCount(int iShadowsOption, int iShaderModel);

}  // namespace VZR

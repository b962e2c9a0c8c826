// DirectSound's plain records, flags and result codes, with the platform's numeric values:
// the sound-effect table stores buffer capability bits, and volumes are hundredths of a
// decibel (-10000 silent, 0 full) throughout the game.
//
// Vectors are in DirectSound's left-handed frame (+x right, +y up, +z ahead), the game's own;
// the OpenAL stand-in converts at its boundary. Plain values; any thread.
#pragma once

#include "VZTypes.h"
#include "platform/d3d9/VZD3D9Records.h"

// --- Results -------------------------------------------------------------------------------

#define DS_OK S_OK
// Success: the 3D algorithm asked for was replaced by another.
#define DS_NO_VIRTUALIZATION ((HRESULT)0x0878000AL)
#define DSERR_INVALIDPARAM E_INVALIDARG
#define DSERR_OUTOFMEMORY E_OUTOFMEMORY
#define DSERR_NOINTERFACE ((HRESULT)0x80004002L)
#define DSERR_CONTROLUNAVAIL ((HRESULT)0x8878001EL)
#define DSERR_INVALIDCALL ((HRESULT)0x88780032L)
#define DSERR_BADFORMAT ((HRESULT)0x88780064L)
#define DSERR_NODRIVER ((HRESULT)0x88780078L)
#define DSERR_BUFFERLOST ((HRESULT)0x88780096L)

// --- Buffer capabilities (DSBUFFERDESC::dwFlags) --------------------------------------------

#define DSBCAPS_PRIMARYBUFFER 0x00000001
#define DSBCAPS_STATIC 0x00000002
#define DSBCAPS_LOCHARDWARE 0x00000004
#define DSBCAPS_LOCSOFTWARE 0x00000008
#define DSBCAPS_CTRL3D 0x00000010
#define DSBCAPS_CTRLFREQUENCY 0x00000020
#define DSBCAPS_CTRLPAN 0x00000040
#define DSBCAPS_CTRLVOLUME 0x00000080
#define DSBCAPS_CTRLFX 0x00000200
#define DSBCAPS_GETCURRENTPOSITION2 0x00010000
#define DSBCAPS_MUTE3DATMAXDISTANCE 0x00020000

// --- Status, play and lock flags --------------------------------------------------------------

#define DSBSTATUS_PLAYING 0x00000001
#define DSBSTATUS_BUFFERLOST 0x00000002
#define DSBSTATUS_LOOPING 0x00000004

#define DSBPLAY_LOOPING 0x00000001

#define DSBLOCK_FROMWRITECURSOR 0x00000001
#define DSBLOCK_ENTIREBUFFER 0x00000002

// --- Cooperative levels -------------------------------------------------------------------------

#define DSSCL_NORMAL 1
#define DSSCL_PRIORITY 2
#define DSSCL_EXCLUSIVE 3
#define DSSCL_WRITEPRIMARY 4

// --- Ranges ----------------------------------------------------------------------------------

#define DSBVOLUME_MIN (-10000)
#define DSBVOLUME_MAX 0
#define DSBPAN_LEFT (-10000)
#define DSBPAN_CENTER 0
#define DSBPAN_RIGHT 10000
#define DSBFREQUENCY_ORIGINAL 0
#define DSBFREQUENCY_MIN 100
#define DSBFREQUENCY_MAX 200000
#define DSBSIZE_MIN 4
#define DSBSIZE_MAX 0x0FFFFFFF

// --- 3D --------------------------------------------------------------------------------------

#define DS3D_IMMEDIATE 0x00000000
#define DS3D_DEFERRED 0x00000001

#define DS3DMODE_NORMAL 0x00000000
#define DS3DMODE_HEADRELATIVE 0x00000001
#define DS3DMODE_DISABLE 0x00000002

#define DS3D_DEFAULTMINDISTANCE 1.0f
#define DS3D_DEFAULTMAXDISTANCE 1000000000.0f
#define DS3D_DEFAULTCONEANGLE 360
#define DS3D_DEFAULTDISTANCEFACTOR 1.0f
#define DS3D_DEFAULTROLLOFFFACTOR 1.0f
#define DS3D_DEFAULTDOPPLERFACTOR 1.0f

// --- Records ------------------------------------------------------------------------------------

#define WAVE_FORMAT_PCM 1

// The wave format as WAV files and the game's sound records store it: 18 bytes, no padding.
#pragma pack(push, 1)
struct WAVEFORMATEX {
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
    WORD wBitsPerSample;
    WORD cbSize;  // bytes of format-specific data after these 18
};
#pragma pack(pop)
static_assert(sizeof(WAVEFORMATEX) == 18, "wave format is 18 bytes");

struct DSBUFFERDESC {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwBufferBytes;  // 0 for the primary buffer
    DWORD dwReserved;
    WAVEFORMATEX* lpwfxFormat;  // null for the primary buffer
    GUID guid3DAlgorithm;
};

struct DS3DBUFFER {
    DWORD dwSize;
    D3DVECTOR vPosition;
    D3DVECTOR vVelocity;
    DWORD dwInsideConeAngle;   // degrees
    DWORD dwOutsideConeAngle;  // degrees
    D3DVECTOR vConeOrientation;
    LONG lConeOutsideVolume;  // hundredths of a decibel
    float flMinDistance;
    float flMaxDistance;
    DWORD dwMode;
};
static_assert(sizeof(DS3DBUFFER) == 64, "3D buffer record is 64 bytes");

struct DS3DLISTENER {
    DWORD dwSize;
    D3DVECTOR vPosition;
    D3DVECTOR vVelocity;
    D3DVECTOR vOrientFront;
    D3DVECTOR vOrientTop;
    float flDistanceFactor;  // metres per unit
    float flRolloffFactor;
    float flDopplerFactor;
};
static_assert(sizeof(DS3DLISTENER) == 64, "listener record is 64 bytes");

// --- Identifiers --------------------------------------------------------------------------------

// 3D algorithms a buffer may ask for; the stand-in mixes every 3D buffer the same way.
inline constexpr GUID DS3DALG_DEFAULT = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
inline constexpr GUID DS3DALG_HRTF_FULL = {
    0xC2413340, 0x1C1B, 0x11D2, {0x94, 0xF5, 0x00, 0xC0, 0x4F, 0xC2, 0x8A, 0xCA}};

// Interfaces a buffer hands out through QueryInterface.
inline constexpr GUID IID_IDirectSoundBuffer8 = {
    0x565A5A01, 0x0001, 0x4E56, {0x5A, 0x52, 0x53, 0x4E, 0x44, 0x00, 0x00, 0x01}};
inline constexpr GUID IID_IDirectSound3DBuffer8 = {
    0x565A5A01, 0x0002, 0x4E56, {0x5A, 0x52, 0x53, 0x4E, 0x44, 0x00, 0x00, 0x02}};
inline constexpr GUID IID_IDirectSound3DListener8 = {
    0x565A5A01, 0x0003, 0x4E56, {0x5A, 0x52, 0x53, 0x4E, 0x44, 0x00, 0x00, 0x03}};

inline bool IsEqualGUID(const GUID& a, const GUID& b)
{
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
    for (int i = 0; i < 8; ++i) {
        if (a.Data4[i] != b.Data4[i]) return false;
    }
    return true;
}

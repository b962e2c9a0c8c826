// VZ_GolfTemplate_SaveData: the saved record "TMPL" of a surface template, version 3, 4612
// bytes, in the templates section of a course file. Wide texts are UTF-16 code units,
// terminated within their field.
//
//   offset  size  field
//   0       16    SaveChunkHeader (4612, "TMPL", 3, copy of the word at 16)
//   16      28    template identifier (VZ_UniqueID)
//   44      128   name, 64 wide characters
//   172     520   texture path, 260 wide characters
//   692     520   collision sound path
//   1212    520   footstep sound path
//   1732    1068  reserved (zeros)
//   2800    4     int32 blend-edges on
//   2804    4     float blend distance
//   2808    4     float blend variance
//   2812    520   blend texture path
//   3332    20    normal KineticFriction, CoR, MinPower, MaxPower, CollisionScalar (floats)
//   3352    8     reserved (zeros)
//   3360    4     normal SpinPurchase
//   3364    64    lie text, 32 wide characters
//   3428    4     int32 hole-spline type
//   3432    4     int32 playable flag: written 1; read only from records older than version 3
//   3436    16    int32 hazard markers on; floats height, width, spacing
//   3452    520   hazard marker texture path
//   3972    12    int32 cladding on; floats width, angle
//   3984    520   cladding texture path
//   4504    4     int32 feature (SurfaceFeature)
//   4508    4     int32 Translucency
//   4512    4     int32 Colour
//   4516    16    normal Rolling, Softness, CompressionScalar, AngularCollisionScalar
//   4532    40    soft variant  } each KineticFriction, CoR, MinPower, MaxPower, SpinPurchase,
//   4572    40    dry variant   } Rolling, Softness, CollisionScalar, AngularCollisionScalar,
//                                 CompressionScalar (the XML attribute order)
//
// Versions 0 and 1 have no soft and dry variants (the reader copies the normal one into both);
// before version 3 a playable flag of 0 meant out of bounds.
// Owner: the template that reads or writes it. Thread: main.
#pragma once

#include <cstddef>

#include "VZTypes.h"
#include "course/SurfaceProperties.h"
#include "foundation/VZ_SaveData.h"
#include "foundation/VZ_UniqueID.h"

namespace VZR {

class VZ_GolfTemplate_SaveData : public VZ_SaveData {
public:
    static constexpr INT kSize = 4612;
    static constexpr INT kVersion = 3;

    // A variant as stored at the record's end, in the XML attribute order.
    struct StoredVariant {
        float KineticFriction, CoR, MinPower, MaxPower, SpinPurchase, Rolling, Softness, CollisionScalar,
            AngularCollisionScalar, CompressionScalar;
    };

    struct Payload {
        VZ_UniqueID xID;
        WCHAR szName[64];
        WCHAR szTexturePath[MAX_PATH];
        WCHAR szCollisionSoundPath[MAX_PATH];
        WCHAR szFootstepSoundPath[MAX_PATH];
        BYTE abReserved1[1068];
        INT iBlendEdges;
        float fBlendDistance;
        float fBlendVariance;
        WCHAR szBlendTexturePath[MAX_PATH];
        float fNormalKineticFriction;
        float fNormalCoR;
        float fNormalMinPower;
        float fNormalMaxPower;
        float fNormalCollisionScalar;
        BYTE abReserved2[8];
        float fNormalSpinPurchase;
        WCHAR szLieText[32];
        INT iHoleSplineType;
        INT iPlayable;
        INT iHazardMarkers;
        float fHazardHeight;
        float fHazardWidth;
        float fHazardSpacing;
        WCHAR szHazardTexturePath[MAX_PATH];
        INT iCladding;
        float fCladdingWidth;
        float fCladdingAngle;
        WCHAR szCladdingTexturePath[MAX_PATH];
        INT iFeature;
        INT iTranslucency;
        INT iColour;
        float fNormalRolling;
        float fNormalSoftness;
        float fNormalCompressionScalar;
        float fNormalAngularCollisionScalar;
        StoredVariant xSoft;
        StoredVariant xDry;
    };

    // A zeroed payload.
    VZ_GolfTemplate_SaveData();

    // The normal variant is scattered over the record; these gather and spread it.
    void SetNormal(const SurfaceProperties& p);
    SurfaceProperties GetNormal() const;
    static StoredVariant ToStored(const SurfaceProperties& p);
    static SurfaceProperties FromStored(const StoredVariant& s);

    Payload m_xData;

protected:
    BYTE* GetPayload() override { return reinterpret_cast<BYTE*>(&m_xData); }
};

using TmplPayload = VZ_GolfTemplate_SaveData::Payload;
static_assert(sizeof(TmplPayload) == VZ_GolfTemplate_SaveData::kSize - 16, "TMPL payload size");
static_assert(offsetof(TmplPayload, szName) == 44 - 16);
static_assert(offsetof(TmplPayload, szTexturePath) == 172 - 16);
static_assert(offsetof(TmplPayload, szCollisionSoundPath) == 692 - 16);
static_assert(offsetof(TmplPayload, szFootstepSoundPath) == 1212 - 16);
static_assert(offsetof(TmplPayload, abReserved1) == 1732 - 16);
static_assert(offsetof(TmplPayload, iBlendEdges) == 2800 - 16);
static_assert(offsetof(TmplPayload, szBlendTexturePath) == 2812 - 16);
static_assert(offsetof(TmplPayload, fNormalKineticFriction) == 3332 - 16);
static_assert(offsetof(TmplPayload, fNormalCollisionScalar) == 3348 - 16);
static_assert(offsetof(TmplPayload, fNormalSpinPurchase) == 3360 - 16);
static_assert(offsetof(TmplPayload, szLieText) == 3364 - 16);
static_assert(offsetof(TmplPayload, iHoleSplineType) == 3428 - 16);
static_assert(offsetof(TmplPayload, iPlayable) == 3432 - 16);
static_assert(offsetof(TmplPayload, iHazardMarkers) == 3436 - 16);
static_assert(offsetof(TmplPayload, szHazardTexturePath) == 3452 - 16);
static_assert(offsetof(TmplPayload, iCladding) == 3972 - 16);
static_assert(offsetof(TmplPayload, szCladdingTexturePath) == 3984 - 16);
static_assert(offsetof(TmplPayload, iFeature) == 4504 - 16);
static_assert(offsetof(TmplPayload, iColour) == 4512 - 16);
static_assert(offsetof(TmplPayload, fNormalRolling) == 4516 - 16);
static_assert(offsetof(TmplPayload, fNormalAngularCollisionScalar) == 4528 - 16);
static_assert(offsetof(TmplPayload, xSoft) == 4532 - 16);
static_assert(offsetof(TmplPayload, xDry) == 4572 - 16);

}  // namespace VZR

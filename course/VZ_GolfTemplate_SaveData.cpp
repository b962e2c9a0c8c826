/*
 * Converts surface properties between their in-memory form and the two layouts the record uses:
 * separate payload fields for the normal variant, and a packed ten-float block for each of soft
 * and dry. Values are copied unchanged on the way in; non-finite ones are replaced only on the way
 * out.
 */
#include "course/VZ_GolfTemplate_SaveData.h"

#include <cstring>

namespace VZR {

VZ_GolfTemplate_SaveData::VZ_GolfTemplate_SaveData() : VZ_SaveData(kSize, "TMPL", kVersion)
{
    // Clears the reserved ranges and the tails of the text fields too, so bytes that are never
    // assigned are saved as zeros. It also overwrites whatever xID's own construction set.
    std::memset(static_cast<void*>(&m_xData), 0, sizeof m_xData);
}

void VZ_GolfTemplate_SaveData::SetNormal(const SurfaceProperties& p)
{
    m_xData.fNormalKineticFriction = p.KineticFriction;
    m_xData.fNormalCoR = p.CoR;
    m_xData.fNormalMinPower = p.MinPower;
    m_xData.fNormalMaxPower = p.MaxPower;
    m_xData.fNormalCollisionScalar = p.CollisionScalar;
    m_xData.fNormalSpinPurchase = p.SpinPurchase;
    m_xData.fNormalRolling = p.Rolling;
    m_xData.fNormalSoftness = p.Softness;
    m_xData.fNormalCompressionScalar = p.CompressionScalar;
    m_xData.fNormalAngularCollisionScalar = p.AngularCollisionScalar;
}

SurfaceProperties VZ_GolfTemplate_SaveData::GetNormal() const
{
    SurfaceProperties p;
    p.KineticFriction = m_xData.fNormalKineticFriction;
    p.CoR = m_xData.fNormalCoR;
    p.MinPower = m_xData.fNormalMinPower;
    p.MaxPower = m_xData.fNormalMaxPower;
    p.CollisionScalar = m_xData.fNormalCollisionScalar;
    p.SpinPurchase = m_xData.fNormalSpinPurchase;
    p.Rolling = m_xData.fNormalRolling;
    p.Softness = m_xData.fNormalSoftness;
    p.CompressionScalar = m_xData.fNormalCompressionScalar;
    p.AngularCollisionScalar = m_xData.fNormalAngularCollisionScalar;
    // Stored floats can hold any bit pattern, so NaN or infinity is dealt with here, before the
    // caller sees the values.
    p.ReplaceNonFinite();
    return p;
}

VZ_GolfTemplate_SaveData::StoredVariant VZ_GolfTemplate_SaveData::ToStored(const SurfaceProperties& p)
{
    // Initialised by position: the order must match StoredVariant's declaration. All ten are
    // floats, so a swapped pair would still compile. CollisionScalar is eighth here, but fifth in
    // the normal block.
    return {p.KineticFriction,
            p.CoR,
            p.MinPower,
            p.MaxPower,
            p.SpinPurchase,
            p.Rolling,
            p.Softness,
            p.CollisionScalar,
            p.AngularCollisionScalar,
            p.CompressionScalar};
}

SurfaceProperties VZ_GolfTemplate_SaveData::FromStored(const StoredVariant& s)
{
    SurfaceProperties p;
    p.KineticFriction = s.KineticFriction;
    p.CoR = s.CoR;
    p.MinPower = s.MinPower;
    p.MaxPower = s.MaxPower;
    p.SpinPurchase = s.SpinPurchase;
    p.Rolling = s.Rolling;
    p.Softness = s.Softness;
    p.CollisionScalar = s.CollisionScalar;
    p.AngularCollisionScalar = s.AngularCollisionScalar;
    p.CompressionScalar = s.CompressionScalar;
    p.ReplaceNonFinite();
    return p;
}

}  // namespace VZR

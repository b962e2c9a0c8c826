/*
 * Scatters objects over an outline on a jittered grid, or sets them along a path at drawn
 * distances. PopulateArea takes cell size and counts from PopulateGridFor, shifts each grid point
 * at random and keeps those inside the outline; PlaceObjectsAlong steps by length instead. Both
 * create through MakeObject and hand each object to the callback. The layout depends on the order
 * of the random draws, so adding, dropping or swapping a draw changes all that follows.
 */
#include "features/VZ_AreaPopulation.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "features/VZ_GrassObj3D.h"
#include "features/VZ_SimpleLine.h"
#include "foundation/VZ_Random.h"
#include "render/VZ_Model.h"
#include "render/VZ_Obj2D.h"

namespace VZR {
namespace {
constexpr float kTwoPi = 6.2831855f;

// a + (r / 32767) * (b - a) in single precision with one draw.
float DrawBetween(float a, float b)
{
    // The draw is spent even when a equals b, so a fixed range does not shift the sequence.
    const float t = static_cast<float>(RandomNext()) / static_cast<float>(VZ_RANDOM_MAX);
    return a + t * (b - a);
}

// Odd draws push toward minus, even toward plus.
float DrawJitter(float fJitter)
{
    // The sign is drawn before the size, in a statement of its own, which fixes the order. A
    // jitter of 0 still uses both draws.
    const float fSign = (RandomNext() & 1) ? -1.0f : 1.0f;
    return fSign * (static_cast<float>(RandomNext()) / static_cast<float>(VZ_RANDOM_MAX)) * fJitter;
}

// The first source that is set decides, in the same order as in MakeObject. An empty box gives
// false without trying the next source.
bool FootprintOf(const VZ_PopulateParams& x, VZ_AABB& xBox)
{
    if (x.pxObject2D) {
        xBox = x.pxObject2D->GetOwnBounds();
        return !xBox.IsEmptyX();
    }
    if (x.pxModel) {
        xBox = x.pxModel->m_xBounds;
        return !xBox.IsEmptyX();
    }
    if (x.pxTree && PopulateTreeHooks().pfnBounds) return PopulateTreeHooks().pfnBounds(x.pxTree, &xBox);
    return false;
}

// Grid steps across a span: trunc(span / cell) + 1, none for a span that is not a number and
// at most the cell cap.
int64_t StepsAcross(float fSpan, float fCell)
{
    // A span of 10 with cells of 4 gives trunc(2.5) + 1 = 3 steps, at 0, 4 and 8. The cap is
    // applied before the conversion, as a double too large for the integer type must not be cast.
    const double d = std::trunc(static_cast<double>(fSpan) / static_cast<double>(fCell)) + 1.0;
    if (!(d > 0.0)) return 0;
    return d > static_cast<double>(VZ_PopulateParams::kMaxCells) ? VZ_PopulateParams::kMaxCells
                                                                 : static_cast<int64_t>(d);
}

// Makes the object of the parameters at p with its scale and yaw draws; null (no draws) when it
// cannot be made.
VZ_Entity* MakeObject(const VZ_PopulateParams& x, const VZ_Vector3& p, bool bGrass)
{
    if (x.pxObject2D) {
        auto* pxObject = new VZ_Obj2D(x.pxRegistry, *x.pxObject2D);  // one more texture reference
        pxObject->SetPosition(p);
        pxObject->SetHeightOffset(0.0f);
        // A flat object uses one draw, for scale only; a placed one uses a second for its yaw.
        const float k = DrawBetween(x.fScaleMin, x.fScaleMax);
        const float s = VZ_Obj2D::kDefaultSize * k;
        pxObject->SetScale(VZ_Vector3(s, s, s));
        return pxObject;
    }
    VZ_PlacedEntity* pxPlaced = nullptr;
    if (x.pxModel) {
        x.pxModel->AddReference();  // the object takes it over
        const WCHAR* szName = x.pszModelName ? x.pszModelName : u"";
        if (bGrass) {
            pxPlaced = new VZ_GrassObj3D(x.pxRegistry, p, x.pxModel, szName);
        } else {
            pxPlaced = new VZ_Obj3D(x.pxRegistry, p, x.pxModel, szName);
        }
    } else if (x.pxTree && PopulateTreeHooks().pfnPlace) {
        pxPlaced = dynamic_cast<VZ_PlacedEntity*>(PopulateTreeHooks().pfnPlace(x.pxTree, x.pxRegistry, p, bGrass));
    }
    if (!pxPlaced) return nullptr;
    if (bGrass) pxPlaced->m_pxOwnerLine = x.pxOwnerLine;
    pxPlaced->SetUniformScale(DrawBetween(x.fScaleMin, x.fScaleMax));
    pxPlaced->SetRotation(VZ_Vector3(0.0f, DrawBetween(0.0f, kTwoPi), 0.0f));
    return pxPlaced;
}

// Puts the program-wide generator back when the fill ran on its own seed.
class SeedScope {
public:
    explicit SeedScope(const VZ_PopulateParams& x)
    {
        if (x.iUseRunningGenerator != 0) return;
        // The keeper must exist before the reseeding, or it would hold the new seed's state
        // instead of the one to put back.
        m_xKeeper.emplace();
        SeedRandom(static_cast<uint32_t>(x.iSeed));
    }

private:
    std::optional<VZ_RandomSequenceKeeper> m_xKeeper;
};
}  // namespace

// The static is built on the first call and returned by reference, so hooks can be installed
// through it. A null hook is tolerated where it is used.
VZ_PopulateTreeHooks& PopulateTreeHooks()
{
    static VZ_PopulateTreeHooks s_xHooks;
    return s_xHooks;
}

VZ_PopulateGrid PopulateGridFor(const VZ_PopulateParams& x)
{
    VZ_PopulateGrid g;
    if (!x.pxOutline) return g;
    // Spacing from 2 to 6 gives a cell of 4 and a jitter of 2.
    float fCell = (x.fSpacingMin + x.fSpacingMax) * 0.5f;
    float fJitter = x.fSpacingMax - fCell;
    VZ_AABB xFoot;
    if (x.iSizeRelative && FootprintOf(x, xFoot)) {
        const float s = (x.fScaleMin + x.fScaleMax) * 0.5f;
        const float dx = (xFoot.m_vMax.x - xFoot.m_vMin.x) * s;
        const float dz = (xFoot.m_vMax.z - xFoot.m_vMin.z) * s;
        // R is half the diagonal of the footprint at mean scale, and the spacings become multiples
        // of it. A 3 by 4 footprint at scale 1 gives R = 2.5; spacings 2 and 4 then give a cell of
        // 7.5 and a jitter of 10 - 7.5 + 0.625 = 3.125.
        const float R = 0.5f * std::sqrt(dx * dx + dz * dz);
        fCell = (R * x.fSpacingMin + R * x.fSpacingMax) * 0.5f;
        fJitter = R * x.fSpacingMax - fCell + R * 0.25f;
    }
    if (!(fCell > 0.0f) || !std::isfinite(fCell)) return g;  // a cell of 0 places nothing
    g.fCell = std::max(fCell, VZ_PopulateParams::kMinCell);
    g.fJitter = fJitter;
    const VZ_AABB& b = x.pxOutline->GetBounds();
    if (b.IsEmptyX()) return g;
    g.iColumns = StepsAcross(b.m_vMax.x - b.m_vMin.x, g.fCell);
    g.iRows = StepsAcross(b.m_vMax.z - b.m_vMin.z, g.fCell);
    return g;
}

int PopulateArea(const VZ_PopulateParams& x, const std::function<void(VZ_Entity*)>& pfnMade)
{
    // Lives until the function returns, so the callback also runs on the fill's seed, and any
    // draws it makes alter the layout.
    SeedScope xSeed(x);
    const VZ_PopulateGrid g = PopulateGridFor(x);
    if (g.iColumns <= 0 || g.iRows <= 0) return 0;
    const VZ_AABB& b = x.pxOutline->GetBounds();
    const bool bGrass = x.iGrass != 0;
    int iMade = 0;
    int64_t iCells = 0;
    float z = b.m_vMin.z;
    for (int64_t iRow = 0; iRow < g.iRows; ++iRow, z += g.fCell) {
        float fX = b.m_vMin.x;
        for (int64_t iColumn = 0; iColumn < g.iColumns; ++iColumn, fX += g.fCell) {
            // Rows and columns are capped one by one, but their product can still be far larger,
            // so the cells are counted as well.
            if (iCells++ >= VZ_PopulateParams::kMaxCells || iMade >= VZ_PopulateParams::kMaxObjects) return iMade;
            VZ_Vector3 p(fX, 0.0f, z);
            // The jitter is drawn before the outline test, so a rejected cell costs its four draws
            // too.
            p.x += DrawJitter(g.fJitter);
            p.z += DrawJitter(g.fJitter);
            // The outline is asked in whole thousandths, cut toward zero. It is the shifted point
            // that counts, so a grid point outside can still move in.
            if (!x.pxOutline->ContainsPoint(static_cast<INT>(p.x * 1000.0f), static_cast<INT>(p.z * 1000.0f))) continue;
            if (VZ_Entity* pxMade = MakeObject(x, p, bGrass)) {
                ++iMade;
                if (pfnMade) pfnMade(pxMade);
            }
        }
    }
    return iMade;
}

// Draws from the running generator whatever the seed fields say, and makes no grass.
int PlaceObjectsAlong(const VZ_PopulateParams& x, float fLength, const std::function<VZ_Vector3(float)>& pointAt,
                      const std::function<void(VZ_Entity*)>& pfnMade)
{
    if (!(fLength > 0.0f) || !pointAt) return 0;
    // Never a step of 0 (or backwards): the walk always reaches the end.
    const float fLeast = std::max(std::min(x.fSpacingMin, x.fSpacingMax), VZ_PopulateParams::kMinCell);
    int iMade = 0;
    // The first object stands at 0 and the end itself is left out: length 10 with a fixed spacing
    // of 4 gives 0, 4 and 8.
    for (float d = 0.0f; d < fLength && iMade < VZ_PopulateParams::kMaxObjects;) {
        if (VZ_Entity* pxMade = MakeObject(x, pointAt(d), false)) {
            ++iMade;
            if (pfnMade) pfnMade(pxMade);
        }
        // The step is drawn after the object's own draws, and also when no object could be made.
        d += std::max(DrawBetween(x.fSpacingMin, x.fSpacingMax), fLeast);
    }
    return iMade;
}
}  // namespace VZR

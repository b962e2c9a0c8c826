/*
 * Cuts a water outline and its islands into a tree of square cells and turns what remains into
 * lines. The order of work is to give the top cell its ring and islands, then call Subdivide,
 * ComputeAreas and ToLines; the last two go down to the leaves and work there. A leaf's square
 * must be built before ComputeAreas, which cuts the ring by it. Cell boxes are in metres, while
 * squares and rings are in whole millimetres.
 */
#include "features/VZ_WaterCell.h"

#include <cmath>

#include "features/VZ_Line.h"
#include "foundation/VZ_Log.h"

namespace VZR {
namespace {
INT Millimetres(float f)
{
    // Truncates toward zero: 1.2347 gives 1234 and -1.2347 gives -1234. Neighbouring cells convert
    // the same edge value and so agree on the same integer, which leaves no gap between them.
    return static_cast<INT>(std::trunc(f * 1000.0f));
}

bool OverlapXZ(const VZ_AABB& a, const VZ_AABB& b)
{
    // Height is ignored, and boxes that merely touch count as overlapping.
    return a.m_vMin.x <= b.m_vMax.x && a.m_vMax.x >= b.m_vMin.x && a.m_vMin.z <= b.m_vMax.z && a.m_vMax.z >= b.m_vMin.z;
}
}  // namespace

WaterCell::~WaterCell()
{
    for (auto& c : m_apxChildren) c.reset();
    m_pxRing.reset();
    while (m_pxIslands) {
        VZ_SimpleLine* pxNext = m_pxIslands->next;
        delete m_pxIslands;
        m_pxIslands = pxNext;
    }
}

void WaterCell::BuildSquare()
{
    m_xSquare.Clear();
    const INT x0 = Millimetres(m_xBox.m_vMin.x), x1 = Millimetres(m_xBox.m_vMax.x);
    const INT z0 = Millimetres(m_xBox.m_vMin.z), z1 = Millimetres(m_xBox.m_vMax.z);
    m_xSquare.AddPoint(x0, z0);
    m_xSquare.AddPoint(x0, z1);
    m_xSquare.AddPoint(x1, z1);
    m_xSquare.AddPoint(x1, z0);
}

void WaterCell::AddIsland(const VZ_Line& xLine)
{
    auto* pxRing = new VZ_SimpleLine(xLine);
    pxRing->next = m_pxIslands;
    m_pxIslands = pxRing;
    ++m_iIslandCount;
}

void WaterCell::AddIsland(const VZ_SimpleLine& xRing)
{
    auto* pxRing = new VZ_SimpleLine(xRing);
    // Replaces whatever link the copy came with, so the new ring joins this cell's list and no
    // other.
    pxRing->next = m_pxIslands;
    m_pxIslands = pxRing;
    ++m_iIslandCount;
}

void WaterCell::Subdivide(int iDepth)
{
    // A cell with exactly one island is left whole, while one with none or several is split until
    // the depth runs out. A depth of 2 gives at most 16 leaves.
    if (iDepth <= 0 || m_iIslandCount == 1 || !m_pxRing) return;
    const VZ_Vector3 c = m_xBox.GetCentre();
    const VZ_Vector3& lo = m_xBox.m_vMin;
    const VZ_Vector3& hi = m_xBox.m_vMax;
    // (low x, high z), (high x, high z), (high x, low z), (low x, low z).
    const VZ_AABB axBoxes[4] = {
        VZ_AABB(VZ_Vector3(lo.x, lo.y, c.z), VZ_Vector3(c.x, hi.y, hi.z)),
        VZ_AABB(VZ_Vector3(c.x, lo.y, c.z), VZ_Vector3(hi.x, hi.y, hi.z)),
        VZ_AABB(VZ_Vector3(c.x, lo.y, lo.z), VZ_Vector3(hi.x, hi.y, c.z)),
        VZ_AABB(VZ_Vector3(lo.x, lo.y, lo.z), VZ_Vector3(c.x, hi.y, c.z)),
    };
    for (int k = 0; k < 4; ++k) {
        auto pxChild = std::make_unique<WaterCell>(axBoxes[k]);
        pxChild->BuildSquare();
        pxChild->m_pxRing = std::make_unique<VZ_SimpleLine>(1);
        m_pxRing->ClipToBox(*pxChild->m_pxRing, pxChild->m_xSquare);
        for (VZ_SimpleLine* pxIsland = m_pxIslands; pxIsland; pxIsland = pxIsland->next) {
            if (!OverlapXZ(pxIsland->GetBounds(), pxChild->m_xBox)) continue;
            VZ_SimpleLine xClipped(1);
            pxIsland->ClipToBox(xClipped, pxChild->m_xSquare);
            // Fewer than three points enclose no area, and such a remnant would also count towards
            // the one-island stop above.
            if (xClipped.GetCount() > 2) pxChild->AddIsland(xClipped);
        }
        m_apxChildren[k] = std::move(pxChild);
    }
    for (auto& c2 : m_apxChildren) c2->Subdivide(iDepth - 1);
}

void WaterCell::ComputeAreas()
{
    if (!IsLeaf()) {
        for (auto& c : m_apxChildren) c->ComputeAreas();
        return;
    }
    if (!m_pxRing || m_pxRing->GetCount() < 3) return;
    // An outline too tangled to cut leaves this cell dry rather than spilling past its square;
    // an island or holes that cannot be cut leave the water whole there.
    if (!m_pxRing->Intersect(m_xSquare)) {
        LogMessage(u"   Water outline could not be cut to its cell\n");
        m_pxRing->Clear();
        return;
    }
    // Islands are cut by the ring, so the ring must already have been cut to the square. The loop
    // only gathers the holes; ProcessHoles then takes them out together.
    for (VZ_SimpleLine* pxIsland = m_pxIslands; pxIsland; pxIsland = pxIsland->next) {
        if (!pxIsland->Intersect(*m_pxRing)) {
            LogMessage(u"   Island outline could not be cut to its cell\n");
            continue;
        }
        if (pxIsland->GetCount() >= 3) m_pxRing->AddHole(*pxIsland);
    }
    if (!VZ_SimpleLine::ProcessHoles(*m_pxRing)) LogMessage(u"   Islands could not be cut from the water\n");
}

void WaterCell::RingToLines(const VZ_SimpleLine& xRing, std::vector<VZ_Line*>& axOutlines, float fHeight)
{
    if (xRing.GetCount() >= 3) {
        auto* pxLine = new VZ_Line(nullptr, 1, 1);
        const VZ_SimpleLineNode* p = xRing.GetHead();
        for (UINT i = 0; i < xRing.GetCount(); ++i, p = p->next)
            pxLine->AddPoint(VZ_Vector3(p->x * 0.001f, fHeight, p->z * 0.001f));
        // The cell keeps no pointer to the new line; from here on it is reached through the
        // caller's list.
        axOutlines.push_back(pxLine);
        pxLine->Rebuild(1);
    }
    // Pieces are visited even when the ring itself has too few points to make a line.
    for (size_t i = 0; i < xRing.GetPieceCount(); ++i) RingToLines(*xRing.GetPiece(i), axOutlines, fHeight);
}

void WaterCell::ToLines(std::vector<VZ_Line*>& axOutlines, float fHeight) const
{
    if (!IsLeaf()) {
        for (const auto& c : m_apxChildren) c->ToLines(axOutlines, fHeight);
        return;
    }
    if (m_pxRing) RingToLines(*m_pxRing, axOutlines, fHeight);
}

size_t WaterCell::CountLeaves() const
{
    // A leaf counts as one even when it holds no water.
    if (IsLeaf()) return 1;
    size_t n = 0;
    for (const auto& c : m_apxChildren) n += c->CountLeaves();
    return n;
}
}  // namespace VZR

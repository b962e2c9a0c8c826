// The grass grid: its cells over the terrain and the samples built from the course's areas.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>
#include <utility>

#include "features/VZ_Line.h"
#include "foundation/VZ_AABB.h"
#include "foundation/VZ_EntityQuadTree.h"
#include "foundation/VZ_Random.h"
#include "scenery/grass/VZ_Grass.h"
#include "terrain/VZ_QTHeightPath.h"
#include "terrain/VZ_QTNode.h"

namespace VZR {

namespace {
// Channel values v / 255, correctly rounded at compile time as the division is at run time.
constexpr std::array<float, 256> kChannels = [] {
    std::array<float, 256> a{};
    for (int v = 0; v < 256; ++v) a[static_cast<size_t>(v)] = static_cast<float>(v) / 255.0f;
    return a;
}();

void Unpack(DWORD dwColour, float afOut[3])
{
    afOut[0] = kChannels[(dwColour >> 16) & 0xFF];
    afOut[1] = kChannels[(dwColour >> 8) & 0xFF];
    afOut[2] = kChannels[dwColour & 0xFF];
}

// The program-wide generator's state k steps on from s is a_k s + c_k: a sample's draws are
// taken from its first state all at once instead of one after another. A sample takes at most
// four draws a probe and two for its mirrors.
struct Jump {
    uint32_t a, c;
};
constexpr int kMostDraws = 5 * 4 + 2;
constexpr std::array<Jump, kMostDraws + 1> kJumps = [] {
    std::array<Jump, kMostDraws + 1> j{};
    j[0] = {1u, 0u};
    for (size_t k = 1; k < j.size(); ++k)
        j[k] = {j[k - 1].a * VZ_RANDOM_MULTIPLIER, j[k - 1].c * VZ_RANDOM_MULTIPLIER + VZ_RANDOM_INCREMENT};
    return j;
}();

// The state k steps on from s.
uint32_t StateAfter(uint32_t s, int k)
{
    return kJumps[static_cast<size_t>(k)].a * s + kJumps[static_cast<size_t>(k)].c;
}

// The k-th draw from s (k >= 1), as RandomNext gives it.
int32_t DrawAfter(uint32_t s, int k)
{
    return static_cast<int32_t>((StateAfter(s, k) >> 16) & 0x7fff);
}

// A draw d as d / 32767 in floats. The product in doubles rounds to the same float for every
// draw (checked below at compile time) and spares the build a division a probe.
constexpr float Unit(int32_t iDraw)
{
    return static_cast<float>(static_cast<double>(iDraw) * (1.0 / 32767.0));
}
static_assert([] {
    for (int32_t d = 0; d <= VZ_RANDOM_MAX; ++d)
        if (Unit(d) != static_cast<float>(d) / 32767.0f) return false;
    return true;
}());

// A mirror draw d / 32767 is at most a half exactly for d up to this.
constexpr int32_t kHalfDraw = 16383;
static_assert(static_cast<float>(kHalfDraw) / 32767.0f <= 0.5f &&
              !(static_cast<float>(kHalfDraw + 1) / 32767.0f <= 0.5f));

// What a sample's draws give: its probes' summed length and density, the first probe's colour
// mixes (drawn without the noise) and its mirrors.
struct SampleDraws {
    float fLength = 0.0f, fDensity = 0.0f, w = 0.0f, a = 0.0f;
    bool bMirrorX = false, bMirrorZ = false;
};

// The colour of a sample with no grass.
constexpr float kBareColour[3] = {0.3137255f, 0.43529412f, 0.3019608f};

bool LeafGrowsGrass(const VZ_EntityQuadTree* pxLeaf)
{
    if (pxLeaf == nullptr) return false;
    for (VZ_Entity* pxEntity : pxLeaf->GetMainList())
        if (static_cast<const VZ_Line*>(pxEntity)->m_iGrassEnabled != 0) return true;
    return false;
}

// A sample's five probes (x, z on from it): (0, 0), (0, 0.5), (0.5, 0.5), (0.5, 0), (0.25, 0.25),
// on three rows: at its own z, half a metre and a quarter metre on.
constexpr int kProbeRows = 3;
constexpr float kRowOffsets[kProbeRows] = {0.0f, 0.5f, 0.25f};
}  // namespace

// What a grass-growing area grows, with what its draws are scaled by (as the sums are written
// where a probe is sampled, so the bits are theirs): length fLow + u fSpan, density fDensity +
// u fDensitySpan for draws u, and colour first + (second - first) w, then mixed toward the
// third by a.
struct VZ_Grass::Grows {
    const VZ_Line* pxLine = nullptr;
    float fLow = 0.0f, fSpan = 0.0f, fDensity = 0.0f, fDensitySpan = 0.0f;
    float afFirst[3] = {}, afToSecond[3] = {}, afThird[3] = {};

    explicit Grows(const VZ_Line* pxArea = nullptr) : pxLine(pxArea)
    {
        if (pxArea == nullptr) return;
        const float fHigh = pxArea->m_fGrassMaxHeight + 0.05f;
        fLow = pxArea->m_fGrassMinHeight - 0.05f;
        fSpan = fHigh - fLow;
        fDensity = pxArea->m_fGrassMinDensity;
        fDensitySpan = pxArea->m_fGrassMaxDensity - pxArea->m_fGrassMinDensity;
        float afSecond[3];
        Unpack(pxArea->m_dwGrassColour, afFirst);
        Unpack(pxArea->m_dwGrassColour1, afSecond);
        Unpack(pxArea->m_dwGrassColour2, afThird);
        for (int i = 0; i < 3; ++i) afToSecond[i] = afSecond[i] - afFirst[i];
    }
};

// The areas of one leaf of the line tree answering the surface lookup (FindSurfaceAt from the
// leaf, overlays skipped) for a cell's probes, a row at a time, with the lookup's answers: the
// segments near the cell's rows are found once per cell, and each row's crossings once per row
// and sorted, so that a probe costs a search in a few crossings instead of a walk round every
// outline. The leaf's tree is one with its links, whose test is VZ_Line::ContainsPoint.
class VZ_Grass::LeafRows {
public:
    // The leaf and the lowest and highest rows that will be asked.
    void SetLeaf(VZ_EntityQuadTree* pxLeaf, float fLowZ, float fHighZ)
    {
        m_pxLeaf = pxLeaf;
        m_pxOnly = nullptr;
        m_xAreas.clear();
        m_xSegments.clear();
        const VZ_EntityList& xList = pxLeaf->GetMainList();
        // The lookup takes a leaf's single area without a test.
        if (xList.Count() == 1) {
            m_xOnly = GrowsOf(static_cast<const VZ_Line*>(xList[0]));
            m_pxOnly = &m_xOnly;
            return;
        }
        for (int i = xList.Count() - 1; i >= 0; --i) {
            if (xList[i]->GetType() == VZ_ENTITY_TYPE_OVERLAY) continue;
            const auto* pxLine = static_cast<const VZ_Line*>(xList[i]);
            Area xArea;
            xArea.pxLine = pxLine;
            xArea.xGrows = GrowsOf(pxLine);
            xArea.uFirst = m_xSegments.size();
            pxLine->AppendSegmentsNearRows(fLowZ, fHighZ, m_xSegments);
            xArea.uEnd = m_xSegments.size();
            m_xAreas.push_back(xArea);
        }
    }

    // Sets one of the rows at z.
    void SetRow(int iRow, float z)
    {
        Row& xRow = m_axRows[iRow];
        // As the leaf's own test of a point (the leaf has no children).
        xRow.bInLeaf = z >= m_pxLeaf->CornerD().y && z <= m_pxLeaf->CornerB().y;
        xRow.fKnownAbove = xRow.fKnownTo = 0.0f;  // nothing known
        xRow.xLimits.clear();
        xRow.xRanges.resize(m_xAreas.size());
        for (size_t a = 0; a < m_xAreas.size(); ++a) {
            const VZ_Line& xLine = *m_xAreas[a].pxLine;
            const VZ_AABB& b = xLine.GetOwnBounds();
            const size_t uFirst = xRow.xLimits.size();
            // As the point-in-area test's pre-test: a closed line whose box spans the row.
            const bool bSpans = xLine.m_iClosed != 0 && b.m_vMin.z <= z && z <= b.m_vMax.z;
            if (bSpans)
                for (size_t s = m_xAreas[a].uFirst; s < m_xAreas[a].uEnd; ++s)
                    if (VZ_Line::CrossesRow(m_xSegments[s], z))
                        xRow.xLimits.push_back(VZ_Line::RowLimit(m_xSegments[s], z));
            std::sort(xRow.xLimits.begin() + static_cast<std::ptrdiff_t>(uFirst), xRow.xLimits.end());
            xRow.xRanges[a] = {bSpans, uFirst, xRow.xLimits.size(), uFirst};
        }
    }

    // The grass of the area the lookup finds at x on the row; null for none, outside the leaf
    // or an area without grass. Points asked along a row in about increasing x cost a step or
    // two of each area's cursor, and none while they stay where the last answer holds.
    const Grows* At(int iRow, float x)
    {
        Row& xRow = m_axRows[iRow];
        if (x > xRow.fKnownAbove && x <= xRow.fKnownTo) return xRow.pxKnown;
        return Find(xRow, x);
    }

private:
    struct Row;

    // At where the last answer does not hold.
    const Grows* Find(Row& xRow, float x)
    {
        // The answer holds on (fAbove, fTo]: every test below gives the same there.
        float fAbove = -std::numeric_limits<float>::infinity(), fTo = std::numeric_limits<float>::infinity();
        auto within = [&](float fMin, float fMax) {
            const float fBelowMin = std::nextafter(fMin, -std::numeric_limits<float>::infinity());
            if (x < fMin) {
                fTo = std::min(fTo, fBelowMin);
                return false;
            }
            if (x > fMax) {
                fAbove = std::max(fAbove, fMax);
                return false;
            }
            fAbove = std::max(fAbove, fBelowMin);
            fTo = std::min(fTo, fMax);
            return true;
        };
        const Grows* pxFound = nullptr;
        if (xRow.bInLeaf && within(m_pxLeaf->CornerD().x, m_pxLeaf->CornerB().x)) {
            if (m_pxOnly != nullptr) {
                pxFound = m_pxOnly->pxLine != nullptr ? m_pxOnly : nullptr;
            } else {
                for (size_t a = 0; a < m_xAreas.size(); ++a) {
                    Range& r = xRow.xRanges[a];
                    if (!r.bSpans) continue;
                    const VZ_AABB& b = m_xAreas[a].pxLine->GetOwnBounds();
                    if (!within(b.m_vMin.x, b.m_vMax.x)) continue;
                    // Crossings counted: those whose limit is at or above x, from the first such
                    // on; the count holds from above the limit before to that limit.
                    const float* pfLimits = xRow.xLimits.data();
                    size_t c = r.uCursor;
                    while (c > r.uFirst && pfLimits[c - 1] >= x) --c;
                    while (c < r.uEnd && pfLimits[c] < x) ++c;
                    r.uCursor = c;
                    if (c > r.uFirst) fAbove = std::max(fAbove, pfLimits[c - 1]);
                    if (c < r.uEnd) fTo = std::min(fTo, pfLimits[c]);
                    if (((r.uEnd - c) & 1) != 0) {
                        pxFound = m_xAreas[a].xGrows.pxLine != nullptr ? &m_xAreas[a].xGrows : nullptr;
                        break;
                    }
                }
            }
        }
        xRow.fKnownAbove = fAbove;
        xRow.fKnownTo = fTo;
        xRow.pxKnown = pxFound;
        return pxFound;
    }

    struct Area {
        const VZ_Line* pxLine = nullptr;
        Grows xGrows;                 // without a line for an area without grass
        size_t uFirst = 0, uEnd = 0;  // its segments near the rows
    };

    static Grows GrowsOf(const VZ_Line* pxLine) { return Grows(pxLine->m_iGrassEnabled != 0 ? pxLine : nullptr); }
    struct Range {
        bool bSpans = false;
        size_t uFirst = 0, uEnd = 0;  // its sorted limits on the row
        size_t uCursor = 0;           // the first limit at or above the last point asked
    };
    struct Row {
        bool bInLeaf = false;
        // The last answer and the span of x it holds on, (fKnownAbove, fKnownTo].
        float fKnownAbove = 0.0f, fKnownTo = 0.0f;
        const Grows* pxKnown = nullptr;
        std::vector<float> xLimits;
        std::vector<Range> xRanges;  // per area
    };

    VZ_EntityQuadTree* m_pxLeaf = nullptr;
    const Grows* m_pxOnly = nullptr;  // the single area's, when the leaf has one
    Grows m_xOnly;
    std::vector<Area> m_xAreas;  // the topmost first
    std::vector<VZ_Line::RowSegment> m_xSegments;
    Row m_axRows[kProbeRows];
};

// What building a cell's samples works in, kept from cell to cell.
struct VZ_Grass::CellWork {
    LeafRows axRows[4];  // own, +z, +x+z, +x leaves
    VZ_QTHeightPath xPath;
    uint32_t uSeed = 0;  // the program-wide generator's state
    // The samples' lengths and densities before smoothing.
    uint8_t abLength[VZ_GrassSample::kPerCell], abDensity[VZ_GrassSample::kPerCell];
    // A column's x: the sample's own, half a metre on, a quarter metre on; whether half a
    // metre on is the next column's own x (then the next column's lookup serves both).
    float afX[3][VZ_GrassSample::kPerRow];
    bool abHalfIsNext[VZ_GrassSample::kPerRow];
    // The ground heights of the sample row being built, encoded.
    uint8_t abHeight[VZ_GrassSample::kPerRow];
    // What grows at the probes of the sample row being built: the first two probe rows at the
    // own and half-metre x, the third at the quarter-metre x.
    const Grows* apxAt[2][2][VZ_GrassSample::kPerRow];
    const Grows* apxQuarter[VZ_GrassSample::kPerRow];
};

namespace {
// SmoothSamples over lengths and densities given apart, written into the samples' fields.
void SmoothFields(const uint8_t* pbLength, const uint8_t* pbDensity, VZ_GrassSample* pxOut)
{
    constexpr int n = VZ_GrassSample::kPerRow, m = n - 1;  // indices are held to 0..m - 1
    // In whole steps: whole(mean x 127) of values v / 127 is the weighted sum of v / 16,
    // exactly, with no float rounding taking a step off a uniform field. The weights (1, 2, 1)
    // across times (1, 2, 1) down are summed across first, then down: the same whole sums.
    // Rows run to kWide columns, whole vector widths, so the loops need no ragged ends.
    constexpr int kWide = 72;
    uint16_t awLength[m][kWide], awDensity[m][kWide];  // [row][column] across sums of the held rows
    auto across = [](const uint8_t* b, uint16_t* w) {
        uint16_t awHeld[kWide + 2];  // awHeld[i + 1] = b[held(i)]
        awHeld[0] = b[0];
        for (int i = 0; i < m; ++i) awHeld[i + 1] = b[i];
        for (int i = m + 1; i < kWide + 2; ++i) awHeld[i] = b[m - 1];
        for (int i = 0; i < kWide; ++i) w[i] = static_cast<uint16_t>(awHeld[i] + 2 * awHeld[i + 1] + awHeld[i + 2]);
    };
    for (int j = 0; j < m; ++j) {
        across(pbLength + static_cast<size_t>(j) * n, awLength[j]);
        across(pbDensity + static_cast<size_t>(j) * n, awDensity[j]);
    }
    auto held = [](int i) { return static_cast<size_t>(std::clamp(i, 0, m - 1)); };
    for (int j = 0; j < n; ++j) {
        const size_t a = held(j - 1), b = held(j), c = held(j + 1);
        uint16_t awSum[2][kWide];
        for (int i = 0; i < kWide; ++i) {
            awSum[0][i] = static_cast<uint16_t>((awLength[a][i] + 2 * awLength[b][i] + awLength[c][i]) / 16);
            awSum[1][i] = static_cast<uint16_t>((awDensity[a][i] + 2 * awDensity[b][i] + awDensity[c][i]) / 16);
        }
        VZ_GrassSample* pxRow = pxOut + static_cast<size_t>(j) * n;
        for (int i = 0; i < n; ++i) pxRow[i].SetDensityLength(awSum[1][i], awSum[0][i]);
    }
}
}  // namespace

int VZ_Grass::CellsAcross(float fExtent)
{
    if (!(fExtent > 0.0f)) return 0;
    if (fExtent >= static_cast<float>(kMaxCellsAcross) * kCellSize) return kMaxCellsAcross;
    const int n = static_cast<int>(fExtent / kCellSize);
    return static_cast<float>(n) * kCellSize < fExtent ? n + 1 : n;
}

VZ_GrassCell* VZ_Grass::GetCell(int iColumn, int iRow)
{
    if (iColumn < 0 || iRow < 0 || iColumn >= m_iCellsAcross || iRow >= m_iCellsAcross) return nullptr;
    return &m_xCells[static_cast<size_t>(iRow) * static_cast<size_t>(m_iCellsAcross) + static_cast<size_t>(iColumn)];
}

VZ_QTNode* VZ_Grass::TerrainNodeFor(VZ_QTNode* pxTerrain, float x, float z) const
{
    return pxTerrain->FindNode(x, z, VZ_QTNode::LevelsForSize(kCellSize, pxTerrain->GetWidth()));
}

void VZ_Grass::SetUpGrid(VZ_QTNode* pxTerrain)
{
    FreeGrid();
    VZ_AABB xBox;
    pxTerrain->GetBounds(xBox);
    m_fGridMinX = xBox.m_vMin.x;
    m_fGridMinZ = xBox.m_vMin.z;
    m_fGridMaxX = xBox.m_vMax.x;
    m_fGridMaxZ = xBox.m_vMax.z;
    m_iCellsAcross = CellsAcross(xBox.m_vMax.x - xBox.m_vMin.x);
    m_xCells.resize(static_cast<size_t>(m_iCellsAcross) * static_cast<size_t>(m_iCellsAcross));
    for (int r = 0; r < m_iCellsAcross; ++r)
        for (int c = 0; c < m_iCellsAcross; ++c) {
            VZ_GrassCell& xCell = *GetCell(c, r);
            const float x = m_fGridMinX + kCellSize * (static_cast<float>(c) + 0.5f);
            const float z = m_fGridMinZ + kCellSize * (static_cast<float>(r) + 0.5f);
            xCell.m_pxTerrainNode = TerrainNodeFor(pxTerrain, x, z);
            if (xCell.m_pxTerrainNode != nullptr) {
                xCell.m_fMinHeight = static_cast<float>(xCell.m_pxTerrainNode->m_sMinHeight);
                xCell.m_fMaxHeight = static_cast<float>(xCell.m_pxTerrainNode->m_sMaxHeight);
            }
        }
}

void VZ_Grass::FreeGrid()
{
    for (VZ_GrassCell& xCell : m_xCells)
        if (xCell.m_pxSliceBuffer != nullptr) m_xFreeBuffers.push_back(xCell.m_pxSliceBuffer);
    for (auto& xList : m_axLists) xList.clear();
    m_xBladeInstances.clear();
    m_xCells.clear();
    m_xCells.shrink_to_fit();
    m_xStore.Clear();
    m_iCellsAcross = 0;
    m_bGridFromCourse = false;
}

void VZ_Grass::BuildGrid(VZ_EntityQuadTree* pxLines, VZ_QTNode* pxTerrain)
{
    if (pxTerrain == nullptr) return;
    SetUpGrid(pxTerrain);
    if (pxLines == nullptr) return;
    m_pxBuildTerrain = pxTerrain;
    // Heights in row order along one path; the terrain does not change while the grid is built.
    auto pxWork = std::make_unique<CellWork>();
    pxWork->uSeed = GetRandomSeed();
    for (int r = 0; r < m_iCellsAcross; ++r)
        for (int c = 0; c < m_iCellsAcross; ++c) {
            const float x = m_fGridMinX + kCellSize * static_cast<float>(c);
            const float z = m_fGridMinZ + kCellSize * static_cast<float>(r);
            const float h = 0.5f * kCellSize;
            // Own, +z, +x+z, +x.
            VZ_EntityQuadTree* apxLeaves[4] = {pxLines->DescendToLeaf(x + h, z + h),
                                               pxLines->DescendToLeaf(x + h, z + kCellSize + h),
                                               pxLines->DescendToLeaf(x + kCellSize + h, z + kCellSize + h),
                                               pxLines->DescendToLeaf(x + kCellSize + h, z + h)};
            BuildCellSamples(*GetCell(c, r), x, z, apxLeaves, *pxWork);
        }
    SeedRandom(pxWork->uSeed);
    m_pxBuildTerrain = nullptr;
}

void VZ_Grass::BuildCellSamples(VZ_GrassCell& xCell, float fMinX, float fMinZ, VZ_EntityQuadTree* apxLeaves[4],
                                CellWork& xWork)
{
    LeafRows* axRows = xWork.axRows;
    uint32_t& uSeed = xWork.uSeed;
    xCell.m_pxSamples = nullptr;
    if (!LeafGrowsGrass(apxLeaves[0])) return;
    constexpr int n = VZ_GrassSample::kPerRow;
    // The probes' rows run from the first sample's to the last sample's half metre on.
    const float fLowZ = fMinZ, fHighZ = (fMinZ + 0.5f * static_cast<float>(n - 1)) + 0.5f;
    for (int k = 0; k < 4; ++k) axRows[k].SetLeaf(apxLeaves[k] != nullptr ? apxLeaves[k] : apxLeaves[0], fLowZ, fHighZ);
    // Every field of every sample is written below.
    VZ_GrassSample* pxSamples = m_xStore.Take();
    for (int i = 0; i < n; ++i) {
        xWork.afX[0][i] = fMinX + 0.5f * static_cast<float>(i);
        xWork.afX[1][i] = xWork.afX[0][i] + 0.5f;
        xWork.afX[2][i] = xWork.afX[0][i] + 0.25f;
    }
    // The last column's lookups are the +x leaves'. A terrain's square (whole metres, the same
    // each side of the origin) makes every column's x and half a metre on exact, so the next
    // column's lookup serves; the comparison keeps the bits for any other square.
    for (int i = 0; i < n; ++i) xWork.abHalfIsNext[i] = i < n - 2 && xWork.afX[1][i] == xWork.afX[0][i + 1];
    // A sample's draws from state s; the state after them. Each probe with grass draws its
    // length and density, and without the noise two colour mixes, only the first probe's used;
    // then the sample draws its mirrors. With bOneArea (every probe in the first's area, no
    // noise: most samples) the draws fall at fixed places.
    auto draw = [](auto bOneArea, const Grows* const apxProbes[5], bool bNoise, uint32_t s, SampleDraws& xOut) {
        if constexpr (bOneArea) {
            // Probe p draws at 4p + 1 and 4p + 2, the first probe's mixes at 3 and 4.
            const Grows& g = *apxProbes[0];
            [&]<size_t... P>(std::index_sequence<P...>)
            {
                ((xOut.fLength += g.fLow + Unit(DrawAfter(s, 4 * P + 1)) * g.fSpan,
                  xOut.fDensity += g.fDensity + Unit(DrawAfter(s, 4 * P + 2)) * g.fDensitySpan),
                 ...);
            }
            (std::make_index_sequence<5>());
            xOut.w = Unit(DrawAfter(s, 3));
            xOut.a = Unit(DrawAfter(s, 4));
            xOut.bMirrorX = DrawAfter(s, 21) <= kHalfDraw;
            xOut.bMirrorZ = DrawAfter(s, 22) <= kHalfDraw;
            return StateAfter(s, 22);
        }
        int k = 0;
        for (int p = 0; p < 5; ++p) {
            const Grows* g = apxProbes[p];
            if (g == nullptr) continue;
            xOut.fLength += g->fLow + Unit(DrawAfter(s, k + 1)) * g->fSpan;
            xOut.fDensity += g->fDensity + Unit(DrawAfter(s, k + 2)) * g->fDensitySpan;
            if (p == 0 && !bNoise) {
                xOut.w = Unit(DrawAfter(s, k + 3));
                xOut.a = Unit(DrawAfter(s, k + 4));
            }
            k += bNoise ? 2 : 4;
        }
        xOut.bMirrorX = DrawAfter(s, k + 1) <= kHalfDraw;
        xOut.bMirrorZ = DrawAfter(s, k + 2) <= kHalfDraw;
        return StateAfter(s, k + 2);
    };
    bool bAnyGrass = false;
    float fLastHalfZ = 0.0f;
    for (int j = 0; j < n; ++j) {
        const float z = fMinZ + 0.5f * static_cast<float>(j);
        // The last row reads the +z leaves, the last column the +x ones.
        LeafRows& xInner = axRows[j == n - 1 ? 1 : 0];
        LeafRows& xLast = axRows[j == n - 1 ? 2 : 3];
        // The first probe row is the last sample row's second when the two are the same row
        // of the same leaves (always but at the cell's edges, on a terrain's square).
        const int iFirstRow = j > 0 && j < n - 1 && z == fLastHalfZ ? 1 : 0;
        if (iFirstRow == 1) std::memcpy(xWork.apxAt[0], xWork.apxAt[1], sizeof(xWork.apxAt[0]));
        for (int k = iFirstRow; k < kProbeRows; ++k) {
            xInner.SetRow(k, z + kRowOffsets[k]);
            xLast.SetRow(k, z + kRowOffsets[k]);
        }
        fLastHalfZ = z + kRowOffsets[1];
        for (int k = iFirstRow; k < 2; ++k) {
            const Grows** apxOwn = xWork.apxAt[k][0];
            const Grows** apxHalf = xWork.apxAt[k][1];
            for (int i = 0; i < n - 1; ++i) apxOwn[i] = xInner.At(k, xWork.afX[0][i]);
            for (int i = 0; i < n - 1; ++i)
                apxHalf[i] = xWork.abHalfIsNext[i] ? apxOwn[i + 1] : xInner.At(k, xWork.afX[1][i]);
            apxOwn[n - 1] = xLast.At(k, xWork.afX[0][n - 1]);
            apxHalf[n - 1] = xLast.At(k, xWork.afX[1][n - 1]);
        }
        // The row's heights first, in a loop of their own: each waits on divisions the next
        // need not.
        for (int i = 0; i < n; ++i) {
            const float fGround =
                m_pxBuildTerrain != nullptr ? m_pxBuildTerrain->GetHeightAlong(xWork.afX[0][i], z, xWork.xPath) : 0.0f;
            xWork.abHeight[i] =
                static_cast<uint8_t>(VZ_GrassSample::EncodeHeight(fGround, xCell.m_fMinHeight, xCell.m_fMaxHeight));
        }
        for (int i = 0; i < n - 1; ++i) xWork.apxQuarter[i] = xInner.At(2, xWork.afX[2][i]);
        xWork.apxQuarter[n - 1] = xLast.At(2, xWork.afX[2][n - 1]);
        for (int i = 0; i < n; ++i) {
            const bool bNoise = i == 0 || j == 0 || i == n - 1 || j == n - 1;
            const float x = xWork.afX[0][i];
            const Grows* apxProbes[5] = {xWork.apxAt[0][0][i], xWork.apxAt[1][0][i], xWork.apxAt[1][1][i],
                                         xWork.apxAt[0][1][i], xWork.apxQuarter[i]};
            SampleDraws xDraws;
            const bool bOneArea = !bNoise && apxProbes[0] != nullptr && apxProbes[1] == apxProbes[0] &&
                                  apxProbes[2] == apxProbes[0] && apxProbes[3] == apxProbes[0] &&
                                  apxProbes[4] == apxProbes[0];
            uSeed = bOneArea ? draw(std::true_type(), apxProbes, false, uSeed, xDraws)
                             : draw(std::false_type(), apxProbes, bNoise, uSeed, xDraws);
            const float fLength = xDraws.fLength, fDensity = xDraws.fDensity;
            const bool bMirrorX = xDraws.bMirrorX, bMirrorZ = xDraws.bMirrorZ;
            float w = xDraws.w, a = xDraws.a;
            float afColour[3] = {kBareColour[0], kBareColour[1], kBareColour[2]};
            if (const Grows* g = apxProbes[0]) {
                if (bNoise) {
                    w = GradientNoise2D(x, z) + 0.5f;
                    a = GradientNoise2D(x * 0.5f, z * 0.5f) + 0.5f;
                }
                for (int c = 0; c < 3; ++c) {
                    const float fFirst = g->afFirst[c] + g->afToSecond[c] * w;
                    afColour[c] = fFirst + (g->afThird[c] - fFirst) * a;
                }
            }
            bool bBoundary = false;
            if (!bOneArea) {
                auto line = [&](int p) { return apxProbes[p] != nullptr ? apxProbes[p]->pxLine : nullptr; };
                for (int p = 1; p < 5; ++p) bBoundary = bBoundary || line(p) != line(p - 1);
            }
            const size_t uAt = static_cast<size_t>(j) * n + static_cast<size_t>(i);
            VZ_GrassSample& xSample = pxSamples[uAt];
            const int iLength = VZ_GrassSample::EncodeLength(fLength / 5.0f);
            const int iDensity = VZ_GrassSample::EncodeDensity(fDensity / 5.0f);
            xWork.abLength[uAt] = static_cast<uint8_t>(iLength);
            xWork.abDensity[uAt] = static_cast<uint8_t>(iDensity);
            xSample.SetWord0(static_cast<uint16_t>((bMirrorX ? 1u << 13 : 0u) | (bMirrorZ ? 1u << 14 : 0u) |
                                                   (bBoundary ? 1u << 15 : 0u)));
            xSample.SetHeight(xWork.abHeight[i]);
            int r, g, b;
            VZ_GrassSample::EncodeColour(afColour[0], afColour[1], afColour[2], r, g, b);
            xSample.SetColour(r, g, b);
            bAnyGrass = bAnyGrass || (iLength != 0 && iDensity != 0);
        }
    }
    if (!bAnyGrass) {
        m_xStore.GiveBackLast();
        return;
    }
    SmoothFields(xWork.abLength, xWork.abDensity, pxSamples);
    xCell.m_pxSamples = pxSamples;
}

void VZ_Grass::SmoothSamples(const VZ_GrassSample* pxIn, VZ_GrassSample* pxOut)
{
    uint8_t abLength[VZ_GrassSample::kPerCell], abDensity[VZ_GrassSample::kPerCell];
    for (int i = 0; i < VZ_GrassSample::kPerCell; ++i) {
        pxOut[i] = pxIn[i];
        abLength[i] = static_cast<uint8_t>(pxIn[i].Length());
        abDensity[i] = static_cast<uint8_t>(pxIn[i].Density());
    }
    SmoothFields(abLength, abDensity, pxOut);
}

}  // namespace VZR

#include "course/VZ_OldCourseImport.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "course/VZ_Course2.h"
#include "course/VZ_CourseRecords.h"
#include "course/VZ_GolfTemplate.h"
#include "course/VZ_GolfTemplateLibrary.h"
#include "features/JXMObj3D.h"
#include "features/VZ_Border.h"
#include "features/VZ_Hybrid.h"
#include "features/VZ_LineControlPt.h"
#include "features/VZ_Obj3D.h"
#include "features/VZ_PlacedServices.h"
#include "features/VZ_SimpleLine.h"
#include "features/VZ_WaterMarker.h"
#include "foundation/VZ_EntityRegistry.h"
#include "foundation/VZ_FileStream.h"
#include "foundation/VZ_Language.h"
#include "foundation/VZ_Log.h"
#include "foundation/VZ_ResourceList.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_Obj2D.h"
#include "render/VZ_TextureManager.h"
#include "terrain/VZ_FaceMeshHeights.h"
#include "terrain/VZ_QTNode.h"
#include "terrain/VZ_TerrainSection.h"
#include "terrain/VZ_QTVertex.h"

namespace VZR {
namespace OldCourse {
namespace {
// The older format's records, by their names: tag, size and highest version.
struct RecordKind {
    const char* tag;
    INT size;
    INT version;  // the highest accepted
};
constexpr RecordKind Zorvik1_VZCFileHeader{"VZC", 9248, 1};
constexpr RecordKind VZ_SaveData_HoleSpline{"HLSP", 20, 1};
constexpr RecordKind VZ_Border_SaveData{"BRDR", 3336, 1};
constexpr RecordKind VZ_Banks_SaveData{"BANK", 2292, 1};
constexpr RecordKind VZ_Hybrid_SaveData{"CURV", 4524, 3};
constexpr RecordKind JXMPlacedObj{"POBJ", 612, 0};
constexpr RecordKind JXMPlacedSPT{"PSPT", 612, 0};
constexpr RecordKind JXMPlacedPS{"POBJ", 32, 0};
constexpr RecordKind JXMHeightGrid{"GHG", 72, 2};
constexpr RecordKind VZHFileHeader{"VZH", 14056, 10};
constexpr INT kSplineBorder = 1011, kSplineBank = 1014, kSplineCurve = 1015;

// Header fields (offsets from the record's first byte).
constexpr size_t kHoleCount = 1040, kSplineCount = 1044, kObjectCount = 1048, kTreeCount = 1052, kParticleCount = 1056,
                 kDefaultWaterLevel = 1124, kLayout = 9244;
// The header's bytes that carry over into the settings record: texts, words, identifier,
// password digest and ambient sounds, all at the same offsets.
constexpr size_t kSettingsFrom = 16, kSettingsTo = 9244;

// Where a spline record keeps its surface description and line values.
struct SplineFields {
    size_t texture, collision, footstep;
    size_t friction, restitution, minPower, maxPower, spin;
    size_t blendOn, blendDistance, blendVariance, blendMask;
    size_t lie, ownID, linkID, angle, scale;
};
constexpr size_t kSurfaceKind = 16;
constexpr SplineFields kBorderFields{20,   540,  1620, 1064, 1068, 1072, 1076, 3268, 2140,
                                     2144, 2148, 2152, 3272, 2672, 2700, 2728, 2732};
constexpr SplineFields kBankFields{20,   540,  1104, 1072, 1076, 1080, 1084, 2224, 1624,
                                   1628, 1632, 1636, 2228, 2156, 2184, 2212, 2216};
constexpr SplineFields kCurveFields{24,   544,  1656, 1080, 1084, 1088, 1092, 4452, 2180,
                                    2184, 2188, 2192, 4456, 3780, 3808, 3892, 3896};
constexpr size_t kBorderWidth = 1060;
// CURV only.
constexpr size_t kPointCount = 20, kClosed = 1064, kCanAddRemove = 1068, kCanMove = 1072, kSegmentSteps = 1076,
                 kFilled = 1104, kHasLink = 2176, kHasHazard = 2712, kHazardValues = 2716, kHazardName = 2728,
                 kWaterValues = 3900, kWaterColour = 3912, kWaterLevel = 1116, kDepthStep = 4520, kWaterTexture = 1132;
// Height grid.
constexpr size_t kGridLowest = 52, kGridHighest = 56, kGridSpacing = 60;
constexpr float kDefaultGridSpacing = 4.0f;
// The most leaves the height grid is laid on: a fraction of the node budget a course's terrain
// may load with.
constexpr double kMaxGridLeaves = 1 << 18;
// The terrain's cells: the root's half width is a whole number of them, one kept spare.
constexpr float kCellSize = 128.0f;
// Hole header.
constexpr size_t kHoleName = 272, kHoleDescription = 528, kHoleSplines = 1040, kHoleObjects = 1044, kHoleTrees = 1048,
                 kHoleParticles = 1052, kHoleNumber = 1060, kHoleOrigin = 1064, kHoleAngle = 1076, kHolePins = 1108,
                 kHolePinCount = 1300, kHoleFlagTexture = 9160;
constexpr INT kMaxPins = 16;

constexpr float kLongHole = 219.456f;  // 240 yards: two shot markers from here on

// A record's bytes at its class size (a shorter stored record leaves the rest as it was).
struct Record {
    std::vector<BYTE> b;
    INT version = 0;
    DWORD stored = 0;

    DWORD U(size_t at) const
    {
        DWORD d;
        std::memcpy(&d, &b[at], 4);
        return d;
    }
    INT I(size_t at) const { return static_cast<INT>(U(at)); }
    float F(size_t at) const
    {
        float f;
        std::memcpy(&f, &b[at], 4);
        return f;
    }
    // A finite value, else the fallback.
    float F(size_t at, float fFallback) const
    {
        const float f = F(at);
        return std::isfinite(f) ? f : fFallback;
    }
    VZ_UniqueID ID(size_t at) const
    {
        VZ_UniqueID x;
        std::memcpy(static_cast<void*>(&x), &b[at], sizeof x);
        return x;
    }
    // A text field of n characters, always terminated inside it.
    std::u16string Text(size_t at, size_t n) const
    {
        std::u16string s;
        for (size_t i = 0; i < n; ++i) {
            const WCHAR c = static_cast<WCHAR>(b[at + 2 * i] | b[at + 2 * i + 1] << 8);
            if (!c) break;
            s += c;
        }
        return s;
    }
    // A file name, or empty when it would leave its folder.
    std::u16string Name(size_t at, size_t n) const
    {
        std::u16string s = Text(at, n);
        if (!s.empty() && !VZ_ResourceList::IsSafeResourceName(s.c_str())) {
            LogMessage(u"Import: a name leaving its folder is dropped: %s\n", s.c_str());
            s.clear();
        }
        return s;
    }
};

// Reads one record: the header checked (tag, 16 <= size <= the class size, version up to
// the class's), then its stored bytes.
bool ReadRecord(VZ_FileStream& xStream, const RecordKind& xKind, Record& xRecord)
{
    SaveChunkHeader xHead{};
    if (xStream.Read(&xHead, sizeof xHead) != sizeof xHead) return false;
    char acTag[4] = {};
    std::memcpy(acTag, xKind.tag, std::min<size_t>(std::strlen(xKind.tag), 4));
    if (std::memcmp(acTag, xHead.acTag, 4) != 0 || xHead.iSize < 16 || xHead.iSize > xKind.size || xHead.iVersion < 0 ||
        xHead.iVersion > xKind.version)
        return false;
    if (xRecord.b.size() != static_cast<size_t>(xKind.size)) xRecord.b.assign(static_cast<size_t>(xKind.size), 0);
    std::memcpy(xRecord.b.data(), &xHead, sizeof xHead);
    const DWORD dwPayload = static_cast<DWORD>(xHead.iSize - 16);
    if (xStream.Read(xRecord.b.data() + 16, dwPayload) != dwPayload) return false;
    xRecord.version = xHead.iVersion;
    xRecord.stored = static_cast<DWORD>(xHead.iSize);
    return true;
}

// English names of the kinds, for a language table that lacks them.
struct KindName {
    INT kind;
    DWORD textID;
    const char16_t* english;
};
constexpr DWORD kEditorText = 0x80000000;  // the editor table's id space
constexpr KindName kKindNames[] = {
    {3, 1000432, u"Plot"},
    {41, 1000432, u"Plot"},
    {5, 1000399, u"Rough"},
    {6, 1000400, u"Out Of Bounds"},
    {7, 1000401, u"Green Fringe"},
    {43, 1000401, u"Green Fringe"},
    {8, 1000402, u"Green"},
    {9, 1000403, u"Am Tee"},
    {10, 1000404, u"Am Tee Border"},
    {11, 1000405, u"Semi-Pro Tee"},
    {12, 1000406, u"Semi-Pro Tee Border"},
    {13, 1000407, u"Pro Tee"},
    {14, 1000408, u"Pro Tee Border"},
    {15, 1000409, u"Back Tee"},
    {16, 1000410, u"Back Tee Border"},
    {17, 1000411, u"Tournament Tee"},
    {18, 1000412, u"Tournament Tee Border"},
    {19, 1000429, u"Tee Area"},
    {20, 1000430, u"Tee Area Banks"},
    {21, 1000413, u"Fairway"},
    {22, 1000414, u"Fairway Fringe"},
    {44, 1000414, u"Fairway Fringe"},
    {23, 1000415, u"Bunker"},
    {24, 1000423, u"Bunker Banks"},
    {28, 1000418, u"Lake"},
    {29, 1000421, u"Lake Banks"},
    {31, 1000425, u"Island"},
    {32, 1000426, u"Island Banks"},
    {33, 1000419, u"Path"},
    {34, 1000419, u"Path"},
    {35, 1000420, u"Flower Bed"},
    {37, kEditorText | 334, u"Overlay"},
    {38, 1000427, u"Rough Patch"},
    {40, 1000428, u"Long Grass"},
    {42, 1000434, u"Bunker Rough"},
};

// A text of the language table, or the English one when the table has none.
std::u16string UIText(DWORD id, const char16_t* pszEnglish)
{
    const WCHAR* psz = GetUIString(id & ~kEditorText);
    return psz && psz[0] ? std::u16string(psz) : std::u16string(pszEnglish);
}

// The order the course's lines are drawn in after an import, by hole-spline type.
constexpr INT kPrecedence[] = {41, 3,  4,  6,  5,  38, 44, 22, 21, 40, 35, 34, 33, 30, 27, 29, 26, 25, 28, 32, 31, 39,
                               24, 23, 42, 20, 19, 10, 9,  12, 11, 14, 13, 16, 15, 18, 17, 43, 7,  8,  1,  2,  37, 36};

INT LineKind(const VZ_Line* pxLine)
{
    const auto* pxTemplate = pxLine ? dynamic_cast<const VZ_GolfTemplate*>(pxLine->GetTemplate()) : nullptr;
    return pxTemplate ? pxTemplate->GetHoleSplineType() : -1;
}

// A height grid read from the file, kept until every part is read (its box is the course's
// boundary, which a keyed file may bring after it).
struct Grid {
    bool present = false;
    float lowest = -64.0f, highest = 64.0f, spacing = kDefaultGridSpacing;
    std::vector<uint16_t> samples;
};

// The grid as a face mesh over the boundary's box: bilinear between the samples.
class GridHeights final : public VZ_FaceMeshHeights {
public:
    GridHeights(const Grid& xGrid, const VZ_AABB& xBox, UINT uColumns, UINT uRows)
        : m_xGrid(xGrid), m_xBox(xBox), m_uColumns(uColumns), m_uRows(uRows)
    {
        m_xBox.m_vMin.y = -1e6f;
        m_xBox.m_vMax.y = 1e6f;
    }
    const VZ_AABB& GetBox() const override { return m_xBox; }
    void BuildQuadTree() override {}
    void FreeQuadTree() override {}
    bool FindHeight(float x, float z, float& fHeight) const override
    {
        const float fx = std::clamp((x - m_xBox.m_vMin.x) / m_xGrid.spacing, 0.0f, float(m_uColumns - 1));
        const float fz = std::clamp((z - m_xBox.m_vMin.z) / m_xGrid.spacing, 0.0f, float(m_uRows - 1));
        const UINT ix = std::min(UINT(fx), m_uColumns > 1 ? m_uColumns - 2 : 0u);
        const UINT iz = std::min(UINT(fz), m_uRows > 1 ? m_uRows - 2 : 0u);
        const float tx = m_uColumns > 1 ? fx - float(ix) : 0.0f, tz = m_uRows > 1 ? fz - float(iz) : 0.0f;
        auto At = [&](UINT cx, UINT cz) {
            cx = std::min(cx, m_uColumns - 1);
            cz = std::min(cz, m_uRows - 1);
            return Height(m_xGrid.samples[size_t(cz) * m_uColumns + cx]);
        };
        const float a = At(ix, iz) + (At(ix + 1, iz) - At(ix, iz)) * tx;
        const float b = At(ix, iz + 1) + (At(ix + 1, iz + 1) - At(ix, iz + 1)) * tx;
        fHeight = a + (b - a) * tz;
        return true;
    }
    // lowest + (highest - lowest) * v / 65535, inside the two bounds.
    float Height(uint16_t v) const
    {
        const float lo = m_xGrid.lowest, hi = m_xGrid.highest;
        return std::clamp(lo + (hi - lo) * float(v) / 65535.0f, std::min(lo, hi), std::max(lo, hi));
    }

private:
    const Grid& m_xGrid;
    VZ_AABB m_xBox;
    UINT m_uColumns, m_uRows;
};
}  // namespace

void TemplateName(INT iKind, WCHAR* pszOut, size_t uCapacity)
{
    std::u16string s = UIText(117, u"Import");
    for (const KindName& x : kKindNames)
        if (x.kind == iKind) {
            s += u' ';
            s += UIText(x.textID, x.english);
            break;
        }
    Platform::WideCopy(pszOut, uCapacity, s.c_str());
}

namespace {
// The state of one import.
class Importer {
public:
    Importer(VZ_Course2& xCourse, VZ_FileStream& xStream)
        : m_xCourse(xCourse), m_xStream(xStream), m_dwFileSize(xStream.GetFileSize())
    {
    }
    bool Run();

    // What the water step needs of the lines read (spline areas only, by their stored kind).
    struct Water {
        VZ_Hybrid* pxLine = nullptr;
        float afValues[3] = {};
        DWORD dwColour = 0xFF0000FF;
        float fLevel = 0.0f;
        float fDepthStep = 1.0f;
        bool bBanks = false;
        std::u16string sTexture;
    };
    struct Bank {
        VZ_Hybrid* pxBunker = nullptr;
        VZ_Hybrid* pxBanks = nullptr;
        float fDepth = 1.0f;
    };
    std::vector<Water> m_xWater;
    std::vector<Bank> m_xBanks;
    std::map<const VZ_Line*, VZ_UniqueID> m_xLinks;  // a line's linked identifier

private:
    DWORD Left() const { return m_xStream.Tell() <= m_dwFileSize ? m_dwFileSize - m_xStream.Tell() : 0; }
    // A count from the file that the bytes left can hold at the smallest record size.
    bool Fits(INT iCount, DWORD dwRecordSize) const { return iCount >= 0 && DWORD(iCount) <= Left() / dwRecordSize; }
    bool ReadParts();
    bool ReadPart(DWORD dwID);
    bool ReadSplines(INT iCount);
    // One spline of the course (no hole) or of a hole: the line made, or null when its kind is
    // dropped; false when the file fails.
    bool ReadSpline(VZ_Line*& pxLine, bool bCourseLevel);
    VZ_GolfTemplate* MakeTemplate(const Record& r, const SplineFields& f, INT iKind, bool bCurve);
    bool ReadObjects(INT iCount, bool bKeep);
    bool ReadTrees(INT iCount, bool bKeep);
    bool ReadParticles(INT iCount);
    bool ReadGrid();
    // Whether a course of these bounds fits the terrain a course file can hold (logged when not).
    bool FitsTerrain(const VZ_AABB& xBox) const;
    bool BuildTerrain();
    bool ReadHoles(INT iCount);
    bool ReadHole(INT iIndex, INT iCount);
    void ResolveAndRebuild();
    void SortByPrecedence();
    void DeleteLine(VZ_Line* pxLine);
    void CopySettings();
    void SetPasswordFlags();
    void ConvertWater();
    void ShapeTerrain(const VZ_AABB& xBox, const std::function<void(VZ_QTVertex&)>& fnShape);
    void RaiseIsland(const VZ_Line& xIsland, const VZ_Line& xWater, const VZ_AABB& xIslandBox, float fHeight);
    void MoveMarkerOut(const VZ_Line& xIsland, const VZ_Line& xWater, VZ_WaterMarker& xMarker);

    VZ_Course2& m_xCourse;
    VZ_FileStream& m_xStream;
    DWORD m_dwFileSize;
    Record m_xHeader;
    Record m_xHead, m_xSpline;  // reused between splines
    Grid m_xGrid;
    DWORD m_dwHolesAt = 0;  // keyed layout: where the holes section's content starts
};

bool Importer::Run()
{
    LogMessage(u"Importing header...\n");
    // Defaults of the header: the current settings record's, then the older ones.
    m_xHeader.b.assign(size_t(Zorvik1_VZCFileHeader.size), 0);
    const VZCFileHeader xDefaults;
    std::memcpy(m_xHeader.b.data() + 16, &xDefaults.m_xData, std::min(sizeof xDefaults.m_xData, size_t(9244 - 16)));
    auto PutI = [&](size_t at, INT v) { std::memcpy(&m_xHeader.b[at], &v, 4); };
    auto PutF = [&](size_t at, float v) { std::memcpy(&m_xHeader.b[at], &v, 4); };
    PutI(1088, 1);
    PutF(1092, 2.235f);
    const char16_t* pszScenery = u"SCENERY\\[VZR] COUNTRYSIDE.TGA";
    std::memset(&m_xHeader.b[1132], 0, 520);
    for (size_t i = 0; pszScenery[i]; ++i) m_xHeader.b[1132 + 2 * i] = BYTE(pszScenery[i]);
    PutF(1652, 0.0f), PutF(1656, 0.0f), PutF(1660, 1.0f);
    std::memset(&m_xHeader.b[1664], 0, 520);
    PutF(2184, 0.0f), PutF(2188, 0.0f), PutF(2192, 1.0f);
    PutI(4840, 1), PutI(4844, 1);
    PutF(9236, 4.47f), PutI(9240, 0), PutI(kLayout, 1);
    if (!ReadRecord(m_xStream, Zorvik1_VZCFileHeader, m_xHeader) || m_xHeader.version != 1) {
        LogMessage(u"Import: not a course file of the older format\n");
        return false;
    }
    LogMessage(u"Importing course splines...\n");
    if (!ReadParts() || !BuildTerrain()) return false;
    if (!ReadHoles(m_xHeader.I(kHoleCount))) return false;
    LogMessage(u"Sorting spline precedence\n");
    SortByPrecedence();
    ConvertWater();
    CopySettings();
    // In the open editor the course takes the mode's heights: flat in the Surface mode's plan,
    // on its ground in the Height mode.
    if (PlacedServices().m_bEditorActive) {
        if (PlacedServices().m_bEditorSurfaceMode) m_xCourse.FlattenForSurfaceMode();
        else m_xCourse.DrapeForHeightMode();
    }
    SetPasswordFlags();
    LogMessage(u"Finished importing\n");
    return true;
}

bool Importer::ReadParts()
{
    if (m_xHeader.I(kLayout) < 2) {
        for (DWORD dwID : {kSplines, kObjects, kTrees, kParticleSystems, kHeightGrid})
            if (!ReadPart(dwID)) return false;
        return true;
    }
    // Keyed sections, in any order, until no further header can be read; the holes are read
    // after everything else (they need the course's lines and terrain).
    m_dwHolesAt = 0;
    for (DWORD dwStart = m_xStream.Tell();;) {
        DWORD adwHead[3];
        if (!m_xStream.Seek(dwStart) || m_xStream.Read(adwHead, sizeof adwHead) != sizeof adwHead) return true;
        if (adwHead[0] != kSectionMagic || adwHead[2] < sizeof adwHead || adwHead[2] > m_dwFileSize - dwStart) {
            LogMessage(u"Import: a damaged section\n");
            return false;
        }
        if (adwHead[1] == kHoles) m_dwHolesAt = m_xStream.Tell();
        else if (!ReadPart(adwHead[1])) return false;
        dwStart += adwHead[2];
    }
}

bool Importer::ReadPart(DWORD dwID)
{
    switch (dwID) {
    case kSplines:
        return ReadSplines(m_xHeader.I(kSplineCount));
    case kObjects:
        return ReadObjects(m_xHeader.I(kObjectCount), true);
    case kTrees:
        LogMessage(u"Importing trees...\n");
        return ReadTrees(m_xHeader.I(kTreeCount), true);
    case kParticleSystems:
        LogMessage(u"Importing particle systems...\n");
        return ReadParticles(m_xHeader.I(kParticleCount));
    case kHeightGrid:
        LogMessage(u"Importing height grid...\n");
        return ReadGrid();
    default:
        return true;  // an unknown section is skipped
    }
}

bool Importer::ReadSplines(INT iCount)
{
    if (!Fits(iCount, 36)) return false;
    for (INT i = 0; i < iCount; ++i) {
        VZ_Line* pxLine = nullptr;
        if (!ReadSpline(pxLine, true)) return false;
        if (pxLine) m_xCourse.AddEntity(pxLine);
    }
    // Refused before anything is built over it: the terrain is laid over the course's boundary
    // (its first line), which may already reach further than a course's terrain can.
    if (const VZ_Line* pxBoundary = m_xCourse.GetBoundary()) {
        VZ_AABB xBox;
        pxBoundary->GetPointBounds(xBox);
        if (!FitsTerrain(xBox)) return false;
    }
    LogMessage(u"Sorting spline pointers...\n");
    LogMessage(u"Updating splines...\n");
    ResolveAndRebuild();
    return true;
}

bool Importer::FitsTerrain(const VZ_AABB& xBox) const
{
    if (xBox.IsEmptyX()) return true;  // nothing placed yet
    const float fReach = std::max(
        {std::fabs(xBox.m_vMin.x), std::fabs(xBox.m_vMin.z), std::fabs(xBox.m_vMax.x), std::fabs(xBox.m_vMax.z)});
    // The terrain is a square about the origin: it must hold the course's farthest point.
    if (std::isfinite(fReach) && fReach <= VZ_TerrainSection::kMaxExtent &&
        VZ_QTNode::RootWidthFor(xBox) <= VZ_TerrainSection::kMaxExtent)
        return true;
    LogMessage(u"Import: the course reaches %.0f m from its centre; a course holds at most %.0f m each way\n",
               double(fReach), double(VZ_TerrainSection::kMaxExtent / 2.0f - kCellSize));
    return false;
}

VZ_GolfTemplate* Importer::MakeTemplate(const Record& r, const SplineFields& f, INT iKind, bool bCurve)
{
    VZ_GolfTemplate t;
    std::u16string sTexture = r.Name(f.texture, 260);
    if (VZ_TextureManager* pxTextures = TGlobal<VZ_TextureManager>::Get(); pxTextures && !sTexture.empty()) {
        WCHAR acFound[MAX_PATH] = {};
        if (pxTextures->FindFile(acFound, sTexture.c_str()) && acFound[0]) sTexture = acFound;
    }
    t.SetTexturePath(sTexture.c_str());
    t.SetCollisionSoundPath(r.Name(f.collision, 260).c_str());
    t.SetFootstepSoundPath(r.Name(f.footstep, 260).c_str());
    t.SetBlendEdges(r.I(f.blendOn) != 0, r.F(f.blendDistance, 0.2f), r.F(f.blendVariance, 0.5f),
                    r.Name(f.blendMask, 260).c_str());
    t.SetLieText(r.Text(f.lie, 32).c_str());
    t.SetHoleSplineType(iKind);
    t.SetFeature(SurfaceFeatureOther);
    SurfaceProperties p;
    p.KineticFriction = r.F(f.friction);
    p.CoR = r.F(f.restitution);
    p.Rolling = 0.2f;
    p.MinPower = r.F(f.minPower);
    p.MaxPower = r.F(f.maxPower);
    p.SpinPurchase = r.F(f.spin);
    p.Softness = 0.25f;
    p.CollisionScalar = 1.0f;
    p.CompressionScalar = 0.0f;
    p.AngularCollisionScalar = 1.0f;
    p.ReplaceNonFinite();
    t.GetSoft() = t.GetNormal() = t.GetDry() = p;
    if (bCurve && r.I(kHasHazard) != 0)
        t.SetHazardMarkers(true, r.F(kHazardValues, 0.3f), r.F(kHazardValues + 4, 0.05f), r.F(kHazardValues + 8, 8.0f),
                           r.Name(kHazardName, 260).c_str());
    WCHAR acName[64];
    TemplateName(iKind, acName, 64);
    VZ_GolfTemplateLibrary* pxLibrary = TGlobal<VZ_GolfTemplateLibrary>::Get();
    return pxLibrary ? pxLibrary->FindOrAdd(t, acName) : nullptr;
}

bool Importer::ReadSpline(VZ_Line*& pxLine, bool bCourseLevel)
{
    pxLine = nullptr;
    if (!ReadRecord(m_xStream, VZ_SaveData_HoleSpline, m_xHead)) return false;
    const INT iSplineKind = m_xHead.I(16);
    const RecordKind* pxKind = iSplineKind == kSplineBorder  ? &VZ_Border_SaveData
                               : iSplineKind == kSplineBank  ? &VZ_Banks_SaveData
                               : iSplineKind == kSplineCurve ? &VZ_Hybrid_SaveData
                                                             : nullptr;
    if (!pxKind) {
        LogMessage(u"Import: unknown spline kind %d\n", iSplineKind);
        return false;
    }
    Record& r = m_xSpline;
    r.b.assign(size_t(pxKind->size), 0);
    if (iSplineKind == kSplineBorder) {
        const float fOne = 1.0f;
        std::memcpy(&r.b[kBorderWidth], &fOne, 4);
    }
    if (!ReadRecord(m_xStream, *pxKind, r)) return false;
    const bool bCurve = iSplineKind == kSplineCurve;
    const SplineFields& f = bCurve ? kCurveFields : iSplineKind == kSplineBorder ? kBorderFields : kBankFields;
    const INT iStored = r.I(kSurfaceKind);
    const INT iKind = iStored == kOldLake ? kLake : iStored == kOldLakeBanks ? kLakeBanks : iStored;
    VZ_EntityRegistry* pxRegistry = m_xCourse.GetRegistry();

    if (bCurve) {
        // The control points follow the record: 12 bytes of position and a flag (an int32
        // below version 3, a byte from it).
        const INT iPoints = r.I(kPointCount);
        const DWORD dwPointSize = r.version < 3 ? 16 : 13;
        if (iPoints < 2 || !Fits(iPoints, dwPointSize)) return false;
        std::vector<VZ_Vector3> xPoints(static_cast<size_t>(iPoints));
        std::vector<INT> xFlags(static_cast<size_t>(iPoints));
        for (INT i = 0; i < iPoints; ++i) {
            float af[3];
            INT iFlag = 0;
            if (m_xStream.Read(af, 12) != 12 || m_xStream.Read(&iFlag, dwPointSize - 12) != dwPointSize - 12)
                return false;
            for (float& v : af)
                if (!std::isfinite(v)) v = 0.0f;
            xPoints[size_t(i)] = {af[0], af[1], af[2]};
            xFlags[size_t(i)] = dwPointSize == 13 ? (iFlag & 0xFF) : iFlag;
        }
        VZ_HybridParams xParams;
        xParams.m_iClosed = r.I(kClosed) != 0 ? 1 : 0;
        xParams.m_iFilled = xParams.m_iClosed && r.I(kFilled) != 0 ? 1 : xParams.m_iClosed;
        xParams.m_iCanAddRemove = r.I(kCanAddRemove) != 0 ? 1 : 0;
        xParams.m_iCanMove = r.I(kCanMove) != 0 ? 1 : 0;
        const INT iSteps = r.I(kSegmentSteps);
        xParams.m_uSegmentSteps = iSteps >= 1 && iSteps <= 64 ? UINT(iSteps) : 8u;
        auto* pxHybrid = new VZ_Hybrid(pxRegistry, xPoints.data(), UINT(iPoints), xParams);
        VZ_LineControlPt* p = pxHybrid->GetFirstControlPoint();
        for (INT i = 0; p && i < iPoints; ++i, p = p->m_pxNext) p->m_iCorner = xFlags[size_t(i)] != 0 ? 1 : 0;
        if (iKind == kOverlay) pxHybrid->SetType(VZ_ENTITY_TYPE_OVERLAY);
        if (r.I(kHasLink) != 0) m_xLinks[pxHybrid] = r.ID(f.linkID);
        pxLine = pxHybrid;
    } else {
        auto* pxBorder = new VZ_Border(pxRegistry);
        if (iSplineKind == kSplineBorder) {
            const float fWidth = r.F(kBorderWidth, 1.0f);
            pxBorder->m_fWidth = fWidth > 0.0f ? fWidth : 1.0f;
        }
        pxBorder->SetBorderSourceID(r.ID(f.linkID));
        m_xLinks[pxBorder] = r.ID(f.linkID);
        pxLine = pxBorder;
    }
    pxLine->GetID() = r.ID(f.ownID);
    pxLine->m_iRole = iStored == 46       ? LINE_ROLE_FINE_STEP
                      : iStored == kFlyBy ? LINE_ROLE_RAISED_POINTS
                      : iStored == kPlot  ? LINE_ROLE_COURSE_BOUNDARY
                                          : LINE_ROLE_DERIVED_SHAPE;
    pxLine->m_fTextureRotation = r.F(f.angle, 0.0f);
    const float fScale = r.F(f.scale, 1.0f);
    pxLine->m_fTextureScale = fScale > 0.0f ? fScale : 1.0f;
    if (VZ_GolfTemplate* pxTemplate = MakeTemplate(r, f, iKind, bCurve)) pxLine->SetTemplate(pxTemplate);

    if (iKind == kDropped) {
        m_xLinks.erase(pxLine);
        delete pxLine;
        pxLine = nullptr;
        return true;
    }
    // The water and bunker lists, from spline areas by the kind stored.
    auto* pxHybrid = bCurve ? static_cast<VZ_Hybrid*>(pxLine) : nullptr;
    if (pxHybrid && iStored == kLake) {
        Water w;
        w.pxLine = pxHybrid;
        for (int i = 0; i < 3; ++i) w.afValues[i] = r.F(kWaterValues + 4 * size_t(i), 0.0f);
        if (r.U(kWaterColour) != 0) w.dwColour = r.U(kWaterColour);
        w.fLevel =
            bCourseLevel && m_xHead.version == 0 ? m_xHeader.F(kDefaultWaterLevel, 0.0f) : r.F(kWaterLevel, 0.0f);
        const float fStep = r.F(kDepthStep, 1.0f);
        w.fDepthStep = fStep > 0.0f ? fStep : 1.0f;
        w.sTexture = r.Name(kWaterTexture, 260);
        m_xWater.push_back(w);
    } else if (pxHybrid && iStored == kLakeBanks && r.I(kHasLink) != 0) {
        const VZ_UniqueID xLink = r.ID(f.linkID);
        for (Water& w : m_xWater)
            if (w.pxLine->GetID() == xLink) {
                const float fStep = r.F(kDepthStep, 1.0f);
                w.fDepthStep = fStep > 0.0f ? fStep : 1.0f;
                w.bBanks = true;
            }
    } else if (pxHybrid && iStored == kBunker) {
        m_xBanks.push_back({pxHybrid, nullptr, 1.0f});
    } else if (pxHybrid && iStored == kBunkerBanks && r.I(kHasLink) != 0) {
        const VZ_UniqueID xLink = r.ID(f.linkID);
        for (Bank& b : m_xBanks)
            if (b.pxBunker->GetID() == xLink && !b.pxBanks) {
                b.pxBanks = pxHybrid;
                const float fDepth = r.F(kDepthStep, 1.0f);
                b.fDepth = std::clamp(fDepth, 0.0f, 50.0f);
            }
    }
    return true;
}

bool Importer::ReadObjects(INT iCount, bool bKeep)
{
    if (!Fits(iCount, 16)) return false;
    Record r;
    for (INT i = 0; i < iCount; ++i) {
        if (!ReadRecord(m_xStream, JXMPlacedObj, r)) return false;
        if (!bKeep) continue;
        // The same layout as the current record: name, eleven placement words, identifier.
        JXMObj3D xObject;
        const std::u16string sName = r.Name(16, 260);
        if (sName.empty()) continue;
        Platform::WideCopy(xObject.m_xData.awcName, 260, sName.c_str());
        std::memcpy(xObject.m_xData.afScale, &r.b[536], 44);
        for (float* pf : {xObject.m_xData.afScale, xObject.m_xData.afPosition, xObject.m_xData.afRotation})
            for (int k = 0; k < 3; ++k)
                if (!std::isfinite(pf[k])) pf[k] = 0.0f;
        xObject.m_xData.xID = r.ID(584);
        new VZ_Obj3D(m_xCourse.GetRegistry(), xObject);  // files itself in the registry
    }
    return true;
}

bool Importer::ReadTrees(INT iCount, bool bKeep)
{
    if (!Fits(iCount, 16)) return false;
    Record r;
    for (INT i = 0; i < iCount; ++i) {
        if (!ReadRecord(m_xStream, JXMPlacedSPT, r)) return false;
        if (!bKeep) continue;
        PlacedTreePayload xTree = VZ_PlacedTreeRecord().m_xData;
        const std::u16string sName = r.Name(16, 260);
        if (sName.empty()) continue;
        Platform::WideCopy(xTree.acModel, 260, sName.c_str());
        std::memcpy(xTree.afScale, &r.b[536], 12);
        std::memcpy(xTree.afPosition, &r.b[548], 12);
        std::memcpy(xTree.afRotation, &r.b[564], 12);
        for (float* pf : {xTree.afScale, xTree.afPosition, xTree.afRotation})
            for (int k = 0; k < 3; ++k)
                if (!std::isfinite(pf[k])) pf[k] = 0.0f;
        xTree.xID = r.ID(584);
        m_xCourse.m_xTrees.push_back(xTree);
    }
    return true;
}

bool Importer::ReadParticles(INT iCount)
{
    if (!Fits(iCount, 16)) return false;
    Record r;
    for (INT i = 0; i < iCount; ++i)
        if (!ReadRecord(m_xStream, JXMPlacedPS, r)) return false;
    return true;
}

bool Importer::ReadGrid()
{
    Record r;
    r.b.assign(size_t(JXMHeightGrid.size), 0);
    if (!ReadRecord(m_xStream, JXMHeightGrid, r)) return false;
    Grid& g = m_xGrid;
    g.lowest = r.stored > kGridLowest ? r.F(kGridLowest, -64.0f) : -64.0f;
    g.highest = r.stored > kGridHighest ? r.F(kGridHighest, 64.0f) : 64.0f;
    g.spacing = r.version >= 2 ? r.F(kGridSpacing, kDefaultGridSpacing) : kDefaultGridSpacing;
    if (!(g.spacing >= 0.25f && g.spacing <= 1000.0f)) return false;
    VZ_Line* pxBoundary = m_xCourse.GetBoundary();
    if (!pxBoundary) return false;
    VZ_AABB xBox;
    pxBoundary->GetPointBounds(xBox);
    const double dColumns = std::floor((xBox.m_vMax.x - xBox.m_vMin.x) / g.spacing) + 1.0;
    const double dRows = std::floor((xBox.m_vMax.z - xBox.m_vMin.z) / g.spacing) + 1.0;
    if (!(dColumns >= 1.0 && dRows >= 1.0) || dColumns * dRows > double(Left() / 2)) return false;
    g.samples.resize(size_t(dColumns * dRows));
    const DWORD dwBytes = DWORD(g.samples.size() * 2);
    if (m_xStream.Read(g.samples.data(), dwBytes) != dwBytes) return false;
    g.present = true;
    return true;
}

bool Importer::BuildTerrain()
{
    LogMessage(u"Creating quad tree...\n");
    m_xCourse.UpdateWorldBounds();
    // The bounds the terrain's root is made over.
    if (!FitsTerrain(m_xCourse.GetBounds())) return false;
    VZ_QTNode* pxRoot = VZ_QTNode::NewNode();
    if (pxRoot && !pxRoot->InitialiseRoot(m_xCourse)) {
        VZ_QTNode::FreeNode(pxRoot);
        pxRoot = nullptr;
    }
    m_xCourse.SetTerrain(pxRoot);
    VZ_Line* pxBoundary = m_xCourse.GetBoundary();
    if (!pxRoot || !pxBoundary || !m_xGrid.present) return true;
    VZ_AABB xBox;
    pxBoundary->GetPointBounds(xBox);
    const UINT uColumns = UINT(std::floor((xBox.m_vMax.x - xBox.m_vMin.x) / m_xGrid.spacing) + 1.0);
    const UINT uRows = UINT(std::floor((xBox.m_vMax.z - xBox.m_vMin.z) / m_xGrid.spacing) + 1.0);
    if (size_t(uColumns) * uRows != m_xGrid.samples.size()) return true;
    // Fine enough to carry the grid, then merged back where it is flat within 0.1 m; never
    // finer than a bounded number of leaves over the grid, whatever its spacing, so the tree
    // (and the memory it takes) stays within what a course file can load again.
    const double dArea = std::max(double(xBox.m_vMax.x - xBox.m_vMin.x) * double(xBox.m_vMax.z - xBox.m_vMin.z), 1.0);
    const float fBounded = float(std::sqrt(dArea / double(kMaxGridLeaves)));
    pxRoot->SplitInBoxToWidth(xBox, std::max({m_xGrid.spacing * 0.5f, 2.0f, fBounded}));
    GridHeights xHeights(m_xGrid, xBox, uColumns, uRows);
    pxRoot->ImportFaceMeshHeights(xHeights, 0.0f, 0.0f);
    return true;
}

bool Importer::ReadHoles(INT iCount)
{
    if (m_xHeader.I(kLayout) >= 2) {
        if (!m_dwHolesAt) return true;  // no hole section
        if (!m_xStream.Seek(m_dwHolesAt)) return false;
    }
    if (!Fits(iCount, 16)) return false;
    for (INT i = 0; i < iCount; ++i)
        if (!ReadHole(i, iCount)) return false;
    return true;
}

bool Importer::ReadHole(INT iIndex, INT iCount)
{
    LogMessage(u"Importing hole %d of %d...\n", iIndex + 1, iCount);
    Record h;
    if (!ReadRecord(m_xStream, VZHFileHeader, h)) return false;
    const INT iNumber = h.I(kHoleNumber);
    VZ_Hole* pxHole = m_xCourse.AddHole(iNumber);
    pxHole->m_iPracticeKind = iNumber < 0 ? -iNumber : 0;
    Platform::WideCopy(pxHole->m_acName, 128, h.Text(kHoleName, 128).c_str());
    Platform::WideCopy(pxHole->m_acDescription, 256, h.Text(kHoleDescription, 256).c_str());
    const std::u16string sFlag = h.Name(kHoleFlagTexture, 260);
    if (!sFlag.empty()) Platform::WideCopy(pxHole->m_xFlagDesc.acTexture, 260, sFlag.c_str());
    const VZ_Vector3 vOrigin(h.F(kHoleOrigin, 0.0f), h.F(kHoleOrigin + 4, 0.0f), h.F(kHoleOrigin + 8, 0.0f));
    const float fAngle = h.F(kHoleAngle, 0.0f);
    const float c = std::cos(-fAngle), s = std::sin(-fAngle);
    const INT iPins = h.I(kHolePinCount);
    if (iPins < 0 || iPins > kMaxPins) return false;
    for (INT i = 0; i < iPins; ++i) {
        const size_t at = kHolePins + 12 * size_t(i);
        const float x = h.F(at, 0.0f), y = h.F(at + 4, 0.0f), z = h.F(at + 8, 0.0f);
        pxHole->AddPin({vOrigin.x + c * x - s * z, y, vOrigin.z + s * x + c * z});
    }

    const INT iSplines = h.I(kHoleSplines);
    if (!Fits(iSplines, 36)) return false;
    std::vector<VZ_Hybrid*> xCentreLines;
    for (INT i = 0; i < iSplines; ++i) {
        VZ_Line* pxLine = nullptr;
        if (!ReadSpline(pxLine, false)) return false;
        if (!pxLine) continue;
        const INT iKind = LineKind(pxLine);
        if (iKind == 3 || iKind == 4 || iKind == 6) {
            DeleteLine(pxLine);
            continue;
        }
        if (pxLine->GetType() == VZ_ENTITY_TYPE_HYBRID) {
            auto* pxHybrid = static_cast<VZ_Hybrid*>(pxLine);
            pxHybrid->Rotate(-fAngle, VZ_Vector3(0.0f, 0.0f, 0.0f));
            pxHybrid->Move(vOrigin);
            pxLine->m_fTextureRotation -= fAngle;
        } else if (pxLine->GetType() == VZ_ENTITY_TYPE_BORDER) {
            pxLine->m_fTextureRotation -= fAngle;
        }
        m_xCourse.AddEntity(pxLine);
        if (iKind == kGreen) pxHole->m_pxGreen = pxLine;
        else if (iKind == kCentreLine && pxLine->GetType() == VZ_ENTITY_TYPE_HYBRID)
            xCentreLines.push_back(static_cast<VZ_Hybrid*>(pxLine));
        else if (iKind == 9 || iKind == 11 || iKind == 13 || iKind == 15 || iKind == 17) pxHole->AddTee(pxLine);
        else if (iKind == kFlyBy) {
            // The path is keyed to a 2-D marker at the line's start and follows the line's
            // points, so it is saved with the course (the line itself is not kept).
            pxLine->Rebuild(1);
            std::vector<VZ_Vector3> xRoute;
            const VZ_LinePoint* p = pxLine->GetFirstPoint();
            for (UINT k = 0; p && k < pxLine->GetPointCount(); ++k, p = p->next) xRoute.push_back(p->Position());
            if (!xRoute.empty()) {
                auto* pxKey = new VZ_Obj2D(m_xCourse.GetRegistry(), xRoute.front(), nullptr);
                VZ_FlyByPath* pxPath = VZ_FlyByPath::Create(pxHole->m_xFlyBys, pxKey);
                const size_t uKeys = std::min<size_t>(xRoute.size(), 64);
                for (size_t k = 0; k < uKeys; ++k) {
                    const float t = uKeys > 1 ? float(k) / float(uKeys - 1) : 0.0f;
                    const size_t uAt = pxPath->AddKey(t);
                    pxPath->m_xKeys[uAt].vPosition = xRoute[k * (xRoute.size() - 1) / std::max<size_t>(uKeys - 1, 1)];
                }
            }
            DeleteLine(pxLine);
        }
    }
    ResolveAndRebuild();
    if (!ReadObjects(h.I(kHoleObjects), false) || !ReadTrees(h.I(kHoleTrees), false) ||
        !ReadParticles(h.I(kHoleParticles)))
        return false;
    // Shot markers along the centre lines; the lines themselves are not part of the course.
    for (VZ_Hybrid* pxCentre : xCentreLines) {
        const float fLength = pxCentre->GetLength();
        for (float t : fLength < kLongHole ? std::vector<float>{0.5f} : std::vector<float>{0.33f, 0.66f}) {
            VZ_Vector3 vPoint, vPerpendicular;
            pxCentre->EvaluateAt(&vPoint, &vPerpendicular, t);
            pxHole->AddShotMarker(vPoint);
        }
        DeleteLine(pxCentre);
    }
    return true;
}

void Importer::ResolveAndRebuild()
{
    VZ_EntityRegistry* pxRegistry = m_xCourse.GetRegistry();
    for (VZ_Line* pxLine : m_xCourse.GetLines()) pxLine->ResolveSourceLink(pxRegistry);
    // Spline areas first: the borders take their points from them.
    for (VZ_Line* pxLine : m_xCourse.GetLines())
        if (pxLine->GetType() != VZ_ENTITY_TYPE_BORDER) pxLine->Rebuild(1);
    for (VZ_Line* pxLine : m_xCourse.GetLines())
        if (pxLine->GetType() == VZ_ENTITY_TYPE_BORDER) pxLine->Rebuild(1);
}

void Importer::DeleteLine(VZ_Line* pxLine)
{
    m_xCourse.RemoveEntity(pxLine);
    m_xLinks.erase(pxLine);
    m_xWater.erase(std::remove_if(m_xWater.begin(), m_xWater.end(), [&](const Water& w) { return w.pxLine == pxLine; }),
                   m_xWater.end());
    for (Bank& b : m_xBanks) {
        if (b.pxBanks == pxLine) b.pxBanks = nullptr;
        if (b.pxBunker == pxLine) b.pxBunker = nullptr;
    }
    m_xBanks.erase(std::remove_if(m_xBanks.begin(), m_xBanks.end(), [](const Bank& b) { return !b.pxBunker; }),
                   m_xBanks.end());
    delete pxLine;
}

void Importer::SortByPrecedence()
{
    // By the order's types; within a type from the end of the old list backwards. Lines of a
    // type the order does not name keep their order after the rest.
    std::vector<VZ_Line*> xOld = m_xCourse.GetLines();
    std::vector<VZ_Line*> xNew;
    std::vector<bool> xTaken(xOld.size(), false);
    for (INT iType : kPrecedence)
        for (size_t i = xOld.size(); i-- > 0;)
            if (!xTaken[i] && LineKind(xOld[i]) == iType) {
                xNew.push_back(xOld[i]);
                xTaken[i] = true;
            }
    for (size_t i = 0; i < xOld.size(); ++i)
        if (!xTaken[i]) xNew.push_back(xOld[i]);
    // Out of the list and back in the new order (the world's own list only: the holes keep
    // their tees and greens).
    for (VZ_Line* pxLine : xOld) m_xCourse.VZ_BaseWorld::RemoveEntity(pxLine);
    for (VZ_Line* pxLine : xNew) m_xCourse.AddEntity(pxLine);
}

// ---- Water, islands and bunker banks -------------------------------------------------------

namespace {
// Every live terrain vertex whose x and z lie in the box.
template <class Visit> void ForVerticesIn(const VZ_AABB& xBox, const Visit& fnVisit)
{
    for (auto* pxBlock = QTVertexPool().Head(); pxBlock; pxBlock = pxBlock->m_pxNext)
        for (int i = 0; i < pxBlock->m_iCapacity; ++i) {
            VZ_QTVertex& v = pxBlock->m_pxElements[i];
            if (v.m_iUseCount <= 0) continue;
            const VZ_Vector3& p = v.m_vPosition;
            if (p.x >= xBox.m_vMin.x && p.x <= xBox.m_vMax.x && p.z >= xBox.m_vMin.z && p.z <= xBox.m_vMax.z)
                fnVisit(v);
        }
}

float DistanceTo(const VZ_Line& xLine, float x, float z)
{
    VZ_Vector2 vNearest;
    return xLine.NearestPoint(VZ_Vector2(x, z), vNearest);
}

// Where a band point lies between the inner line (0) and the outer one (1).
float BandPosition(const VZ_Line& xInner, const VZ_Line& xOuter, float x, float z)
{
    const float a = DistanceTo(xInner, x, z), b = DistanceTo(xOuter, x, z);
    return a + b > 0.0f ? a / (a + b) : 0.0f;
}

VZ_AABB GroundBox(const VZ_Line& xLine, float fGrow)
{
    VZ_AABB xBox;
    xLine.GetPointBounds(xBox);
    xBox.m_vMin.x -= fGrow, xBox.m_vMin.z -= fGrow, xBox.m_vMax.x += fGrow, xBox.m_vMax.z += fGrow;
    return xBox;
}

bool OverlapXZ(const VZ_AABB& a, const VZ_AABB& b)
{
    return a.m_vMin.x <= b.m_vMax.x && b.m_vMin.x <= a.m_vMax.x && a.m_vMin.z <= b.m_vMax.z && b.m_vMin.z <= a.m_vMax.z;
}

// The far crossing of the line from the point along the direction, when there is one.
bool CastAcross(const VZ_Line& xLine, const VZ_Vector2& vFrom, const VZ_Vector2& vDirection, VZ_Vector2& vHit)
{
    float fLimit = 1e7f;
    return xLine.IntersectSegment(vFrom, vDirection, &fLimit, vHit);
}

// Whether part of the island lies in the water, from the two outlines as rings in millimetres:
// an area beside the water is no island. Outlines too tangled to cut count as meeting.
bool StandsInWater(const VZ_Line& xIsland, const VZ_Line& xWater)
{
    VZ_SimpleLine xPart(xIsland), xWaterRing(xWater);
    if (xPart.GetCount() < 3 || xWaterRing.GetCount() < 3) return false;
    if (xPart.GetWinding() == 2) xPart.Reverse();
    if (xWaterRing.GetWinding() == 2) xWaterRing.Reverse();
    if (!xPart.Intersect(xWaterRing)) return true;
    return xPart.GetCount() >= 3 || xPart.GetPieceCount() > 0;
}

// The kinds that can stand in water as islands, in the order they are raised.
constexpr INT kIslandKinds[] = {43, 7, 8, 32, 31, 20, 19, 24, 23, 42, 17, 18, 15, 16, 13, 14, 11, 12, 9, 10};
constexpr float kIslandRise = 1.0f;
}  // namespace

void Importer::ShapeTerrain(const VZ_AABB& xBox, const std::function<void(VZ_QTVertex&)>& fnShape)
{
    VZ_QTNode* pxRoot = m_xCourse.GetTerrain();
    if (!pxRoot) return;
    // Two-metre detail, coarser over areas so large that it would pass four million cells.
    const double dArea = double(xBox.m_vMax.x - xBox.m_vMin.x) * double(xBox.m_vMax.z - xBox.m_vMin.z);
    const float fWidth = float(std::max(2.0, std::sqrt(std::max(dArea, 0.0) / 4.0e6)));
    if (!std::isfinite(fWidth)) return;
    pxRoot->SplitInBoxToWidth(xBox, fWidth);
    ForVerticesIn(xBox, fnShape);
    pxRoot->RecomputeHeights();
    pxRoot->RefreshNormals(xBox, false);
}

void Importer::ConvertWater()
{
    // Water banks: each names its water (directly or through the lake's banks); a bank without
    // a water, or whose water an earlier bank took, goes.
    struct Body {
        VZ_Line* pxBank;
        VZ_Line* pxLakeBanks;
        VZ_Line* pxWater;
    };
    std::vector<Body> xBodies;
    std::vector<VZ_Line*> xBanks;
    for (VZ_Line* pxLine : m_xCourse.GetLines())
        if (LineKind(pxLine) == kWaterBank) xBanks.push_back(pxLine);
    auto Linked = [&](const VZ_Line* pxLine) -> VZ_Line* {
        const auto it = m_xLinks.find(pxLine);
        return it == m_xLinks.end() || it->second.IsNull() ? nullptr : m_xCourse.FindEntityByID(it->second);
    };
    for (VZ_Line* pxBank : xBanks) {
        VZ_Line* pxWater = Linked(pxBank);
        VZ_Line* pxLakeBanks = nullptr;
        if (pxWater && LineKind(pxWater) == kLakeBanks) {
            pxLakeBanks = pxWater;
            pxWater = Linked(pxLakeBanks);
        }
        const bool bClaimed =
            std::any_of(xBodies.begin(), xBodies.end(), [&](const Body& b) { return b.pxWater == pxWater; });
        if (!pxWater || bClaimed) DeleteLine(pxBank);
        else xBodies.push_back({pxBank, pxLakeBanks, pxWater});
    }

    struct Placed {
        VZ_Line* pxWater;
        VZ_AABB xBankBox;
        VZ_WaterMarker* pxMarker;
    };
    std::vector<Placed> xPlaced;
    LogMessage(u"Importing water...\n");
    for (size_t i = 0; i < xBodies.size(); ++i) {
        LogMessage(u"   %d of %d\n", int(i + 1), int(xBodies.size()));
        const Body& b = xBodies[i];
        const auto it =
            std::find_if(m_xWater.begin(), m_xWater.end(), [&](const Water& w) { return w.pxLine == b.pxWater; });
        const Water* pxEntry = it != m_xWater.end() ? &*it : nullptr;
        const float L = pxEntry ? pxEntry->fLevel : 0.0f;
        const float L2 = pxEntry && b.pxLakeBanks ? L + pxEntry->fDepthStep : L;
        const float fBed = L - kBedDepth;
        // The basin: the bed inside the water (reached 2 m in from the edge), the lake's banks
        // rising from the water's edge to L2, then the band out to the water bank back to the
        // ground as it was.
        const VZ_Line* pxInner = b.pxLakeBanks ? b.pxLakeBanks : b.pxWater;
        const VZ_AABB xBankBox = GroundBox(*b.pxBank, 0.0f);
        ShapeTerrain(xBankBox, [&](VZ_QTVertex& v) {
            const float x = v.m_vPosition.x, z = v.m_vPosition.z;
            if (b.pxWater->ContainsPoint(x, z))
                v.m_vPosition.y = L - kBedDepth * std::min(DistanceTo(*b.pxWater, x, z) / 2.0f, 1.0f);
            else if (b.pxLakeBanks && b.pxLakeBanks->ContainsPoint(x, z))
                v.m_vPosition.y = L + (L2 - L) * BandPosition(*b.pxWater, *b.pxLakeBanks, x, z);
            else if (b.pxBank->ContainsPoint(x, z))
                v.m_vPosition.y = L2 + (v.m_vPosition.y - L2) * BandPosition(*pxInner, *b.pxBank, x, z);
        });
        // The marker: in the water at the middle of its bounds, or, when that lies outside the
        // water (a crescent), half way across the water beyond the nearest edge.
        VZ_AABB xWaterBox = GroundBox(*b.pxWater, 0.0f);
        VZ_Vector2 vAt((xWaterBox.m_vMin.x + xWaterBox.m_vMax.x) * 0.5f,
                       (xWaterBox.m_vMin.z + xWaterBox.m_vMax.z) * 0.5f);
        if (!b.pxWater->ContainsPoint(vAt)) {
            VZ_Vector2 vNearest, vHit;
            b.pxWater->NearestPoint(vAt, vNearest);
            VZ_Vector2 vDirection(vNearest.x - vAt.x, vNearest.y - vAt.y);
            const float fLength = std::sqrt(vDirection.x * vDirection.x + vDirection.y * vDirection.y);
            bool bFound = false;
            if (fLength > 0.0f) {
                vDirection = VZ_Vector2(vDirection.x / fLength, vDirection.y / fLength);
                const VZ_Vector2 vStart(vNearest.x + vDirection.x * 0.01f, vNearest.y + vDirection.y * 0.01f);
                if (CastAcross(*b.pxWater, vStart, vDirection, vHit)) {
                    vAt = VZ_Vector2((vStart.x + vHit.x) * 0.5f, (vStart.y + vHit.y) * 0.5f);
                    bFound = true;
                }
            }
            if (!bFound) {
                const VZ_Vector3 vRandom = b.pxWater->RandomPointInside(0.1f);
                vAt = VZ_Vector2(vRandom.x, vRandom.z);
            }
        }
        auto* pxMarker = new VZ_WaterMarker(m_xCourse.GetRegistry(), {vAt.x, fBed, vAt.y});
        pxMarker->m_fLevel = L - kMarkerWaterBelowLevel;
        pxMarker->m_dwColour = pxEntry ? pxEntry->dwColour : 0xFF0000FF;
        xPlaced.push_back({b.pxWater, xBankBox, pxMarker});
        // The water's ground becomes its bed.
        if (const auto* pxOld = dynamic_cast<const VZ_GolfTemplate*>(b.pxWater->GetTemplate())) {
            VZ_GolfTemplate xBed;
            xBed.CopyFrom(*pxOld);
            if (pxEntry && !pxEntry->sTexture.empty()) xBed.SetTexturePath(pxEntry->sTexture.c_str());
            if (VZ_GolfTemplateLibrary* pxLibrary = TGlobal<VZ_GolfTemplateLibrary>::Get())
                if (VZ_GolfTemplate* pxBed = pxLibrary->FindOrAdd(xBed, UIText(1000955, u"Water Bed").c_str()))
                    b.pxWater->SetTemplate(pxBed);
        }
        DeleteLine(b.pxBank);
    }

    if (!xPlaced.empty()) {
        LogMessage(u"Checking for islands...\n");
        for (INT iKind : kIslandKinds)
            for (VZ_Line* pxIsland : std::vector<VZ_Line*>(m_xCourse.GetLines())) {
                if (LineKind(pxIsland) != iKind) continue;
                const VZ_AABB xIslandBox = GroundBox(*pxIsland, 0.0f);
                for (Placed& p : xPlaced) {
                    if (!OverlapXZ(p.xBankBox, xIslandBox) || !StandsInWater(*pxIsland, *p.pxWater)) continue;
                    RaiseIsland(*pxIsland, *p.pxWater, xIslandBox, p.pxMarker->m_fLevel + kIslandRise);
                    MoveMarkerOut(*pxIsland, *p.pxWater, *p.pxMarker);
                }
            }
        LogMessage(u"Updating water markers...\n");
        m_xCourse.RefreshWaterMarkers();
    }

    LogMessage(u"Importing bunker bank height data...\n");
    for (const Bank& b : m_xBanks) {
        if (!b.pxBanks || !b.pxBunker) continue;
        ShapeTerrain(GroundBox(*b.pxBanks, 0.0f), [&](VZ_QTVertex& v) {
            const float x = v.m_vPosition.x, z = v.m_vPosition.z;
            if (b.pxBunker->ContainsPoint(x, z)) v.m_vPosition.y -= b.fDepth;
            else if (b.pxBanks->ContainsPoint(x, z))
                v.m_vPosition.y -= b.fDepth * (1.0f - BandPosition(*b.pxBunker, *b.pxBanks, x, z));
        });
    }
    m_xBanks.clear();
    m_xCourse.UpdateWorldBounds();
}

void Importer::RaiseIsland(const VZ_Line& xIsland, const VZ_Line& xWater, const VZ_AABB& xIslandBox, float fHeight)
{
    // Inside both the island and the water: the island's ground; around it, within the box
    // grown by a tenth, the ground runs out to it.
    VZ_AABB xGrown = xIslandBox;
    const float gx = (xGrown.m_vMax.x - xGrown.m_vMin.x) * 0.05f, gz = (xGrown.m_vMax.z - xGrown.m_vMin.z) * 0.05f;
    xGrown.m_vMin.x -= gx, xGrown.m_vMax.x += gx, xGrown.m_vMin.z -= gz, xGrown.m_vMax.z += gz;
    const float fBlend = std::max(gx, gz);
    ShapeTerrain(xGrown, [&](VZ_QTVertex& v) {
        const float x = v.m_vPosition.x, z = v.m_vPosition.z;
        if (!xWater.ContainsPoint(x, z)) return;
        if (xIsland.ContainsPoint(x, z)) {
            v.m_vPosition.y = fHeight;
            return;
        }
        const float d = DistanceTo(xIsland, x, z);
        if (fBlend > 0.0f && d < fBlend) v.m_vPosition.y += (fHeight - v.m_vPosition.y) * (1.0f - d / fBlend);
    });
}

void Importer::MoveMarkerOut(const VZ_Line& xIsland, const VZ_Line& xWater, VZ_WaterMarker& xMarker)
{
    const VZ_Vector3 vMarker = xMarker.GetPosition();
    if (!xIsland.ContainsPoint(vMarker.x, vMarker.z)) return;
    const VZ_Vector2 vFrom(vMarker.x, vMarker.z);
    for (const VZ_Vector2& vDirection : {VZ_Vector2(0, 1), VZ_Vector2(1, 0), VZ_Vector2(0, -1), VZ_Vector2(-1, 0)}) {
        VZ_Vector2 vShore, vFar;
        if (!CastAcross(xIsland, vFrom, vDirection, vShore)) continue;
        const VZ_Vector2 vOut(vShore.x + vDirection.x * 0.01f, vShore.y + vDirection.y * 0.01f);
        if (!CastAcross(xWater, vOut, vDirection, vFar)) continue;
        const float fGap = std::hypot(vFar.x - vShore.x, vFar.y - vShore.y);
        if (fGap <= 0.1f) continue;
        xMarker.SetPosition({(vShore.x + vFar.x) * 0.5f, vMarker.y, (vShore.y + vFar.y) * 0.5f});
        return;
    }
}

void Importer::CopySettings()
{
    CourseSettingsPayload& d = m_xCourse.m_xSettings.m_xData;
    std::memcpy(reinterpret_cast<BYTE*>(&d), m_xHeader.b.data() + kSettingsFrom, kSettingsTo - kSettingsFrom);
    m_xCourse.m_xSettings.Sanitise();
    m_xCourse.ApplySettings();
}

void Importer::SetPasswordFlags()
{
    CourseSettingsPayload& d = m_xCourse.m_xSettings.m_xData;
    bool bDigest = false;
    for (BYTE by : d.abyPasswordDigest) bDigest = bDigest || by != 0;
    VZ_Course2::SetEditingAllowed(!bDigest);
    d.iUpperCasePassword = 1;  // the older game upper-cased passwords before taking their digest
}
}  // namespace
}  // namespace OldCourse

bool ImportOldCourseFile(VZ_Course2& xCourse, VZ_FileStream& xStream)
{
    OldCourse::Importer xImporter(xCourse, xStream);
    return xImporter.Run();
}

}  // namespace VZR

// The "TRIM" record of a triangle mesh and the drawable arrays built from it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "foundation/VZ_Entity.h"
#include "foundation/VZ_FileStream.h"
#include "foundation/VZ_Maths.h"
#include "foundation/VZ_UniqueID.h"
#include "render/VZ_TriMeshRenderer.h"
#include "terrain/VZ_QTNode.h"
#include "terrain/VZ_TriMesh.h"
#include "terrain/VZ_TriMesh_SaveData.h"

namespace VZR {
namespace {
// Packs a built mesh into a record followed by one run of bytes, and unpacks such a run into the
// drawable arrays. Write and ReadBody must agree on order: transforms, vertices, then surface,
// blend and overlay batches. Positions and normals are stored as 16-bit fractions of a range, and
// index width follows from the vertex count rather than being stored. Reading goes through
// ByteSource, which keeps the caller's count of bytes left, and sizes are checked against that
// count before memory is set aside. MakeGeometry fills the same arrays without a stream, and
// PrepareGeometry then cuts polygons out of the indices.
constexpr DWORD kTransformBytes = 8;
// Seven words: three for the position, three for the normal and one for the transform index.
constexpr DWORD kTransformedVertexBytes = 14;
// The same seven words followed by u and v as floats, 14 + 8 bytes.
constexpr DWORD kExplicitVertexBytes = 22;
constexpr DWORD kBatchHeaderBytes = VZ_UniqueID::kStoredSize + 4;

// Maps o to o + e onto 0 to 65535, clamping what lies outside and dropping the fraction. With o =
// 0 and e = 10, t = 5 gives 32767.5 and is stored as 32767. An empty range gives 0, which avoids a
// division by zero.
WORD Quantise(float t, float o, float e)
{
    if (e == 0.0f) return 0;
    const float d = (t - o) / e;
    // Written as a negated test so that NaN, which fails every comparison, also becomes 0 and does
    // not reach the cast.
    if (!(d >= 0.0f)) return 0;
    if (d > 1.0f) return 0xFFFF;
    return static_cast<WORD>(d * 65535.0f);
}

// The inverse of Quantise for the same o and e, to within about one step of e / 65535: 32767 with
// o = 0 and e = 10 comes back as about 4.9999. An empty range returns o exactly.
float Dequantise(WORD q, float o, float e)
{
    return e != 0.0f ? o + e * static_cast<float>(q) / 65535.0f : o;
}

// Bytes per stored index. Writer and reader both derive it from the total of all vertices, so a
// change here changes the format. 255 vertices take one byte, 256 take two and 65536 take four.
int IndexWidth(DWORD uVertexTotal)
{
    return uVertexTotal < 256 ? 1 : (uVertexTotal <= 0xFFFF ? 2 : 4);
}

// Little-endian bytes gathered before one write.
class ByteSink {
public:
    void Word(WORD w) { Append(&w, 2); }
    void Dword(DWORD d) { Append(&d, 4); }
    void Float(float f) { Append(&f, 4); }
    void Append(const void* p, size_t n)
    {
        const BYTE* b = static_cast<const BYTE*>(p);
        m_xBytes.insert(m_xBytes.end(), b, b + n);
    }
    // The width must be able to hold u, because the casts drop the higher bits. IndexWidth ensures
    // this for indices below the vertex total.
    void Index(DWORD u, int iWidth)
    {
        if (iWidth == 1) {
            const BYTE b = static_cast<BYTE>(u);
            Append(&b, 1);
        } else if (iWidth == 2) {
            Word(static_cast<WORD>(u));
        } else {
            Dword(u);
        }
    }
    // A mesh with nothing behind its record counts as written. Otherwise a short write is a
    // failure.
    bool WriteTo(VZ_FileStream& xStream) const
    {
        return m_xBytes.empty() ||
               xStream.Write(m_xBytes.data(), static_cast<DWORD>(m_xBytes.size())) == m_xBytes.size();
    }

private:
    std::vector<BYTE> m_xBytes;
};

// Reads no more than the section has left: each run of bytes is taken where it lies in the
// stream's buffer (one bounds check a run, not a stream call a field), or copied into the spill
// when it is longer than that buffer. A run is valid until the next Take.
class ByteSource {
public:
    ByteSource(VZ_FileStream& xStream, DWORD& uLeft, std::vector<BYTE>& xSpill)
        : m_xStream(xStream), m_uLeft(uLeft), m_xSpill(xSpill)
    {
    }
    DWORD Left() const { return m_uLeft; }
    // The next n bytes without moving past them, when the stream's buffer can show them.
    const BYTE* Ahead(DWORD n) { return n <= m_uLeft ? m_xStream.Peek(n) : nullptr; }
    // Null when the section or the file ends first.
    const BYTE* Take(DWORD n)
    {
        // Tested before the spill is resized, so a count in damaged data cannot ask for more
        // memory than the section claims to have left.
        if (n > m_uLeft) return nullptr;
        const BYTE* pb = m_xStream.Peek(n);
        if (pb) {
            // Peek leaves the position where it was, so the stream has to be moved past the run by
            // hand. The Read in the other branch moves it itself.
            m_xStream.Seek(m_xStream.Tell() + n);
        } else {
            m_xSpill.resize(n);
            if (m_xStream.Read(m_xSpill.data(), n) != n) return nullptr;
            pb = m_xSpill.data();
        }
        // Reached on success only; a failed Take leaves the caller's count as it was.
        m_uLeft -= n;
        return pb;
    }

private:
    VZ_FileStream& m_xStream;
    DWORD& m_uLeft;  // the caller's count, kept current
    std::vector<BYTE>& m_xSpill;
};

// Copies the bytes because pb may be unaligned for Word: with one-byte indices, a following batch
// header can start at an odd offset.
template <class Word> Word LoadWord(const BYTE* pb)
{
    Word w;
    std::memcpy(&w, pb, sizeof(w));
    return w;
}

// Appends the first uCount of uStored little-endian indices of one width at pb, widened; true
// when every stored one (the unused last one or two too) names one of uTotal vertices. Whole
// blocks of 16 go first: loops of a fixed length the compiler turns into vector steps.
template <class Word>
bool AppendIndices(const BYTE* pb, DWORD uStored, DWORD uCount, DWORD uTotal, std::vector<DWORD>& xIndices)
{
    constexpr DWORD kBlock = 16;
    const size_t uStart = xIndices.size();
    xIndices.resize(uStart + uCount);
    DWORD* puOut = xIndices.data() + uStart;
    // One running maximum for each of the 16 positions, so that the block loop has no dependency
    // between neighbours. They are folded into one value afterwards, and comparing that largest
    // index with uTotal covers them all.
    Word awLargest[kBlock] = {};
    DWORD i = 0;
    for (; i + kBlock <= uCount; i += kBlock) {
        Word aw[kBlock];
        std::memcpy(aw, pb + static_cast<size_t>(i) * sizeof(Word), sizeof(aw));
        DWORD* puBlock = puOut + i;
        for (DWORD k = 0; k < kBlock; ++k) puBlock[k] = aw[k];
        for (DWORD k = 0; k < kBlock; ++k) awLargest[k] = aw[k] > awLargest[k] ? aw[k] : awLargest[k];
    }
    Word wLargest = 0;
    for (const Word w : awLargest) wLargest = w > wLargest ? w : wLargest;
    // The tail takes what is left of uCount and then the stored extras, which are checked but not
    // kept. With 20 stored and 18 counted, the block loop handles 0 to 15, and this loop keeps 16
    // and 17 and just checks 18 and 19.
    for (; i < uStored; ++i) {
        const Word w = LoadWord<Word>(pb + static_cast<size_t>(i) * sizeof(Word));
        if (i < uCount) puOut[i] = w;
        wLargest = w > wLargest ? w : wLargest;
    }
    // On false the indices are already in the array; Read clears the geometry in that case.
    return uStored == 0 || static_cast<DWORD>(wLargest) < uTotal;
}

// Fills a 2 by 2 matrix, row by row, that rotates and divides by the scale, with a scale of 0
// taken as 1. Scale 4 without rotation gives 0.25, 0, 0, 0.25. The terms match those ReadBody
// applies to x and z for u and v.
void RotScale(float fScale, float fRotation, float afOut[4])
{
    const float fInverse = 1.0f / (fScale == 0.0f ? 1.0f : fScale);
    const float c = Cosine(fRotation) * fInverse, s = Sine(fRotation) * fInverse;
    afOut[0] = c;
    afOut[1] = -s;
    afOut[2] = s;
    afOut[3] = c;
}

// Counts the edges crossed by a ray from the point towards larger x; an odd number means inside.
// For the square from 0 to 2 and the point (1, 1), only the edge at x = 2 is crossed, so the point
// is inside.
bool PolygonContainsXZ(const std::vector<VZ_Vector3>& xPoints, float x, float z)
{
    bool bInside = false;
    const size_t n = xPoints.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const VZ_Vector3& a = xPoints[i];
        const VZ_Vector3& b = xPoints[j];
        // The first test passes only when the ends lie on different sides of z, so b.z - a.z
        // cannot be zero in the division. Treating an end exactly at z as below also keeps a
        // corner shared by two edges from being counted twice as the ray passes through.
        if ((a.z > z) != (b.z > z) && x < (b.x - a.x) * (z - a.z) / (b.z - a.z) + a.x) bInside = !bInside;
    }
    return bInside;
}

// What a blend or overlay batch draws with, from its line; false when the course cannot name it.
bool BlendTextures(VZ_TriMeshCourse& xCourse, VZ_Entity* pxLine, VZ_TriMeshBlendBatch& xOut)
{
    // The first texture and the texture transform come from the source line, and the second
    // texture from the blend line itself. Without a source or template the output is left
    // untouched and the caller drops the batch.
    VZ_Entity* pxSource = pxLine ? xCourse.GetBlendSource(pxLine) : nullptr;
    if (!pxSource) return false;
    const VZ_TemplateKey pTemplate = xCourse.GetLineTemplate(pxSource);
    if (!pTemplate) return false;
    xOut.pxFirst = xCourse.GetTemplateTexture(pTemplate);
    xOut.pxSecond = xCourse.GetLineTexture(pxLine);
    float fScale = 1.0f, fRotation = 0.0f;
    xCourse.GetLineTexturing(pxSource, fScale, fRotation);
    RotScale(fScale, fRotation, xOut.afRotScale);
    return true;
}
}  // namespace

bool VZ_TriMesh::Write(VZ_FileStream& xStream, const VZ_QTNode& xNode, VZ_TriMeshCourse& xCourse) const
{
    VZ_TriMesh_SaveData xRecord(xNode);
    VZ_TriMesh_SaveData::Payload& p = xRecord.m_xPayload;
    // Splits the vertices at one point: those before the first flagged vertex are stored without u
    // and v, and those from it to the end with them, flagged or not. The record needs only the two
    // counts. With no flagged vertex the second count is 0.
    DWORD uFirstExplicit = static_cast<DWORD>(m_xFinal.size());
    for (DWORD i = 0; i < m_xFinal.size(); ++i) {
        if (m_xFinal[i].wFlags & VERTEX_EXPLICIT_UV) {
            uFirstExplicit = i;
            break;
        }
    }
    float fMinY = 1e30f, fMaxY = -1e30f;
    for (const Vertex& xVertex : m_xFinal) {
        fMinY = std::min(fMinY, xVertex.position.y);
        fMaxY = std::max(fMaxY, xVertex.position.y);
    }
    p.uTransformedVertices = uFirstExplicit;
    p.uSurfaceGroups = static_cast<DWORD>(m_xSurfaceGroups.size());
    p.fMinY = fMinY;
    p.fMaxY = fMaxY;
    p.uTransforms = static_cast<DWORD>(m_xTransforms.size());
    p.uBlendBatches = static_cast<DWORD>(m_xBlendGroups.size());
    p.uExplicitVertices = static_cast<DWORD>(m_xFinal.size()) - uFirstExplicit;
    p.uOverlayBatches = static_cast<DWORD>(m_xOverlayGroups.size());
    // The record goes first because its counts tell the reader how to divide the bytes that
    // follow.
    if (!xRecord.Write(&xStream)) return false;

    const int iWidth = IndexWidth(static_cast<DWORD>(m_xFinal.size()));
    const float fExtent = static_cast<float>(p.iExtent);
    // An empty mesh leaves the limits at 1e30 and -1e30, so its range is set to 0 here, as
    // ReadBody also does. A flat mesh has a range of 0 too, and its height comes back exactly from
    // fMinY.
    const float fRangeY = m_xFinal.empty() ? 0.0f : fMaxY - fMinY;
    ByteSink xSink;
    for (const Transform& xTransform : m_xTransforms) {
        xSink.Float(xTransform.fScale);
        xSink.Float(xTransform.fAngle);
    }
    for (DWORD i = 0; i < m_xFinal.size(); ++i) {
        const Vertex& xVertex = m_xFinal[i];
        xSink.Word(Quantise(xVertex.position.x, p.fOriginX, fExtent));
        xSink.Word(Quantise(xVertex.position.y, fMinY, fRangeY));
        xSink.Word(Quantise(xVertex.position.z, p.fOriginZ, fExtent));
        // Normal components use the range -1 to 1. Zero falls between two steps: it is stored as
        // 32767 and read as about -0.000015.
        xSink.Word(Quantise(xVertex.normal.x, -1.0f, 2.0f));
        xSink.Word(Quantise(xVertex.normal.y, -1.0f, 2.0f));
        xSink.Word(Quantise(xVertex.normal.z, -1.0f, 2.0f));
        // Stored for explicit vertices as well, although ReadBody ignores it there, so that all
        // vertices begin with the same seven words.
        xSink.Word(xVertex.wTransform);
        if (i >= uFirstExplicit) {
            xSink.Float(xVertex.u);
            xSink.Float(xVertex.v);
        }
    }
    auto WriteGroup = [&](const VZ_UniqueID& xID, const std::vector<DWORD>& xIndices) {
        BYTE abID[VZ_UniqueID::kStoredSize];
        xID.ToBytes(abID);
        xSink.Append(abID, sizeof(abID));
        // Only whole triangles are written: 8 indices are stored as 6.
        const DWORD uCount = static_cast<DWORD>(xIndices.size() - xIndices.size() % 3);
        xSink.Dword(uCount);
        for (DWORD i = 0; i < uCount; ++i) xSink.Index(xIndices[i], iWidth);
    };
    // A surface group without a template is still written, under the null identifier, because the
    // record has already promised this many groups. Blend and overlay groups are named by their
    // line, which must not be null.
    for (const Group& xGroup : m_xSurfaceGroups)
        WriteGroup(xGroup.pTemplate ? xCourse.GetTemplateID(xGroup.pTemplate) : VZ_UniqueID::GetNull(),
                   xGroup.xIndices);
    for (const Group& xGroup : m_xBlendGroups) WriteGroup(xGroup.pxLine->GetID(), xGroup.xIndices);
    for (const Group& xGroup : m_xOverlayGroups) WriteGroup(xGroup.pxLine->GetID(), xGroup.xIndices);
    return xSink.WriteTo(xStream);
}

bool VZ_TriMesh::Read(VZ_FileStream& xStream, const VZ_TriMesh_SaveData& xRecord, VZ_TriMeshCourse& xCourse,
                      DWORD& uBytesLeft, ReadScratch* pxScratch)
{
    // ReadBody appends to these arrays, so they have to be empty before it starts, and are emptied
    // again if it stops halfway.
    m_xGeometry.Clear();
    ReadScratch xOwn;
    if (ReadBody(xStream, xRecord, xCourse, uBytesLeft, pxScratch ? *pxScratch : xOwn)) return true;
    m_xGeometry.Clear();
    return false;
}

bool VZ_TriMesh::ReadBody(VZ_FileStream& xStream, const VZ_TriMesh_SaveData& xRecord, VZ_TriMeshCourse& xCourse,
                          DWORD& uBytesLeft, ReadScratch& xScratch)
{
    const VZ_TriMesh_SaveData::Payload& p = xRecord.m_xPayload;
    ByteSource xSource(xStream, uBytesLeft, xScratch.xBytes);
    // Multiplied in 64 bits, since a damaged count could wrap in 32: 0x20000001 transforms would
    // seem to need only 8 bytes. Once this test has passed, the 32-bit product below fits.
    if (static_cast<uint64_t>(p.uTransforms) * kTransformBytes > xSource.Left()) return false;
    // Each transform's inverse scale, cosine and sine once; an index past them takes the first
    // (or none).
    auto MakeTurn = [](const Transform& xTransform) {
        return ReadScratch::Turn{1.0f / (xTransform.fScale == 0.0f ? 1.0f : xTransform.fScale),
                                 Cosine(xTransform.fAngle), Sine(xTransform.fAngle)};
    };
    std::vector<ReadScratch::Turn>& xTurns = xScratch.xTurns;
    // A shared scratch still holds the turns of the mesh read before.
    xTurns.clear();
    if (p.uTransforms != 0) {
        const BYTE* pb = xSource.Take(p.uTransforms * kTransformBytes);
        if (!pb) return false;
        for (DWORD i = 0; i < p.uTransforms; ++i, pb += kTransformBytes)
            xTurns.push_back(MakeTurn(Transform{LoadWord<float>(pb), LoadWord<float>(pb + 4)}));
    }
    const uint64_t uVertexBytes = static_cast<uint64_t>(p.uTransformedVertices) * kTransformedVertexBytes +
                                  static_cast<uint64_t>(p.uExplicitVertices) * kExplicitVertexBytes;
    if (uVertexBytes > xSource.Left()) return false;
    // The byte check above comes first: it bounds both counts, so this sum cannot overflow and the
    // reserve below cannot exceed what the data could fill.
    const DWORD uTotal = p.uTransformedVertices + p.uExplicitVertices;
    const float fExtent = static_cast<float>(p.iExtent);
    const float fRangeY = uTotal == 0 ? 0.0f : p.fMaxY - p.fMinY;
    // The vertices in one run: seven words each, then the explicit ones' two floats.
    const BYTE* pb = nullptr;
    // The run is valid until the next Take, so the vertices are decoded completely before a batch
    // is read. Without vertices pb stays null and the loop does not run.
    if (uVertexBytes != 0 && !(pb = xSource.Take(static_cast<DWORD>(uVertexBytes)))) return false;
    const ReadScratch::Turn xOutside = xTurns.empty() ? MakeTurn(Transform{1.0f, 0.0f}) : xTurns[0];
    // Each vertex is made whole in place, not zeroed first.
    std::vector<VZ_TriMeshVertex>& xVertices = m_xGeometry.m_xVertices;
    xVertices.reserve(uTotal);
    for (DWORD i = 0; i < uTotal; ++i) {
        WORD aw[7];
        std::memcpy(aw, pb, sizeof(aw));
        pb += sizeof(aw);
        VZ_TriMeshVertex xOut;
        xOut.x = Dequantise(aw[0], p.fOriginX, fExtent);
        xOut.y = Dequantise(aw[1], p.fMinY, fRangeY);
        xOut.z = Dequantise(aw[2], p.fOriginZ, fExtent);
        xOut.nx = Dequantise(aw[3], -1.0f, 2.0f);
        xOut.ny = Dequantise(aw[4], -1.0f, 2.0f);
        xOut.nz = Dequantise(aw[5], -1.0f, 2.0f);
        if (i >= p.uTransformedVertices) {
            std::memcpy(&xOut.u, pb, 4);
            std::memcpy(&xOut.v, pb + 4, 4);
            pb += 8;
        } else {
            const ReadScratch::Turn& t = aw[6] < xTurns.size() ? xTurns[aw[6]] : xOutside;
            // Divides x and z by the scale, then rotates. With scale 2, x = 6 and z = 4, angle 0
            // gives (3, 2) and a quarter turn gives (-2, 3). The positions used are the
            // dequantised ones.
            xOut.u = t.c * (t.s * xOut.x) - t.n * (t.s * xOut.z);
            xOut.v = t.c * (t.s * xOut.z) + t.n * (t.s * xOut.x);
        }
        xVertices.push_back(xOut);
    }

    const int iWidth = IndexWidth(uTotal);
    // One batch: identifier and count in one run, then the indices in another; each index must
    // name a vertex of this mesh.
    auto ReadBatch = [&](VZ_UniqueID& xID, DWORD& uStart, DWORD& uCount) {
        const BYTE* pbHeader = xSource.Take(kBatchHeaderBytes);
        if (!pbHeader) return false;
        xID.FromBytes(pbHeader);
        // The count is read before the indices are taken, because that Take may reuse the memory
        // the header lies in.
        const DWORD uStored = LoadWord<DWORD>(pbHeader + VZ_UniqueID::kStoredSize);
        const uint64_t uBytes = static_cast<uint64_t>(uStored) * iWidth;
        if (uBytes > xSource.Left()) return false;
        std::vector<DWORD>& xIndices = m_xGeometry.m_xIndices;
        uStart = static_cast<DWORD>(xIndices.size());
        // Leftover indices are not drawn, but their bytes are still taken so that the next header
        // is found in the right place.
        uCount = uStored - uStored % 3;
        if (uStored == 0) return true;
        const BYTE* pbIndices = xSource.Take(static_cast<DWORD>(uBytes));
        if (!pbIndices) return false;
        if (iWidth == 1) return AppendIndices<BYTE>(pbIndices, uStored, uCount, uTotal, xIndices);
        if (iWidth == 2) return AppendIndices<WORD>(pbIndices, uStored, uCount, uTotal, xIndices);
        return AppendIndices<DWORD>(pbIndices, uStored, uCount, uTotal, xIndices);
    };
    const uint64_t uBatches = static_cast<uint64_t>(p.uSurfaceGroups) + p.uBlendBatches + p.uOverlayBatches;
    // Each batch needs at least a header, so this stops an absurd batch count before the loops
    // below start on it.
    if (uBatches * kBatchHeaderBytes > xSource.Left()) return false;
    // The index array is sized once from the batches' counts, found by hopping over their
    // headers where the buffer shows them all; it would otherwise be copied as it grows.
    uint64_t uAt = 0, uIndices = 0;
    for (uint64_t g = 0; g < uBatches; ++g) {
        // Ahead shows bytes from the current position, so the view must reach from there to the
        // end of this header. With two-byte indices, a batch of 6 puts the next header 12 bytes
        // after its own.
        const uint64_t uNeed = uAt + kBatchHeaderBytes;
        const BYTE* pbAhead = uNeed <= xSource.Left() ? xSource.Ahead(static_cast<DWORD>(uNeed)) : nullptr;
        if (!pbAhead) {
            // Makes the test after the loop fail, so no space is reserved and the array grows as
            // batches arrive. This pass only saves copying; ReadBatch does its own checks.
            uAt = UINT64_MAX;
            break;
        }
        const DWORD uStored = LoadWord<DWORD>(pbAhead + uAt + VZ_UniqueID::kStoredSize);
        uIndices += uStored - uStored % 3;
        uAt += kBatchHeaderBytes + static_cast<uint64_t>(uStored) * iWidth;
    }
    if (uAt <= xSource.Left()) m_xGeometry.m_xIndices.reserve(m_xGeometry.m_xIndices.size() + uIndices);
    for (DWORD g = 0; g < p.uSurfaceGroups; ++g) {
        VZ_UniqueID xID;
        VZ_TriMeshBatch xBatch;
        if (!ReadBatch(xID, xBatch.uStartIndex, xBatch.uIndexCount)) return false;
        const VZ_TemplateKey pTemplate = xCourse.FindTemplate(xID);
        // The batch has already been read, so the stream stands at the next one. Its indices stay
        // in the array, where no batch refers to them and later start positions remain correct.
        if (!pTemplate) continue;
        xBatch.pxTexture = xCourse.GetTemplateTexture(pTemplate);
        m_xGeometry.m_xSurfaces.push_back(xBatch);
    }
    for (DWORD g = 0; g < p.uBlendBatches; ++g) {
        VZ_UniqueID xID;
        VZ_TriMeshBlendBatch xBatch;
        if (!ReadBatch(xID, xBatch.uStartIndex, xBatch.uIndexCount)) return false;
        if (BlendTextures(xCourse, xCourse.FindLine(xID), xBatch)) m_xGeometry.m_xBlends.push_back(xBatch);
    }
    for (DWORD g = 0; g < p.uOverlayBatches; ++g) {
        VZ_UniqueID xID;
        VZ_TriMeshBatch xBatch;
        if (!ReadBatch(xID, xBatch.uStartIndex, xBatch.uIndexCount)) return false;
        VZ_Entity* pxLine = xCourse.FindLine(xID);
        // An overlay is stored by line, so its texture follows the template that the course gives
        // this line at the time of reading.
        const VZ_TemplateKey pTemplate = pxLine ? xCourse.GetLineTemplate(pxLine) : nullptr;
        if (!pTemplate) continue;
        xBatch.pxTexture = xCourse.GetTemplateTexture(pTemplate);
        m_xGeometry.m_xOverlays.push_back(xBatch);
    }
    return true;
}

void VZ_TriMesh::MakeGeometry(VZ_TriMeshCourse& xCourse)
{
    m_xGeometry.Clear();
    for (const Vertex& xVertex : m_xFinal) {
        // Values are copied at full precision, whereas a mesh that was written and read holds
        // positions and normals rounded to 16-bit steps. The u and v must already be final in
        // m_xFinal.
        m_xGeometry.m_xVertices.push_back({xVertex.position.x, xVertex.position.y, xVertex.position.z, xVertex.normal.x,
                                           xVertex.normal.y, xVertex.normal.z, xVertex.u, xVertex.v});
    }
    std::vector<DWORD>& xIndices = m_xGeometry.m_xIndices;
    auto Append = [&](const std::vector<DWORD>& xFrom, DWORD& uStart, DWORD& uCount) {
        uStart = static_cast<DWORD>(xIndices.size());
        uCount = static_cast<DWORD>(xFrom.size() - xFrom.size() % 3);
        xIndices.insert(xIndices.end(), xFrom.begin(), xFrom.begin() + uCount);
    };
    for (const Group& xGroup : m_xSurfaceGroups) {
        VZ_TriMeshBatch xBatch;
        // Appended before the template is tested, so a group that is not drawn still leaves its
        // indices in the array, as in ReadBody.
        Append(xGroup.xIndices, xBatch.uStartIndex, xBatch.uIndexCount);
        if (xGroup.pTemplate) {
            xBatch.pxTexture = xCourse.GetTemplateTexture(xGroup.pTemplate);
            m_xGeometry.m_xSurfaces.push_back(xBatch);
        }
    }
    for (const Group& xGroup : m_xBlendGroups) {
        VZ_TriMeshBlendBatch xBatch;
        Append(xGroup.xIndices, xBatch.uStartIndex, xBatch.uIndexCount);
        if (BlendTextures(xCourse, xGroup.pxLine, xBatch)) m_xGeometry.m_xBlends.push_back(xBatch);
    }
    for (const Group& xGroup : m_xOverlayGroups) {
        VZ_TriMeshBatch xBatch;
        Append(xGroup.xIndices, xBatch.uStartIndex, xBatch.uIndexCount);
        if (xGroup.pTemplate) {
            xBatch.pxTexture = xCourse.GetTemplateTexture(xGroup.pTemplate);
            m_xGeometry.m_xOverlays.push_back(xBatch);
        }
    }
}

void VZ_TriMesh::PrepareGeometry(DWORD& uLargestVertexData, DWORD& uLargestIndexData,
                                 const std::vector<VZ_TriMeshCutPolygon>* pxPolygons)
{
    uLargestVertexData = std::max(uLargestVertexData, m_xGeometry.GetVertexDataSize());
    // Each round cuts its own cups: start from the indices as read, not the last round's cut.
    if (m_xGeometry.m_xUncutIndices.empty()) m_xGeometry.m_xUncutIndices = m_xGeometry.m_xIndices;
    else m_xGeometry.m_xIndices = m_xGeometry.m_xUncutIndices;
    if (m_xGeometry.m_pxRenderer) m_xGeometry.m_pxRenderer->Detach(&m_xGeometry);
    if (pxPolygons && !m_xGeometry.m_xVertices.empty()) {
        std::vector<DWORD>& xIndices = m_xGeometry.m_xIndices;
        const std::vector<VZ_TriMeshVertex>& xVertices = m_xGeometry.m_xVertices;
        for (const VZ_TriMeshCutPolygon& xPolygon : *pxPolygons) {
            // Fewer than three points enclose nothing, and a polygon whose box lies clear of the
            // node's square cannot cut it. Boxes that merely touch go on to the full test.
            if (xPolygon.xPoints.size() < 3 || xPolygon.xBounds.m_vMax.x < m_xNodeBox.m_vMin.x ||
                xPolygon.xBounds.m_vMin.x > m_xNodeBox.m_vMax.x || xPolygon.xBounds.m_vMax.z < m_xNodeBox.m_vMin.z ||
                xPolygon.xBounds.m_vMin.z > m_xNodeBox.m_vMax.z)
                continue;
            for (size_t t = 0; t + 2 < xIndices.size(); t += 3) {
                const VZ_TriMeshVertex& a = xVertices[xIndices[t]];
                const VZ_TriMeshVertex& b = xVertices[xIndices[t + 1]];
                const VZ_TriMeshVertex& c = xVertices[xIndices[t + 2]];
                const float x = (a.x + b.x + c.x) / 3.0f, z = (a.z + b.z + c.z) / 3.0f;
                // A cut triangle such as 4, 7, 9 becomes 4, 4, 4, which has no area and draws
                // nothing. Removing it instead would shift the indices behind it and invalidate
                // the start positions of later batches. The centroid decides for the whole
                // triangle, so the cut follows triangle edges and not the polygon's outline.
                if (PolygonContainsXZ(xPolygon.xPoints, x, z)) xIndices[t + 1] = xIndices[t + 2] = xIndices[t];
            }
        }
    }
    uLargestIndexData = std::max(uLargestIndexData, m_xGeometry.GetIndexDataSize());
}
}  // namespace VZR

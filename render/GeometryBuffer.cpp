/*
 * Collects vertex attributes and indices in separate arrays, packs them into Direct3D 9 buffers
 * and draws them. The Build methods work out the format, stride and counts and return a packed
 * block; the Finish methods upload that block, reusing a vertex or index buffer that is large
 * enough. Drawing relies on the format, stride and counts left by the last build, so finishing
 * must come first. Skin records, textures and batches are kept apart from the geometry arrays, and
 * clearing the geometry does not touch them.
 */
#include "render/GeometryBuffer.h"

#include <algorithm>
#include <cstring>

#include "foundation/VZ_Vector3.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_Texture.h"

namespace VZR {

namespace {

// FVF texture-size code of a set of that many floats (2 floats is code 0).
DWORD TexSizeCode(int size)
{
    // The codes do not follow the sizes: 1, 2, 3 and 4 floats give 3, 0, 1 and 2. Direct3D fixes
    // this mapping, and any other size falls back to the code for two floats.
    switch (size) {
    case 1:
        return 3;
    case 3:
        return 1;
    case 4:
        return 2;
    default:
        return 0;
    }
}

// Copies the block into the whole buffer through a checked lock.
template <class Buffer> void Upload(Buffer* buffer, const BYTE* block, UINT size)
{
    if (buffer == nullptr) return;
    void* data = nullptr;
    const HRESULT locked = buffer->Lock(0, 0, &data, 0);
    CheckDirectXResult(locked);
    if (SUCCEEDED(locked) && data != nullptr) {
        std::memcpy(data, block, size);
        CheckDirectXResult(buffer->Unlock());
    }
}

// Gives back one reference for each non-null entry, then empties the list so that no reference can
// be released twice.
void ReleaseTextures(std::vector<VZ_Texture*>& textures)
{
    for (VZ_Texture*& texture : textures)
        if (texture != nullptr) ReleaseTextureRef(texture);
    textures.clear();
}

}  // namespace

GeometryBuffer::GeometryBuffer(UINT capacity)
{
    InitialiseArrays(capacity);
}

GeometryBuffer::~GeometryBuffer()
{
    m_pxVertexBuffer.Reset();
    m_pxIndexBuffer.Reset();
    ReleaseTextures(m_apxDiffuse);
    ReleaseTextures(m_apxBump);
    ReleaseTextures(m_apxSpecular);
}

// Resets only the geometry side. Bones, skin records, textures, batches and the largest influence
// count keep their contents.
void GeometryBuffer::InitialiseArrays(UINT capacity)
{
    m_iIndexWidth = 0;
    m_iPositionSize = 0;
    std::fill(std::begin(m_aiTexSize), std::end(m_aiTexSize), 0);
    m_uStride = 0;
    m_dwFVF = 0;
    m_uVertexCount = 0;
    m_uIndexCount = 0;
    m_afPositions.clear();
    m_afNormals.clear();
    m_adwColours.clear();
    for (auto& set : m_aafTexCoords) set.clear();
    m_adwIndices.clear();
    Reserve(capacity);
}

void GeometryBuffer::Reserve(UINT vertices)
{
    // Four floats is the largest position or texture coordinate size, so this is enough for any
    // layout. Only capacity changes; the arrays stay the same length.
    m_afPositions.reserve(static_cast<size_t>(vertices) * 4);
    m_afNormals.reserve(static_cast<size_t>(vertices) * 3);
    m_adwColours.reserve(vertices);
    for (auto& set : m_aafTexCoords) set.reserve(static_cast<size_t>(vertices) * 4);
}

// Appends exactly three floats. The position size is one value for the whole array, so these calls
// should not be mixed with four-float AddVertices data in the same filling.
void GeometryBuffer::AddPosition(const VZ_Vector3& position)
{
    m_afPositions.insert(m_afPositions.end(), {position.x, position.y, position.z});
    m_iPositionSize = std::max(m_iPositionSize, 3);
}

void GeometryBuffer::AddNormal(const VZ_Vector3& normal)
{
    m_afNormals.insert(m_afNormals.end(), {normal.x, normal.y, normal.z});
}

void GeometryBuffer::AddVertices(UINT n, UINT floatsPerVertex, const float* data)
{
    if (n == 0 || floatsPerVertex == 0 || data == nullptr) return;
    m_iPositionSize = static_cast<int>(floatsPerVertex);
    m_afPositions.insert(m_afPositions.end(), data, data + static_cast<size_t>(n) * floatsPerVertex);
}

void GeometryBuffer::AddNormals(UINT n, const float* data)
{
    if (data == nullptr) return;
    m_afNormals.insert(m_afNormals.end(), data, data + static_cast<size_t>(n) * 3);
}

// Each call supplies one vertex's coordinates for the set. The size applies to the whole set and
// the last call decides it, so every vertex of a set needs the same size.
void GeometryBuffer::AddTexCoords(int set, const float* values, int size)
{
    if (set < 0 || set >= kTextureSets || size <= 0 || size > 4) return;
    m_aiTexSize[set] = size;
    m_aafTexCoords[set].insert(m_aafTexCoords[set].end(), values, values + size);
}

// Derives the layout from which arrays hold data, then interleaves them vertex by vertex.
// Three-float positions with normals, colours and one two-float set give a stride of 12 + 12 + 4 +
// 8 = 36 bytes. The position array decides the vertex count, and the other arrays are fitted to
// it.
std::unique_ptr<BYTE[]> GeometryBuffer::BuildVertexData(UINT* size)
{
    *size = 0;
    const bool normals = !m_afNormals.empty();
    const bool colours = !m_adwColours.empty();
    const int positionSize = m_iPositionSize > 0 ? m_iPositionSize : 3;
    m_dwFVF = positionSize == 3 ? D3DFVF_XYZ : D3DFVF_XYZW;
    m_uStride = static_cast<UINT>(positionSize) * 4;
    if (normals) {
        m_dwFVF |= D3DFVF_NORMAL;
        m_uStride += 12;
    }
    if (colours) {
        m_dwFVF |= D3DFVF_DIFFUSE;
        m_uStride += 4;
    }
    DWORD sets = 0;
    for (int k = 0; k < kTextureSets; ++k) {
        if (m_aiTexSize[k] == 0 || m_aafTexCoords[k].empty()) continue;
        // Each set has two format bits starting at bit 16, so a three-float set 1 adds 1 << 18.
        // The bits follow the set number while the total counts filled sets, so the two agree only
        // when the sets have no gaps.
        m_dwFVF |= TexSizeCode(m_aiTexSize[k]) << (16 + 2 * k);
        m_uStride += static_cast<UINT>(m_aiTexSize[k]) * 4;
        ++sets;
    }
    m_dwFVF |= sets << D3DFVF_TEXCOUNT_SHIFT;
    if (!m_afPositions.empty())
        m_uVertexCount = static_cast<UINT>(m_afPositions.size() / static_cast<size_t>(positionSize));

    const size_t bytes = static_cast<size_t>(m_uVertexCount) * m_uStride;
    if (bytes == 0 || m_afPositions.empty()) return nullptr;
    auto block = std::make_unique<BYTE[]>(bytes);
    std::memset(block.get(), 0, bytes);
    BYTE* out = block.get();
    // Each array is read only as far as it holds data, so a short array leaves zeros.
    auto copy = [&out](const void* source, size_t available, size_t want) {
        // The output moves on by the full attribute size even when less was copied, which keeps
        // later attributes at their offsets. With two normals for three vertices, the third vertex
        // gets a zero normal.
        std::memcpy(out, source, std::min(available, want));
        out += want;
    };
    for (UINT v = 0; v < m_uVertexCount; ++v) {
        const size_t p = static_cast<size_t>(v) * positionSize;
        copy(m_afPositions.data() + p, (m_afPositions.size() - p) * 4, static_cast<size_t>(positionSize) * 4);
        if (normals) {
            const size_t n = static_cast<size_t>(v) * 3;
            // Capping the offset at the array's size keeps the pointer within the array or at its
            // end when normals run out.
            copy(m_afNormals.data() + std::min(n, m_afNormals.size()),
                 n < m_afNormals.size() ? (m_afNormals.size() - n) * 4 : 0, 12);
        }
        if (colours)
            copy(m_adwColours.data() + std::min<size_t>(v, m_adwColours.size()), v < m_adwColours.size() ? 4 : 0, 4);
        for (int k = 0; k < kTextureSets; ++k) {
            if (m_aiTexSize[k] == 0 || m_aafTexCoords[k].empty()) continue;
            const std::vector<float>& set = m_aafTexCoords[k];
            const size_t t = static_cast<size_t>(v) * m_aiTexSize[k];
            copy(set.data() + std::min(t, set.size()), t < set.size() ? (set.size() - t) * 4 : 0,
                 static_cast<size_t>(m_aiTexSize[k]) * 4);
        }
    }
    *size = static_cast<UINT>(bytes);
    return block;
}

// The width is a code, not a byte count: 1 means two bytes per index and 2 means four. Width 1
// keeps only the low 16 bits, so 65537 would become 1; meshes with larger indices need width 2.
std::unique_ptr<BYTE[]> GeometryBuffer::BuildIndexData(int width, UINT* size)
{
    *size = 0;
    m_iIndexWidth = width;
    if (!m_adwIndices.empty()) m_uIndexCount = static_cast<UINT>(m_adwIndices.size());
    if (m_adwIndices.empty() || (width != kIndex16 && width != kIndex32)) return nullptr;
    const size_t each = width == kIndex16 ? 2 : 4;
    auto block = std::make_unique<BYTE[]>(m_adwIndices.size() * each);
    for (size_t i = 0; i < m_adwIndices.size(); ++i) {
        if (width == kIndex16) {
            const WORD low = static_cast<WORD>(m_adwIndices[i]);
            std::memcpy(block.get() + i * 2, &low, 2);
        } else {
            std::memcpy(block.get() + i * 4, &m_adwIndices[i], 4);
        }
    }
    *size = static_cast<UINT>(m_adwIndices.size() * each);
    return block;
}

void GeometryBuffer::FinishVertices()
{
    UINT size = 0;
    std::unique_ptr<BYTE[]> block = BuildVertexData(&size);
    if (!block) return;
    // A buffer too small for the new data is made again rather than overrun.
    if (m_pxVertexBuffer != nullptr && m_uVertexBufferBytes < size) m_pxVertexBuffer.Reset();
    if (m_pxVertexBuffer == nullptr) {
        m_pxVertexBuffer.Reset(VZ_Rendering::CreateVertexBuffer(size, D3DUSAGE_WRITEONLY, m_dwFVF, D3DPOOL_MANAGED,
                                                                u"GeometryBuffer::FinishVertices"));
        m_uVertexBufferBytes = m_pxVertexBuffer != nullptr ? size : 0;
    }
    Upload(m_pxVertexBuffer.Get(), block.get(), size);
    // Emptying the arrays makes the next filling start at vertex 0. This is skipped when no block
    // was built.
    m_afPositions.clear();
    m_afNormals.clear();
    m_adwColours.clear();
    for (auto& set : m_aafTexCoords) set.clear();
}

void GeometryBuffer::FinishIndices(int width)
{
    UINT size = 0;
    std::unique_ptr<BYTE[]> block = BuildIndexData(width, &size);
    // Unlike the vertex arrays, the collected indices are dropped even when the width is rejected
    // and nothing is uploaded.
    m_adwIndices.clear();
    if (!block) return;
    if (m_pxIndexBuffer != nullptr && m_uIndexBufferBytes < size) m_pxIndexBuffer.Reset();
    if (m_pxIndexBuffer == nullptr) {
        m_pxIndexBuffer.Reset(VZ_Rendering::CreateIndexBuffer(
            size, D3DUSAGE_WRITEONLY, width == kIndex32 ? D3DFMT_INDEX32 : D3DFMT_INDEX16, D3DPOOL_MANAGED));
        m_uIndexBufferBytes = m_pxIndexBuffer != nullptr ? size : 0;
    }
    Upload(m_pxIndexBuffer.Get(), block.get(), size);
}

void GeometryBuffer::Reset()
{
    m_pxVertexBuffer.Reset();
    m_pxIndexBuffer.Reset();
    m_uVertexBufferBytes = 0;
    m_uIndexBufferBytes = 0;
    InitialiseArrays(0);
}

// Records pair with skinned vertices by position in their lists, so a vertex must be added before
// its record to receive the data. With 10 vertices present, the eleventh record is stored but
// fills no vertex. A count of 0 is stored as 1 and a count of 6 as 4.
void GeometryBuffer::AddSkinRecord(const VZ_SkinRecord& record)
{
    const size_t v = m_axSkin.size();
    VZ_SkinRecord stored = record;
    stored.iInfluences = std::clamp(record.iInfluences, 1, 4);
    m_axSkin.push_back(stored);
    // The count as the file gives it, but never past the four weights a skinned vertex has.
    m_iMaxInfluences = std::max(m_iMaxInfluences, std::min(record.iInfluences, 4));
    if (v >= m_axSkinnedVertices.size()) return;
    VZ_SkinnedVertex& vertex = m_axSkinnedVertices[v];
    std::copy(record.afWeights, record.afWeights + 3, vertex.afWeights);
    std::copy(record.auBones, record.auBones + 4, vertex.auBones);
    vertex.vPosition = record.vPosition;
    vertex.vNormal = record.vNormal;
}

void GeometryBuffer::AddBatch(UINT firstIndex, UINT indexCount, INT material)
{
    // The initialiser follows the struct's field order, material first, which differs from the
    // parameter order.
    m_axBatches.push_back({material, firstIndex, indexCount});
}

// --- Drawing -----------------------------------------------------------------------------------

void GeometryBuffer::Bind()
{
    VZ_Rendering::SetFVF(m_dwFVF);
    VZ_Rendering::SetStreamSource(m_pxVertexBuffer.Get(), 0, m_uStride);
}

void GeometryBuffer::Unbind()
{
    VZ_Rendering::SetStreamSource(nullptr, 0, 0);
}

// A negative count means the full index count, without subtracting firstIndex, so it belongs with
// firstIndex 0. With bind false the caller must already have called Bind; the index buffer is set
// either way.
void GeometryBuffer::Draw(int type, UINT firstIndex, INT count, bool bind)
{
    if (count == 0 || m_uIndexCount == 0) return;
    const UINT n = count < 0 ? m_uIndexCount : static_cast<UINT>(count);
    if (type != kTriangles && type != kStrip) return;
    if (bind) Bind();
    VZ_Rendering::SetIndices(m_pxIndexBuffer.Get());
    // 300 indices make 100 separate triangles, while a strip of 10 makes 8. The strip test keeps
    // the unsigned n - 2 from wrapping round for a single index.
    if (type == kTriangles) DrawIndexedPrims(D3DPT_TRIANGLELIST, 0, 0, m_uVertexCount, firstIndex, n / 3);
    else if (n >= 3) DrawIndexedPrims(D3DPT_TRIANGLESTRIP, 0, 0, m_uVertexCount, firstIndex, n - 2);
    if (bind) Unbind();
}

void GeometryBuffer::DrawNonIndexed(int type, UINT firstVertex, INT count, bool bind)
{
    if (count == 0) return;
    const UINT n = count < 0 ? m_uVertexCount : static_cast<UINT>(count);
    D3DPRIMITIVETYPE primitive;
    UINT primitives;
    // Leftover vertices are dropped by the division: 7 vertices make 3 lines or 2 triangles.
    // Unknown kinds and short strips return before any device state is changed.
    switch (type) {
    case kPoints:
        primitive = D3DPT_POINTLIST;
        primitives = n;
        break;
    case kLines:
        primitive = D3DPT_LINELIST;
        primitives = n / 2;
        break;
    case kTriangles:
        primitive = D3DPT_TRIANGLELIST;
        primitives = n / 3;
        break;
    case kStrip:
        if (n < 3) return;
        primitive = D3DPT_TRIANGLESTRIP;
        primitives = n - 2;
        break;
    default:
        return;
    }
    if (bind) Bind();
    DrawPrims(primitive, firstVertex, primitives);
    if (bind) Unbind();
}

void GeometryBuffer::DrawBatches()
{
    for (const VZ_MeshBatch& batch : m_axBatches)
        Draw(kTriangles, batch.uFirstIndex, static_cast<INT>(batch.uIndexCount), true);
}

}  // namespace VZR

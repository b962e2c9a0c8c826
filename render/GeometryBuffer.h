// GeometryBuffer: the one mesh object of the system. A producer appends vertex attributes and
// 32-bit indices to growable arrays, then finishes the buffer: the arrays are interleaved into
// one vertex buffer whose flexible vertex format (FVF) and stride follow from which arrays were
// filled, and the indices go into one index buffer of the chosen width. Both live in the
// managed pool, so a device reset leaves them alone.
//
// Vertex layout, in this order: position (3 or 4 floats), normal when any was collected,
// diffuse colour when any was collected, then every texture set 0..7 that has a size and data.
// Texture sets are filled from set 0 upwards without gaps.
//
// A model mesh (filled by VZ_ModelManager) also carries the model part: bone and skin records,
// the 72-byte skinned vertices of the hierarchy, the diffuse, bump and specular texture lists
// (one reference held on each, given back at destruction), the material batches and a few
// flags. It draws itself with the objects effect and a render instance (GeometryBuffer_Render).
//
// Owner: whoever made it (a model owns its meshes). Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "VZTypes.h"
#include "platform/VZDirectX.h"
#include "render/VZ_DeviceRef.h"
#include "render/VZ_ModelRecords.h"

namespace VZR {

class RenderEffectTechnique;
class VZ_Texture;
struct VZ_Matrix;
struct VZ_RenderInstance;
struct VZ_Vector3;

// Flags of the render instance read by the model draws.
enum : DWORD {
    kInstanceTextureOverride = 0x10000,
    kInstanceExplicitFirst = 0x40000,  // hierarchy draws: the explicit matrix in front of the built one
    kInstanceExplicitMatrix = 0x80000,
    kInstanceBumpOverride = 0x100000,
    kInstanceSpecularOverride = 0x200000,
};

struct VZ_MeshBatch {
    INT iMaterial;  // index into the diffuse textures
    UINT uFirstIndex;
    UINT uIndexCount;

    bool operator==(const VZ_MeshBatch&) const = default;
};

class GeometryBuffer {
public:
    static constexpr int kTextureSets = 8;
    enum IndexWidth : int { kIndex16 = 1, kIndex32 = 2 };
    // Primitive kinds of Draw and DrawNonIndexed.
    enum Primitive : int { kPoints = 0, kLines = 1, kTriangles = 3, kStrip = 4 };

    explicit GeometryBuffer(UINT capacity = 256);
    ~GeometryBuffer();
    GeometryBuffer(const GeometryBuffer&) = delete;
    GeometryBuffer& operator=(const GeometryBuffer&) = delete;

    // --- Filling ---------------------------------------------------------------------------
    // Clears every size and count and reserves room for capacity vertices.
    void InitialiseArrays(UINT capacity);
    void Reserve(UINT vertices);
    void AddPosition(const VZ_Vector3& position);  // position size becomes at least 3
    void AddNormal(const VZ_Vector3& normal);
    // Sets the position size to floatsPerVertex; nothing for n or floatsPerVertex 0.
    void AddVertices(UINT n, UINT floatsPerVertex, const float* data);
    void AddNormals(UINT n, const float* data);
    void AddColour(DWORD argb) { m_adwColours.push_back(argb); }
    // Appends size floats to set k and makes size the set's size.
    void AddTexCoords(int set, const float* values, int size);
    void AddIndex(DWORD index) { m_adwIndices.push_back(index); }

    // The interleaved vertices (null for none) and their size; sets FVF, stride and the vertex
    // count (kept when no position was collected).
    std::unique_ptr<BYTE[]> BuildVertexData(UINT* size);
    // Width 1: low 16 bits of each index; width 2: 32 bits; other widths give nothing. Sets the
    // index count (kept when none were collected).
    std::unique_ptr<BYTE[]> BuildIndexData(int width, UINT* size);
    // Uploads into the vertex buffer (made on first use, remade when the data grew) and empties
    // the collected arrays; sizes, FVF, stride and counts stay.
    void FinishVertices();
    void FinishIndices(int width);
    // Releases both buffers and empties every array: the buffer can be filled again.
    void Reset();

    // --- Model part --------------------------------------------------------------------------
    void AddBone(const VZ_BoneRecord& bone) { m_axBones.push_back(bone); }
    // Appends the record (influences limited to 1..4) and writes it into the skinned vertex of
    // the same index when that vertex exists.
    void AddSkinRecord(const VZ_SkinRecord& record);
    void AddSkinnedVertex(const VZ_SkinnedVertex& vertex) { m_axSkinnedVertices.push_back(vertex); }
    // Each takes over one reference of the caller (null allowed).
    void AddDiffuseTexture(VZ_Texture* texture) { m_apxDiffuse.push_back(texture); }
    void AddBumpTexture(VZ_Texture* texture) { m_apxBump.push_back(texture); }
    void AddSpecularTexture(VZ_Texture* texture) { m_apxSpecular.push_back(texture); }
    void AddBatch(UINT firstIndex, UINT indexCount, INT material);

    // --- Drawing -------------------------------------------------------------------------------
    void Bind();
    void Unbind();
    // Indexed draw of count indices from firstIndex (a negative count: all); kTriangles or
    // kStrip only.
    void Draw(int type, UINT firstIndex, INT count, bool bind);
    void DrawNonIndexed(int type, UINT firstVertex, INT count, bool bind);
    // Every batch as a triangle list; no texture set.
    void DrawBatches();
    // A model mesh with the objects effect and a render instance.
    void Render(VZ_RenderInstance& instance);
    // The same inside a technique the caller has begun.
    void RenderWithTechnique(VZ_RenderInstance& instance, RenderEffectTechnique& technique);

    // --- State ---------------------------------------------------------------------------------
    DWORD GetFVF() const { return m_dwFVF; }
    UINT GetStride() const { return m_uStride; }
    UINT GetVertexCount() const { return m_uVertexCount; }
    UINT GetIndexCount() const { return m_uIndexCount; }
    int GetIndexWidth() const { return m_iIndexWidth; }
    int GetPositionSize() const { return m_iPositionSize; }
    int GetTexCoordSize(int set) const { return m_aiTexSize[set]; }
    IDirect3DVertexBuffer9* GetVertexBuffer() const { return m_pxVertexBuffer.Get(); }
    IDirect3DIndexBuffer9* GetIndexBuffer() const { return m_pxIndexBuffer.Get(); }
    std::vector<float>& Positions() { return m_afPositions; }
    std::vector<DWORD>& Indices() { return m_adwIndices; }

    const std::vector<VZ_BoneRecord>& GetBones() const { return m_axBones; }
    const std::vector<VZ_SkinRecord>& GetSkin() const { return m_axSkin; }
    const std::vector<VZ_SkinnedVertex>& GetSkinnedVertices() const { return m_axSkinnedVertices; }
    std::vector<VZ_SkinnedVertex>& SkinnedVertices() { return m_axSkinnedVertices; }
    const std::vector<VZ_Texture*>& GetDiffuseTextures() const { return m_apxDiffuse; }
    const std::vector<VZ_Texture*>& GetBumpTextures() const { return m_apxBump; }
    const std::vector<VZ_Texture*>& GetSpecularTextures() const { return m_apxSpecular; }
    const std::vector<VZ_MeshBatch>& GetBatches() const { return m_axBatches; }
    std::vector<VZ_MeshBatch>& Batches() { return m_axBatches; }

    UINT GetFileVertexCount() const { return m_uFileVertexCount; }
    void SetFileVertexCount(UINT count) { m_uFileVertexCount = count; }
    bool IsSkinned() const { return m_bSkinned; }
    void SetSkinned(bool skinned) { m_bSkinned = skinned; }
    bool HasTangentFrame() const { return m_bTangentFrame; }
    void SetTangentFrame(bool on) { m_bTangentFrame = on; }
    bool HasSpecularMap() const { return m_bSpecularMap; }
    void SetSpecularMap(bool on) { m_bSpecularMap = on; }
    bool IsNeverFaded() const { return m_bNeverFaded; }
    void SetNeverFaded(bool on) { m_bNeverFaded = on; }
    bool CastsNoShadow() const { return m_bNoShadow; }
    void SetNoShadow(bool on) { m_bNoShadow = on; }
    INT GetMaxInfluences() const { return m_iMaxInfluences; }

    // The world matrix of a model draw: the explicit matrix with kInstanceExplicitMatrix,
    // otherwise scale x rotation x translation (the rotation rebuilt when dirty).
    static void BuildWorldMatrix(VZ_RenderInstance& instance, VZ_Matrix& world);
    // The instance's rotation from its yaw, pitch and roll when marked dirty.
    static void RefreshRotation(VZ_RenderInstance& instance);

private:
    void SetModelEffectParameters(VZ_RenderInstance& instance, const VZ_Matrix& world, bool frameColours);
    void SetSurfaceTextures(VZ_RenderInstance& instance, const VZ_Matrix& world);
    void DrawTexturedBatches(VZ_RenderInstance& instance);

    VertexBufferRef m_pxVertexBuffer;
    IndexBufferRef m_pxIndexBuffer;
    UINT m_uVertexBufferBytes = 0;
    UINT m_uIndexBufferBytes = 0;
    int m_iIndexWidth = 0;
    int m_iPositionSize = 0;
    int m_aiTexSize[kTextureSets] = {};
    UINT m_uStride = 0;
    DWORD m_dwFVF = 0;
    UINT m_uVertexCount = 0;
    UINT m_uIndexCount = 0;
    std::vector<float> m_afPositions;
    std::vector<float> m_afNormals;
    std::vector<DWORD> m_adwColours;
    std::vector<float> m_aafTexCoords[kTextureSets];
    std::vector<DWORD> m_adwIndices;

    std::vector<VZ_BoneRecord> m_axBones;
    std::vector<VZ_SkinRecord> m_axSkin;
    std::vector<VZ_Texture*> m_apxDiffuse;
    std::vector<VZ_Texture*> m_apxBump;
    std::vector<VZ_Texture*> m_apxSpecular;
    std::vector<VZ_MeshBatch> m_axBatches;
    std::vector<VZ_SkinnedVertex> m_axSkinnedVertices;
    UINT m_uFileVertexCount = 0;
    bool m_bSkinned = false;
    bool m_bTangentFrame = false;
    bool m_bSpecularMap = false;
    bool m_bNeverFaded = false;
    bool m_bNoShadow = false;
    INT m_iMaxInfluences = 0;
};

}  // namespace VZR

// SpeedTreeObject: a tree model shared by every tree of its kind on the course: its stored
// name, its seven instance lists, its collision triangles and leaf sphere, and the billboard
// quads of the region LOD methods.
//
// Instance lists: 0 course trees, 1 grass trees, 2 shadow casters, 3 main view, 4 water
// reflection, 5 grass trees near the camera, 6 previews. Only the first count entries of a
// list are valid; slots past the count are reused.
// Owned by the engine's model map; main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "VZTypes.h"
#include "render/GeometryBuffer.h"
#include "scenery/trees/SpeedTreeBase.h"
#include "scenery/trees/VZ_SpeedTreeBaseBuffer.h"

namespace VZR {

class SpeedTreeInstance;
class SpeedTreeVertexStream;
class VZ_PellweaveFile;
class VZ_SpeedTreeBaseBuffer;
class VZ_Texture;

class SpeedTreeObject : public SpeedTreeBase {
public:
    static constexpr int kNumLists = 7;

    struct InstanceList {
        std::vector<SpeedTreeInstance*> vItems;
        int iCount = 0;
        void Add(SpeedTreeInstance* p);
        void Clear() { iCount = 0; }
    };

    SpeedTreeObject() = default;
    ~SpeedTreeObject() override;

    // Texture slots: 0..6 branch maps, 8 frond, 16 leaf, 24..30 billboard maps, 32 composite.
    static constexpr int kTextureSlots = 40;
    enum { kSlotFrond = 8, kSlotLeaf = 16, kSlotBillboard = 24, kSlotComposite = 32 };

    // Index range of one level: start index, index count (triangles for leaf cards), lowest and
    // highest vertex used.
    struct LevelRange {
        UINT uiStart = 0, uiCount = 0, uiMin = 0, uiMax = 0;
    };

    // Loads a tree description, sets it up, fills the buffers through the stream (a default
    // one when null) and derives the collision data. False on any failure (the model is then
    // deleted by its engine).
    bool LoadFromFile(const std::string& strNativePath, SpeedTreeVertexStream* pxStream = nullptr);
    bool LoadFromMemory(const unsigned char* pData, unsigned int uiSize, SpeedTreeVertexStream* pxStream = nullptr);
    // Textures named by the map bank, from files beside the tree (folder ends in a separator).
    void LoadTexturesFromFolder(const std::u16string& strFolder);
    // Textures named by the map bank, from the archive the tree came in; fnBetween is called
    // after each picture is decoded.
    void LoadTexturesFromArchive(VZ_PellweaveFile& xArchive, const std::function<void()>& fnBetween = {});
    void ReleaseTextures();
    VZ_Texture* GetTexture(int iSlot) const
    {
        return iSlot >= 0 && iSlot < kTextureSlots ? m_apxTextures[iSlot] : nullptr;
    }

    // Billboard quad corners: (x, y, z, corner), (width, height, yaw), three texture values.
    struct BillboardVertex {
        float afPos[4];
        float afSize[3];
        float afTex[3];
    };

    std::u16string m_strName;  // at most 260 units
    InstanceList m_axLists[kNumLists];
    std::vector<BillboardVertex> m_vBillboardVertices;
    std::vector<uint32_t> m_vBillboardIndices;
    // Collision triangles (three corners of three floats each) from the finest branch level.
    std::vector<float> m_vCollisionTriangles;
    float m_afLeafCentre[3] = {};
    float m_fLeafRadius = 0.0f;

    std::unique_ptr<VZ_SpeedTreeBaseBuffer> m_pxBranchBuffer, m_pxFrondBuffer, m_pxLeafCardBuffer;
    std::vector<LevelRange> m_vBranchRanges, m_vFrondRanges, m_vLeafCardRanges;
    float m_afLeafCardMin[3] = {1e30f, 1e30f, 1e30f};
    float m_afLeafCardMax[3] = {-1e30f, -1e30f, -1e30f};
    // Leaf meshes: six arrays per vertex (mesh position, mesh normal, (u, v, leaf-angle index,
    // dimming), wind, the leaf's three frame vectors, the leaf position) with 32-bit indices;
    // per leaf level the start index, index count and lowest and highest vertex. The bounds are
    // those of the positions of the leaves that have meshes.
    GeometryBuffer m_xLeafMeshes{256};
    std::vector<LevelRange> m_vLeafMeshRanges;
    float m_afLeafMeshMin[3] = {1e30f, 1e30f, 1e30f};
    float m_afLeafMeshMax[3] = {-1e30f, -1e30f, -1e30f};
    VZ_Texture* m_apxTextures[kTextureSlots] = {};

private:
    bool AfterLoad(SpeedTreeVertexStream* pxStream);
};

}  // namespace VZR

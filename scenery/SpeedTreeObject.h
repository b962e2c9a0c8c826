// SpeedTreeObject: a tree model shared by every tree of its kind on the course: its stored
// name, its seven instance lists, its collision triangles and leaf sphere, and the billboard
// quads of the region LOD methods.
//
// Instance lists: 0 course trees, 1 grass trees, 2 shadow casters, 3 main view, 4 water
// reflection, 5 grass trees near the camera, 6 previews. Only the first count entries of a
// list are valid; slots past the count are reused.
// Owned by the engine's model map; main thread only.
#pragma once

#include <string>
#include <vector>

#include "VZTypes.h"
#include "scenery/SpeedTreeBase.h"

namespace VZR {

class SpeedTreeInstance;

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

    // Loads a tree description file, sets it up and derives the collision data. False on any
    // failure (the model is then deleted by its engine).
    bool LoadFromFile(const std::string& strNativePath);
    bool LoadFromMemory(const unsigned char* pData, unsigned int uiSize);

    // Billboard quad corners: (x, y, z, corner), (width, height, yaw), three texture values.
    struct BillboardVertex {
        float afPos[4];
        float afSize[3];
        float afTex[3];
    };

    std::u16string m_strName; // at most 260 units
    InstanceList m_axLists[kNumLists];
    std::vector<BillboardVertex> m_vBillboardVertices;
    std::vector<uint32_t> m_vBillboardIndices;
    // Collision triangles (three corners of three floats each) from the finest branch level.
    std::vector<float> m_vCollisionTriangles;
    float m_afLeafCentre[3] = {};
    float m_fLeafRadius = 0.0f;

private:
    bool AfterLoad();
};

} // namespace VZR

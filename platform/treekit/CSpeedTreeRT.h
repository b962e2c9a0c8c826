// CSpeedTreeRT: the project's own tree kit. It reads a tree description (the text format of
// VZTreeDescription.h, from a file or a block in memory), grows the tree from it with a fixed
// seed, and hands the tree engine what it draws: branch and frond strips per level of detail,
// leaf cards per leaf level, 360-degree billboard images, materials, map names, collision
// objects (in the description's feet) and the level choice for a LOD value.
//
// Units: a description is authored in feet. SetTreeSize rescales the grown geometry; the
// collision objects stay in the authored feet, as the callers convert them themselves.
//
// Class-wide state (time, camera, wind matrix count, billboard switch) is shared by every tree
// and belongs to the main thread. A tree object is owned by its model; one thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/treekit/VZTreeDescription.h"

class CSpeedTreeRT {
public:
    // Geometry masks of GetGeometry.
    enum { GEOM_BRANCHES = 1, GEOM_FRONDS = 2, GEOM_LEAVES = 4, GEOM_BILLBOARD = 8 };

    // One vertex of a branch or frond: position, normal, texture coordinates, wind matrix
    // index A, weight A, index B, weight B, second coordinates and the tangent frame.
    struct SBranchVertex {
        float afPos[3];
        float afNormal[3];
        float afTexCoord[2];
        float afWind[4];
        float afTexCoord2[2];
        float afTangent[3];
        float afBinormal[3];
    };

    // A level's strips of vertex indices (the kit always gives exactly one per level).
    struct SLevel {
        std::vector<std::vector<uint32_t>> vStrips;
    };

    // A leaf's mesh in the leaf's own frame: x along afVectors[0] (tangent), y along
    // afVectors[1] (binormal), z along afVectors[2] (normal), from the leaf position.
    struct SLeafMesh {
        std::vector<float> vPositions;  // 3 per vertex
        std::vector<float> vNormals;    // 3 per vertex
        std::vector<float> vTexCoords;  // 2 per vertex
        std::vector<uint32_t> vIndices;
    };

    // One leaf card, or a leaf mesh when bHasMesh (conifer needle sprays, and curved sprays on
    // the outside of broadleaf crowns and bushes).
    struct SLeaf {
        float afPos[3];
        float afNormal[3];
        float fWidth, fHeight;
        float afPivot[2];         // 0..1 across the card; 0.5 is the centre
        float afWind[4];          // index A, weight A, index B, weight B
        float afCorners[4][2];    // corner offsets in card units (-0.5..0.5)
        float afAngleOffsets[2];  // degrees
        float fDimming;           // 0..1, darker inside the crown
        float afVectors[3][3];    // tangent, binormal, normal of the card's frame
        bool bHasMesh = false;
        SLeafMesh xMesh;
    };

    struct SBillboard {
        int iNumImages = 0;
        float fWidth = 0.0f, fHeight = 0.0f;
        std::vector<float> vTexCoords;  // per image: u, v, width, height (atlas units)
    };

    struct SGeometry {
        std::vector<SBranchVertex> vBranchVertices;
        std::vector<SLevel> vBranchLevels;
        std::vector<SBranchVertex> vFrondVertices;
        std::vector<SLevel> vFrondLevels;
        std::vector<std::vector<SLeaf>> vLeafLevels;
        float afLeafAngleScalars[2] = {1.0f, 1.0f};
        SBillboard xBillboard;
    };

    // The levels to draw for a LOD value. A level below 0 means none.
    struct SLodValues {
        int iBranchLevel, iFrondLevel, aiLeafLevels[2];
        float fBranchAlpha, fFrondAlpha, afLeafAlpha[2];
        float fBillboardFade;
    };

    // Four colours (r, g, b) and a shininess.
    struct SMaterial {
        float afColours[4][3];
        float fShininess;
    };

    struct SMapBank {
        std::string astrBranchMaps[7];
        std::vector<std::string> vLeafMaps;
        std::vector<std::string> vFrondMaps;
        std::string strCompositeMap;
        std::string astrBillboardMaps[7];
    };

    enum ECollisionType { CO_SPHERE = 0, CO_CAPSULE = 1, CO_BOX = 2 };

    CSpeedTreeRT();
    ~CSpeedTreeRT();
    CSpeedTreeRT(const CSpeedTreeRT&) = delete;
    CSpeedTreeRT& operator=(const CSpeedTreeRT&) = delete;

    // --- class-wide ---------------------------------------------------------------------
    static void SetTime(float fSeconds);
    static float GetTime();
    static void SetCamera(const float* pPosition, const float* pDirection);
    static void GetCamera(float* pPosition, float* pDirection);
    // Azimuth and pitch of the camera direction, degrees.
    static void GetCameraAngles(float& fAzimuth, float& fPitch);
    static void SetNumWindMatrices(int iCount);
    static int GetNumWindMatrices();
    static void SetDropToBillboard(bool bOn);
    static bool GetDropToBillboard();
    static void SetKeepSharedGeometry(bool bOn);
    // Light directions of the billboards' normal maps (a 4 x 4 each, row-major).
    static void GetBillboardLightingVectors(float afNormals[16], float afBinormals[16], float afTangents[16]);

    // --- per model before Compute -------------------------------------------------------
    // False when the file cannot be read or the description is refused (GetLastError says why).
    bool LoadTree(const char* pPath);
    bool LoadTree(const unsigned char* pData, unsigned int uiSize);
    const char* GetLastError() const { return m_strError.c_str(); }

    void SetBranchLightingMethod(int iMethod) { m_aiMethods[0] = iMethod; }
    void SetLeafLightingMethod(int iMethod) { m_aiMethods[1] = iMethod; }
    void SetFrondLightingMethod(int iMethod) { m_aiMethods[2] = iMethod; }
    void SetBranchWindMethod(int iMethod) { m_aiMethods[3] = iMethod; }
    void SetLeafWindMethod(int iMethod) { m_aiMethods[4] = iMethod; }
    void SetFrondWindMethod(int iMethod) { m_aiMethods[5] = iMethod; }
    // Wind is applied by the drawing shader, never on the processor.
    void SetWindInShader(bool bOn) { m_bShaderWind = bOn; }

    void GetTreeSize(float& fSize, float& fVariance) const;
    void SetTreeSize(float fSize, float fVariance);

    // Grows the tree. pTransform is ignored (null), uiSeed varies the size within the
    // variance (1 keeps the authored shape), bComposite is accepted for form. False before a
    // successful load.
    bool Compute(const float* pTransform, unsigned int uiSeed, bool bComposite);

    // --- per model after Compute --------------------------------------------------------
    void GetBoundingBox(float afBox[6]) const;  // min x, y, z, max x, y, z
    void SetLodLimits(float fNear, float fFar);
    void GetLodLimits(float& fNear, float& fFar) const;
    int GetNumBranchLodLevels() const { return int(m_xGeometry.vBranchLevels.size()); }
    int GetNumFrondLodLevels() const { return int(m_xGeometry.vFrondLevels.size()); }
    int GetNumLeafLodLevels() const { return int(m_xGeometry.vLeafLevels.size()); }
    void GetLodValues(float fLod, SLodValues& xOut) const;

    // Copies the parts named by the mask into xOut (other parts are left as they are).
    void GetGeometry(SGeometry& xOut, unsigned int uiMask) const;
    // The eight-value record: billboard size, -, -, -, ambient factor, -, -, -.
    void GetBillboardValues(float afValues[8]) const;

    void GetBranchMaterial(SMaterial& xOut) const { xOut = m_axMaterials[0]; }
    void GetFrondMaterial(SMaterial& xOut) const { xOut = m_axMaterials[1]; }
    void GetLeafMaterial(SMaterial& xOut) const { xOut = m_axMaterials[2]; }
    const SMapBank& GetMapBank() const { return m_xMaps; }

    int GetCollisionObjectCount() const;
    // False when iIndex is out of range. Position and dimensions in feet.
    bool GetCollisionObject(int iIndex, int& iType, float afPos[3], float afDims[3]) const;

    // The description's seed, kept in the placed-tree record.
    int GetSeed() const { return int(m_xDesc.uiSeed); }

    void DeleteBranchGeometry();
    void DeleteFrondGeometry();
    void DeleteLeafGeometry();
    void DeleteTransientData();

private:
    bool m_bLoaded = false;
    bool m_bComputed = false;
    bool m_bShaderWind = false;
    int m_aiMethods[6] = {};
    std::string m_strError;
    VZTreeDescription m_xDesc;
    float m_fSize = 0.0f, m_fVariance = 0.0f;
    float m_afBox[6] = {};
    float m_fLodNear = 100.0f, m_fLodFar = 400.0f;
    SGeometry m_xGeometry;
    SMaterial m_axMaterials[3] = {};
    SMapBank m_xMaps;
    float m_afBillboardValues[8] = {1, 1, 1, 1, 0.5f, 1, 1, 0.5f};
};

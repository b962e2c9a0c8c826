// SpeedTreeEngineBase: the cache of tree models with their instance lists, the engine's
// light, time and wind, and the level-of-detail methods. SpeedTreeEngine adds drawing.
//
// Model keys: the CRC-32 of the upper-cased path (cut to 260 units) as UTF-16 code units, so
// names differing only in letter case share one model.
// Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/d3dx/VZD3DXMathTypes.h"
#include "scenery/trees/SpeedTreeWind.h"

namespace VZR {

class SpeedTreeObject;
class SpeedTreeInstance;
class SpeedTreeVertexStream;
class VZ_ResSpeedTreeHeader;

struct SpeedTreeEngineParams {
    const char16_t* pszEffectFile = u"VZSpeedTree.fx";
    const char* pszWindSettings = nullptr;
    SpeedTreeVertexStream* pxVertexStream = nullptr;
    uint32_t uiEffectFlags = 0;
    float fLodNear = 20.0f;
    float fLodFar = 400.0f;
    uint8_t ucBillboards = 1;
};

class SpeedTreeEngineBase {
public:
    enum { kPassBranches = 1, kPassFronds = 2, kPassLeaves = 4, kPassBillboards = 8 };
    // An axis-aligned box in x and z (y ignored); empty when min > max.
    struct Box {
        float afMin[3] = {1e30f, 1e30f, 1e30f};
        float afMax[3] = {-1e30f, -1e30f, -1e30f};
        bool IsEmpty() const { return afMin[0] > afMax[0] || afMin[2] > afMax[2]; }
    };

    SpeedTreeEngineBase() = default;
    virtual ~SpeedTreeEngineBase();

    virtual int Initialise(const SpeedTreeEngineParams& xParams);
    virtual void Update(float fSeconds, const float* pCameraPosition);
    virtual void Shutdown();
    virtual void InvalidateDeviceObjects() {}
    virtual void RestoreDeviceObjects() {}
    virtual SpeedTreeObject* CreateTreeObject() = 0;

    static uint32_t KeyOf(const std::u16string& strPath);

    // Model cache.
    SpeedTreeObject* FindModel(const std::u16string& strPath);
    virtual SpeedTreeObject* FindOrLoadModel(const std::u16string& strName);
    // A course's tree record; fnBetween is called between the parts of a long load (each
    // picture of a packed tree).
    SpeedTreeObject* LoadModelFromResource(const VZ_ResSpeedTreeHeader& xRecord,
                                           const std::function<void()>& fnBetween = {});
    // Frees the models with no course tree, grass tree or preview instance that nothing holds
    // (SpeedTreeModelHold).
    void PurgeUnusedModels();
    void DeleteAllModels();
    void ClearInstanceList(int n);
    void ResetFrameLists();
    void ClearAllLists();
    const std::map<uint32_t, std::unique_ptr<SpeedTreeObject>>& GetModels() const { return m_xModels; }

    void SetLight(const float* pDirection, const float* pColour);
    void SetWind(const float* pDirection, float fStrength);

    // Levels of detail.
    void ComputeLods(const float* pCameraPosition, int n, float fFieldOfView = 1.0471976f);
    void SetAllInstancesLod(float x);
    void CullAndBatch(float x, const Box& xInner, const Box& xMiddle, const Box& xOuter, int n);
    // The hole line is a polyline of points in x and z (y ignored).
    void FilterLists(float x, const std::vector<D3DXVECTOR3>& vLine, float fNear, float fMiddle,
                     const std::vector<Box>& vItems, int iFull, int iMiddle, int iBudget, int n);
    void BuildBillboardGeometry(int n);

    int GetLodLevelCap() const { return m_iLodLevelCap; }
    void SetLodLevelCap(int iCap) { m_iLodLevelCap = iCap; }

    float m_fLodNear = 20.0f, m_fLodFar = 400.0f;
    float m_afLightDir[3] = {0, 0, -1};
    float m_afLightColour[3] = {1, 1, 1};
    float m_fTime = 0.0f;
    float m_fWindStrength = 1.0f;
    float m_afWindDir[3] = {0, 0, 1};
    const D3DXMATRIX* m_pxViewProjection = nullptr;
    SpeedTreeVertexStream* m_pxVertexStream = nullptr;
    uint32_t m_uiPassMask = 15;
    SpeedTreeWind m_xWind;
    int m_iFrameCounter = 0;
    uint32_t m_uiRegionLod = 0;
    // Objects folder and its native form for names from courses.
    std::u16string m_strObjectsFolder;

protected:
    virtual bool LoadFile(SpeedTreeObject* pxModel, const std::u16string& strPath);
    virtual bool LoadPackedMemory(SpeedTreeObject* pxModel, const uint8_t* pData, size_t uiSize,
                                  const std::function<void()>& fnBetween);
    std::map<uint32_t, std::unique_ptr<SpeedTreeObject>> m_xModels;
    int m_iLodLevelCap = 10;
};

}  // namespace VZR

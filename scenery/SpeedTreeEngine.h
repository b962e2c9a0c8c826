// SpeedTreeEngine: the tree engine that draws: the tree effect, the billboard buffers, the
// names that failed to load, the instances waiting for a missing model, the LOD level cap and
// the editor's selection lists. Created with the application; main thread only.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/VZDirectX.h"
#include "render/VZ_ShadowMapManager.h"
#include "scenery/SpeedTreeEngineBase.h"
#include "scenery/SpeedTreeRenderEffect.h"

namespace VZR {

class SpeedTreeEngine : public SpeedTreeEngineBase, public VZ_ShadowTreeHook {
public:
    static constexpr UINT kBillboardQuadsPerDraw = 512;
    static constexpr UINT kBillboardVertexSize = 40;

    struct InstanceRecord {
        std::vector<SpeedTreeInstance*> vItems;
        int iCount = 0;
    };
    static constexpr size_t kMaxFailedNames = 32;

    SpeedTreeEngine();
    ~SpeedTreeEngine() override;

    int Initialise(const SpeedTreeEngineParams& xParams) override;
    void Update(float fSeconds, const float* pCameraPosition) override;
    void Shutdown() override;
    void InvalidateDeviceObjects() override;
    void RestoreDeviceObjects() override;
    void BillboardRestoreDeviceObjects();

    // --- Drawing (main thread, inside a scene) ----------------------------------------------
    // Lists 3 and 5 of the round, or any list: blend off, shadow matrices, light, then passes.
    void RenderInstanceListPlain(int n);
    void RenderInstanceList(int n, int iEditor);
    // Shadow maps: technique set 4, list 2, the kit camera swapped for the light's.
    void RenderFromCamera(const D3DXMATRIX& xMatrix, const float* pPosition, const float* pDirection, float fEpsilon);
    void RenderPasses(int n, int iEditor, int iFiltering);
    // The shadow-map manager's hook: list 2 is emptied before its caster query and drawn per map.
    void ClearShadowInstances() override { ClearInstanceList(2); }
    void DrawShadowInstances(VZ_ShadowMapEffect& effect, const D3DXMATRIX& lightMatrix,
                             const VZ_Vector3& cameraPosition, const VZ_Vector3& lightDirection,
                             float epsilon) override;

    SpeedTreeRenderEffect& GetEffect() { return m_xEffect; }
    IDirect3DVertexBuffer9* GetBillboardVertexBuffer() const { return m_pxBillboardVertices; }
    // Draw calls of the last batched billboard pass (for tests and benches).
    int GetBillboardDrawCount() const { return m_iBillboardDraws; }
    SpeedTreeObject* FindOrLoadModel(const std::u16string& strName) override;

    // "%s\%s" of the objects folder and the name, found as it is or in the folder's tree; empty
    // when missing (logged) or when the name is not a bare relative name.
    std::u16string ResolveInObjectsFolder(const std::u16string& strName);

    bool IsFailedName(const std::u16string& strName) const;
    void AddFailedName(const std::u16string& strName);
    void ClearFailedNames() { m_xFailedNames.clear(); }
    void AddMissingModelInstance(SpeedTreeInstance* p, const std::u16string& strName);
    void RemoveMissingModelInstance(SpeedTreeInstance* p, const std::u16string& strName);
    void ClearMissingModelLists() { m_xMissing.clear(); }
    void ClearAllInstanceLists();
    const std::map<uint32_t, std::unique_ptr<InstanceRecord>>& GetMissingModelLists() const { return m_xMissing; }

    void CountPlacedInstance();
    int GetSelectionCapacity() const { return m_iSelectionCapacity; }

protected:
    void GeometryPass(SpeedTreeObject& xModel, int iKind, int n, bool bEditor, bool bFilter);
    bool Skip(const SpeedTreeInstance& xInstance, bool bEditor, bool bFilter) const;
    void SetInstanceParameters(const SpeedTreeInstance& xInstance, bool bEditor);
    void SetBillboardParameters();
    void BatchedBillboards(SpeedTreeObject& xModel, int n, bool bFilter);

    SpeedTreeRenderEffect m_xEffect;
    IDirect3DVertexBuffer9* m_pxBillboardVertices = nullptr;
    IDirect3DIndexBuffer9* m_pxBillboardIndices = nullptr;
    int m_iBillboardDraws = 0;
    // A path ending in ".VZM" and every course resource are packed archives whose first entry
    // is the tree; anything else is a tree description read directly.
    bool LoadFile(SpeedTreeObject* pxModel, const std::u16string& strPath) override;
    bool LoadMemory(SpeedTreeObject* pxModel, const uint8_t* pData, size_t uiSize) override;
    bool LoadFromArchive(SpeedTreeObject* pxModel, class VZ_PellweaveFile& xArchive);

    std::deque<uint32_t> m_xFailedNames;
    std::map<uint32_t, std::unique_ptr<InstanceRecord>> m_xMissing;
    int m_iSelectionCapacity = 1000;
    std::vector<SpeedTreeInstance*> m_vSelected, m_vHighlighted;
    int m_iPlacedCount = 0;
};

} // namespace VZR

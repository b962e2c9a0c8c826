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
#include "scenery/trees/SpeedTreeEngineBase.h"
#include "scenery/trees/SpeedTreeRenderEffect.h"

namespace VZR {

class VZ_EntityRegistry;

// What the editor passes to place a tree: the course's registry, where, turned (pitch, yaw,
// roll, radians) and scaled, and whether it is a course tree (1) or a preview (0).
struct TreePlacement {
    VZ_EntityRegistry* pxRegistry = nullptr;
    float afPosition[3] = {};
    float afRotation[3] = {};
    float afScale[3] = {1.0f, 1.0f, 1.0f};
    uint32_t uiCourse = 1;
};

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
    // The shadow-map renderer's whole-course map: as RenderFromCamera, every course tree.
    void RenderForShadowMap(const D3DXMATRIX& xMatrix, const float* pPosition, const float* pDirection, float fEpsilon);
    // The water reflection: list 4 from the mirrored camera, dimmed by the sun's cloud cover.
    // A mirror shows trees small and rippled, so every tree of the list is drawn as its
    // billboard (one batched draw per model) and no instance's detail level is touched: the
    // main view, drawn after, keeps its own. Without billboards the trees draw at the levels
    // they hold.
    void RenderSunDimmed(const D3DXMATRIX& xMatrix, const float* pPosition, const float* pDirection);
    // One instance with all five passes (billboards unbatched), e.g. a faded tree drawn again.
    void RenderInstance(SpeedTreeInstance& xInstance);
    // The editor's object preview: a model at a place, turn and scale with a level of detail.
    void RenderPreview(const D3DXMATRIX& xMatrix, const float afPosition[3], const float afRotation[3],
                       const float afScale[3], SpeedTreeObject* pxModel, float fLod);
    // Editor render: every instance still waiting for its model, as the placeholder model
    // (highlighted state 1, selected 2, else 0). Nothing without a placeholder.
    void RenderMissingModelPlaceholders();
    void RenderPasses(int n, int iEditor, int iFiltering);
    // The shadow-map manager's hook: list 2 is emptied before its caster query and drawn per map.
    void ClearShadowInstances() override { ClearInstanceList(2); }
    void DrawShadowInstances(VZ_ShadowMapEffect& effect, const D3DXMATRIX& lightMatrix,
                             const VZ_Vector3& cameraPosition, const VZ_Vector3& lightDirection,
                             float epsilon) override;

    // The round's draw behind the loading screen: while set, each shadow map's trees take two
    // stand-ins of every model at the point, one in full detail and one as its billboard, so
    // that every kind of tree geometry has cast once before the round shows. Null clears them.
    void SetShadowStandIns(const VZ_Vector3* pvAt);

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
    // Editor placement of a course tree (list 0) or a preview (list 6), filed in the placement's
    // registry when it names one (a cleared registry deletes what it filed); otherwise the caller
    // owns the instance. Null without a model.
    SpeedTreeInstance* PlaceTree(SpeedTreeObject* pxModel, const TreePlacement& xPlacement);
    SpeedTreeInstance* PlaceGrassTree(SpeedTreeObject* pxModel, const TreePlacement& xPlacement);
    // The editor's selected and highlighted instances of the last editor pass.
    const std::vector<SpeedTreeInstance*>& GetSelected() const { return m_vSelected; }
    const std::vector<SpeedTreeInstance*>& GetHighlighted() const { return m_vHighlighted; }
    int GetSelectionCapacity() const { return m_iSelectionCapacity; }

protected:
    void GeometryPass(SpeedTreeObject& xModel, int iKind, int n, bool bEditor, bool bFilter);
    // The geometry of one kind for the given instances; with bEditor, selected and highlighted
    // ones are collected instead of drawn, then drawn with their own techniques.
    void GeometryItems(SpeedTreeObject& xModel, int iKind, SpeedTreeInstance* const* ppItems, int iCount, bool bEditor,
                       bool bFilter);
    // Billboards of the given instances in batches of 512 quads, each batch between a begin and
    // an end of the technique (the editor and single instances).
    void UnbatchedBillboards(SpeedTreeObject& xModel, SpeedTreeInstance* const* ppItems, int iCount, bool bEditor,
                             bool bFilter);
    void BillboardModelParameters(SpeedTreeObject& xModel);
    // A new placed instance takes the model and its name, joins its list and is counted.
    SpeedTreeInstance* Placed(SpeedTreeInstance* pxInstance, SpeedTreeObject* pxModel);
    // Runs draw(kind) for branches, fronds, leaf cards and leaf meshes as the pass mask allows, each
    // between a begin and an end of the kind's current technique.
    template <class Draw> void ForEachGeometryKind(Draw draw);
    // Technique set 4, the kit camera swapped for the light's, list n drawn.
    void RenderShadowList(const D3DXMATRIX& xMatrix, const float* pPosition, const float* pDirection, float fEpsilon,
                          int n, int iFiltering);
    void WriteBillboardQuads(SpeedTreeObject& xModel, SpeedTreeInstance* const* ppItems, int iCount, bool bFilter,
                             RenderEffectTechnique* pxOwnTechnique);
    bool Skip(const SpeedTreeInstance& xInstance, bool bEditor, bool bFilter) const;
    void SetInstanceParameters(const SpeedTreeInstance& xInstance, bool bEditor);
    void SetBillboardParameters();
    void BatchedBillboards(SpeedTreeObject& xModel, int n, bool bFilter);

    SpeedTreeRenderEffect m_xEffect;
    std::vector<std::unique_ptr<SpeedTreeInstance>> m_vShadowStandIns;
    IDirect3DVertexBuffer9* m_pxBillboardVertices = nullptr;
    IDirect3DIndexBuffer9* m_pxBillboardIndices = nullptr;
    int m_iBillboardDraws = 0;
    bool m_bEveryBillboard = false;  // the reflection's pass: every instance drawn as its billboard
    // A path ending in ".VZM" and every course resource are packed archives whose first entry
    // is the tree; anything else is a tree description read directly.
    bool LoadFile(SpeedTreeObject* pxModel, const std::u16string& strPath) override;
    // The tree description file with its textures beside it.
    bool LoadSptFile(SpeedTreeObject* pxModel, const std::u16string& strPath);
    // The packed archive file, or the block of a course's tree resource.
    bool LoadPackedFile(SpeedTreeObject* pxModel, const std::u16string& strPath);
    bool LoadPackedMemory(SpeedTreeObject* pxModel, const uint8_t* pData, size_t uiSize,
                          const std::function<void()>& fnBetween) override;
    bool LoadFromArchive(SpeedTreeObject* pxModel, class VZ_PellweaveFile& xArchive,
                         const std::function<void()>& fnBetween = {});

    std::deque<uint32_t> m_xFailedNames;
    std::map<uint32_t, std::unique_ptr<InstanceRecord>> m_xMissing;
    int m_iSelectionCapacity = 1000;
    std::vector<SpeedTreeInstance*> m_vSelected, m_vHighlighted;
    int m_iPlacedCount = 0;
};

}  // namespace VZR

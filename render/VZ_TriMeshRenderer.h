// VZ_TriMeshRenderer: draws the course triangle meshes near the camera from a fixed set of
// equal-sized dynamic buffer slots instead of a vertex and index buffer per mesh.
//
// Every slot holds a vertex buffer and an index buffer big enough for the largest mesh of the
// course. A mesh that still holds a slot from an earlier frame is drawn from it; any other
// mesh takes the least recently drawn slot and its arrays are copied in. With more meshes in
// view than slots, later meshes evict the slots of meshes drawn earlier in the same pass, so
// every mesh is drawn. A mesh bigger than the slots makes the slots grow (their buffers are
// created again at the new size) rather than being cut.
//
// The caller has begun the effect's technique; the three draw operations set the texture (and
// blend) parameters per batch and commit them. Device buffers live in the default pool:
// InvalidateDeviceObjects releases them and unlinks the meshes, RestoreDeviceObjects creates
// them again empty.
//
// Owner: the play layer (or a test). Meshes are borrowed; a mesh destroyed while it holds a
// slot detaches itself. Main thread only.
#pragma once

#include <vector>

#include "VZTypes.h"
#include "platform/VZDirectX.h"
#include "render/RenderEffectParameter.h"
#include "render/VZ_DeviceRef.h"

namespace VZR {
class RenderEffect;
class VZ_TriMeshGeometry;

class VZ_TriMeshRenderer {
public:
    struct Slot {
        VertexBufferRef pxVertexBuffer;
        IndexBufferRef pxIndexBuffer;
        VZ_TriMeshGeometry* pxUser = nullptr;
        DWORD uLastDraw = 0;
    };

    VZ_TriMeshRenderer(DWORD uSlotCount, DWORD uVertexBufferSize, DWORD uIndexBufferSize, DWORD dwVertexFormat,
                       D3DFORMAT eIndexFormat, DWORD uVertexStride);
    ~VZ_TriMeshRenderer();
    VZ_TriMeshRenderer(const VZ_TriMeshRenderer&) = delete;
    VZ_TriMeshRenderer& operator=(const VZ_TriMeshRenderer&) = delete;

    // Creates the slots' buffers; the number created.
    DWORD RestoreDeviceObjects();
    void InvalidateDeviceObjects();
    // Clears every slot's user (and the user's link); the buffers stay.
    void DetachAll();
    // Clears the slot of one mesh (called by the mesh when it goes away).
    void Detach(VZ_TriMeshGeometry* pxMesh);

    void RenderMeshes(const std::vector<VZ_TriMeshGeometry*>& xMeshes, RenderEffect& xEffect,
                      RenderEffectParameter& xTexture);
    void RenderMeshBlends(const std::vector<VZ_TriMeshGeometry*>& xMeshes, RenderEffect& xEffect,
                          RenderEffectParameter& xFirst, RenderEffectParameter& xSecond,
                          RenderEffectParameter& xMatrix);
    void RenderMeshOverlays(const std::vector<VZ_TriMeshGeometry*>& xMeshes, RenderEffect& xEffect,
                            RenderEffectParameter& xTexture);

    DWORD GetSlotsCreated() const { return m_uSlotsCreated; }
    DWORD GetFrameCounter() const { return m_uFrameCounter; }
    DWORD GetVertexBufferSize() const { return m_uVertexBufferSize; }
    DWORD GetIndexBufferSize() const { return m_uIndexBufferSize; }
    // Copies into slots since creation (a test's view of the cache).
    DWORD GetCopyCount() const { return m_uCopies; }
    const std::vector<Slot>& GetSlots() const { return m_xSlots; }

private:
    enum class Pass { Base, Blend, Overlay };
    struct PassParameters {
        RenderEffect* pxEffect;
        RenderEffectParameter* pxFirst;
        RenderEffectParameter* pxSecond;
        RenderEffectParameter* pxMatrix;
    };
    void Render(const std::vector<VZ_TriMeshGeometry*>& xMeshes, Pass ePass, const PassParameters& xParameters);
    void DrawSlot(int iSlot, Pass ePass, const PassParameters& xParameters);
    int ChooseSlot() const;
    void Attach(int iSlot, VZ_TriMeshGeometry* pxMesh);
    void GrowFor(const VZ_TriMeshGeometry& xMesh);

    std::vector<Slot> m_xSlots;
    DWORD m_uSlotsCreated = 0;
    DWORD m_uSlotsEverCreated = 0;
    DWORD m_dwVertexFormat;
    DWORD m_uVertexStride;
    D3DFORMAT m_eIndexFormat;
    DWORD m_uFrameCounter = 0;
    DWORD m_uVertexBufferSize;
    DWORD m_uIndexBufferSize;
    DWORD m_uSlotCount;
    DWORD m_uCopies = 0;
};
}  // namespace VZR

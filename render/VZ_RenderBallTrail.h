// VZ_RenderBallTrail: draws the golf ball's flight paths in practice play as thin coloured
// tubes with a line along their tops. The current trail lives in a dynamic buffer that grows by
// one ring of three vertices per recorded point; the seven stored trails live in one static
// buffer rebuilt when the owning ball changes or a shot is stored, each fading in over its first
// 30 percent of points.
//
// The round initialises it when it begins and releases it when it ends; the ball in play
// becomes its owner. The application's device handlers release and recreate the current-trail
// buffer around a reset (the others are managed). Drawn only while the application's hook says
// the practice play state is on top and the ball-trail option is on. One global instance
// (g_xRenderBallTrail). Main thread.
#pragma once

#include "platform/VZDirectX.h"
#include "render/VZ_BallTrailRecord.h"
#include "render/VZ_DeviceRef.h"

namespace VZR {

class VZ_RenderBallTrail {
public:
    static constexpr int kStoredTrails = 7;
    static constexpr UINT kVerticesPerTrail = 3 * VZ_BallTrailRecord::kMaxPoints;  // 4500
    static constexpr UINT kStride = 16;
    static constexpr UINT kTubeIndices = 18 * (VZ_BallTrailRecord::kMaxPoints - 1);  // 26982
    // Vertex 0 of every ring: a full trail's line strip of 1499 lines reads 1500 indices.
    static constexpr UINT kLineIndices = VZ_BallTrailRecord::kMaxPoints;  // 1500
    static constexpr float kRadius = 0.02666875f;                         // 1.25 ball radii
    static constexpr DWORD kFVF = D3DFVF_XYZ | D3DFVF_DIFFUSE;

    struct Vertex {
        float x, y, z;
        DWORD colour;
    };

    // The ring of three vertices of a point with a unit direction; colours clamped to 0..1.
    static void BuildRing(const float point[3], const float direction[3], const VZ_BallTrailRecord& trail, float alpha,
                          Vertex out[3]);
    // The unit direction at point i of a trail (from its neighbours, extended at the ends).
    static void DirectionAt(const VZ_BallTrailRecord& trail, int i, float out[3]);

    void Initialise();
    void Release();
    void SetOwner(const VZ_BallTrailOwner* owner);
    const VZ_BallTrailOwner* GetOwner() const { return m_pxOwner; }
    void BuildVertices();
    void AppendPoint();
    void BuildStoredTrails();
    void Render();

    void InvalidateDeviceObjects();
    void RestoreDeviceObjects();

    // The application's test that the practice play state is on top (null: never drawn).
    using StateHook = bool (*)();
    void SetStateHook(StateHook hook) { m_pfnStateHook = hook; }
    StateHook GetStateHook() const { return m_pfnStateHook; }

    bool IsInitialised() const { return m_bInitialised; }
    int GetRingsBuilt() const { return m_iRingsBuilt; }
    IDirect3DVertexBuffer9* GetStoredBuffer() const { return m_pxStored; }
    IDirect3DVertexBuffer9* GetCurrentBuffer() const { return m_pxCurrent; }
    IDirect3DIndexBuffer9* GetTubeIndices() const { return m_pxTubeIndices; }
    IDirect3DIndexBuffer9* GetLineIndices() const { return m_pxLineIndices; }

private:
    void FillIndexBuffers();
    void CreateCurrentBuffer();

    bool m_bInitialised = false;
    VertexBufferRef m_pxStored;
    IndexBufferRef m_pxTubeIndices;
    VertexBufferRef m_pxCurrent;
    IndexBufferRef m_pxLineIndices;
    const VZ_BallTrailOwner* m_pxOwner = nullptr;
    int m_iRingsBuilt = 0;
    int m_iTrailCount = VZ_BallTrailOwner::kTrailCount;
    StateHook m_pfnStateHook = nullptr;
};

extern VZ_RenderBallTrail g_xRenderBallTrail;

}  // namespace VZR

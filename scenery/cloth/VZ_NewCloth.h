// VZ_NewCloth: a small rectangle of cloth hanging from one edge and blown by the wind, an
// entity simulated as a grid of at most 7 x 7 particles (Verlet integration at fixed 0.02 s
// steps, at most 3 a frame, one pass of distance constraints to the right and downward
// neighbours) and drawn as a two-sided textured mesh between the last two steps. Column 0 is
// pinned: its particles are placed by the owner (Place) every frame. While wind blows it loops
// its flapping sound at its position.
//
// Owner: the pin that made it. The texture and the flap sound are the owner's (not owned); the
// playing flap buffer is stopped when the cloth goes. Device buffers: the vertex buffer lives in
// the default pool (released on device loss, made again on restore and refilled at the next
// draw); the index buffer is managed. Units: metres, seconds. Main thread.
#pragma once

#include <memory>
#include <vector>

#include "foundation/VZ_Entity.h"
#include "platform/VZDirectX.h"
#include "platform/sound/IDirectSoundBuffer8.h"
#include "scenery/cloth/VZ_ClothConstraint.h"

namespace VZR {

class VZ_SoundWrapper;
class VZ_Texture;

class VZ_NewCloth : public VZ_Entity {
public:
    static constexpr UINT kMinParticles = 2;
    static constexpr UINT kMaxParticles = 7;
    static constexpr float kSpacing = 0.07f;  // one particle every 7 cm, within the limits
    static constexpr int kMaxStepsPerFrame = 3;
    static constexpr float kMinConstraintLength = 1e-6f;

    struct Vertex {
        float x, y, z;
        float nx, ny, nz;
        float u, v;
    };
    static_assert(sizeof(Vertex) == 32);
    static constexpr DWORD kFVF = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;

    // The cloth's top-left corner at the position, width along +x, height down -y.
    VZ_NewCloth(const VZ_Vector3& position, float width, float height);
    ~VZ_NewCloth() override;

    // Puts the pinned edge on the line from top to bottom.
    void Place(const VZ_Vector3& top, const VZ_Vector3& bottom);
    // Steps with the game clock's frame time.
    void Update() override;
    // Steps with the given frame time (seconds); nothing advances for a time of 0 or less.
    void UpdateBy(float frameTime);

    void Render(DWORD flags) override;
    virtual void RenderWithEffect(float alpha);
    void RenderAt(const VZ_Vector3& point);
    void SubmitModelFlagged(DWORD flags) override;
    INT RenderToShadowMap() override;
    void InvalidateDeviceObjects() override;
    void RestoreDeviceObjects() override;

    void SetTexture(VZ_Texture* texture) { m_pxTexture = texture; }
    void SetFlapSound(VZ_SoundWrapper* sound) { m_pxFlapSound = sound; }

    UINT GetRows() const { return m_uRows; }
    UINT GetColumns() const { return m_uColumns; }
    UINT GetParticleCount() const { return m_uNumParticles; }
    UINT GetTriangleCount() const { return m_uNumTriangles; }
    const std::vector<VZ_ClothConstraint>& GetConstraints() const { return m_axConstraints; }
    // The newest positions and the ones of the step before.
    const VZ_Vector3& GetParticle(UINT i) const { return m_pxNextPos[i]; }
    const VZ_Vector3& GetPreviousStepParticle(UINT i) const { return m_pxCurrPos[i]; }
    const Vertex* GetVertices() const { return m_axVertices.data(); }
    float GetStepTime() const { return m_fStepTime; }
    float GetSimTime() const { return m_fSimTime; }
    IDirect3DVertexBuffer9* GetVertexBuffer() const { return m_pxVB; }
    IDirectSoundBuffer8* GetFlapVoice() const { return m_pxFlapVoice; }
    // Moves a particle of every position set (tests).
    void SetParticle(UINT i, const VZ_Vector3& p);

private:
    void Step();
    void AccumulateForces();
    void Integrate();
    void SatisfyConstraints();
    void BuildVertices();
    void InitVertices();
    VZ_Vector3 ComputeNormal(UINT row, UINT column, float alpha) const;
    VZ_Vector3 Interpolated(UINT i, float alpha) const;
    void CreateBuffersD3D();
    void CreateVertexBuffer(const WCHAR* label);
    void UploadVertices();
    void UpdateSound();
    // The shared part of the effect draws: world-view-projection, blending and alpha.
    void DrawWithEffect(const D3DXMATRIX& worldViewProjection, bool blend, float alpha);
    bool IsSeen() const;

    UINT m_uRows = 2, m_uColumns = 2, m_uNumParticles = 4;
    std::vector<int> m_piPinned;
    std::vector<float> m_pfInvMass;
    std::vector<VZ_Vector3> m_pxAccel;
    std::vector<VZ_Vector3> m_pxPrevPos;
    std::vector<VZ_Vector3> m_axPositions[2];
    VZ_Vector3* m_pxCurrPos = nullptr;
    VZ_Vector3* m_pxNextPos = nullptr;
    float m_fPrevStepTime = 0.0f, m_fStepTime = 0.0f, m_fSimTime = 0.0f;
    VZ_Vector3 m_xGravity{0.0f, -2.0f, 0.0f};
    float m_fTimeStep = 0.02f;
    float m_fGustLevel = 0.0f;
    std::vector<VZ_ClothConstraint> m_axConstraints;
    std::vector<Vertex> m_axVertices;
    IDirect3DVertexBuffer9* m_pxVB = nullptr;
    IDirect3DIndexBuffer9* m_pxIB = nullptr;
    UINT m_uNumTriangles = 0;
    bool m_bVerticesDirty = false;
    bool m_bBufferLost = false;
    VZ_Texture* m_pxTexture = nullptr;
    VZ_SoundWrapper* m_pxFlapSound = nullptr;
    IDirectSoundBuffer8* m_pxFlapVoice = nullptr;
    LONG m_iFlapVolume = 1;  // no volume set yet
};

}  // namespace VZR

// VZ_ParticleSystem: one live emitter: a copy of its template, where it emits, and its
// particles. Each update ages and moves the particles under gravity and the course's wind, lets
// the dead ones go to a spare list for reuse, and emits new ones at the template's rate up to
// its limits. Made and deleted only by VZ_ParticleSystemManager; drawn by it.
//
// Units: metres, seconds. Random values are min + (max - min) x RandomNext / 32767 over the
// template's ranges. Outside values (a course's template) are bounded where they would cost
// without limit: at most kParticleCap live particles and kMaxPrewarmSteps pre-warm steps.
// Thread: main.
#pragma once

#include <list>
#include <memory>

#include "VZTypes.h"
#include "features/VZ_ParticleEmitterDesc.h"
#include "features/VZ_ParticleSystemTemplate.h"
#include "scenery/particles/VZ_Particle.h"

namespace VZR {

class VZ_ParticleSystem {
public:
    static constexpr float kMaxFrameTime = 0.1f;
    static constexpr float kPrewarmStep = 0.04f;
    static constexpr int kParticleCap = 20000;
    static constexpr int kMaxPrewarmSteps = 5000;

    // Copies the description and the template (the default template when it has none); pre-warms
    // when the template asks for it.
    explicit VZ_ParticleSystem(const VZ_ParticleEmitterDesc& xDesc);
    ~VZ_ParticleSystem();
    VZ_ParticleSystem(const VZ_ParticleSystem&) = delete;
    VZ_ParticleSystem& operator=(const VZ_ParticleSystem&) = delete;

    // dt in seconds, at most kMaxFrameTime is used; a dt that is not positive ages nothing.
    void Update(float fDt);
    bool IsEmpty() const { return m_xLive.empty(); }
    VZ_Vector3 RandomStartPoint() const;

    const std::list<VZ_Particle>& GetParticles() const { return m_xLive; }
    size_t GetSpareCount() const { return m_xSpare.size(); }
    DWORD GetAllocatedCount() const { return m_dwAllocated; }
    const VZ_ParticleSystemTemplate& GetTemplate() const { return m_xTemplate; }
    // The live particle limit: "MaxParticles", not below 0 nor above kParticleCap.
    int GetMaxParticles() const;
    // Flat quads in the x-z plane rather than camera-facing ones.
    bool IsHorizontal() const { return m_xTemplate.GetParams().OriginType != 0; }
    // The blend preset the system draws with: the template's translucency when it names a
    // blending preset, else ordinary alpha blending (an opaque particle could not fade).
    int GetBlendMode() const;
    void SetPosition(const VZ_Vector3& v) { m_xDesc.vPosition = v; }

    int m_bOneShot = 0;

private:
    void Emit(float fDt);
    void InitParticle(VZ_Particle& p) const;

    VZ_ParticleEmitterDesc m_xDesc;
    VZ_ParticleSystemTemplate m_xTemplate;
    DWORD m_dwAllocated = 0;
    std::list<VZ_Particle> m_xLive;
    std::list<VZ_Particle> m_xSpare;
    float m_fAccumulator = 0.0f;
};

}  // namespace VZR

/*
 * Simulates one emitter from its own copy of a template. Update is the whole cycle: it ages and
 * moves the live particles, retires expired ones to the spare list, then calls Emit, which works
 * out how many births are due and has InitParticle fill each record. Pre-warming is just repeated
 * Update calls, so the template has to be copied and resolved first. Records only move between the
 * two lists, so live plus spare equals m_dwAllocated.
 */
#include "scenery/particles/VZ_ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "foundation/VZ_Entity.h"
#include "foundation/VZ_Random.h"
#include "physics/VZ_Environment.h"

namespace VZR {

namespace {
float Draw(const float range[2])
{
    return RandomFloat(range[0], range[1]);
}
}  // namespace

VZ_ParticleSystem::VZ_ParticleSystem(const VZ_ParticleEmitterDesc& xDesc) : m_xDesc(xDesc)
{
    if (xDesc.pxTemplate) m_xTemplate.CopyFrom(*xDesc.pxTemplate);
    m_xDesc.pxTemplate = nullptr;  // the copy is what the system uses
    m_xTemplate.Resolve();         // a template nobody resolved yet still brings its texture
    const ParticleSystemParams& p = m_xTemplate.GetParams();
    if (p.CreateAllAtInit) {
        const float fRate = p.CreationRate > 0.0f ? p.CreationRate : 0.0f;
        // CreationRate is the seconds between births, so this is the time needed to fill the
        // system: 100 particles at 0.05 s take 5 s, or 125 steps. A rate of zero fills it in one
        // step.
        const float fTime = fRate > 0.0f ? static_cast<float>(GetMaxParticles()) * fRate : kPrewarmStep;
        // A course's template could ask for years of pre-warming; past the cap the particles
        // alive are the same as they would be anyway for every template of sane lives.
        const float fSteps = std::isfinite(fTime) ? std::floor(fTime / kPrewarmStep) : 0.0f;
        const int iSteps = static_cast<int>(std::min(fSteps, static_cast<float>(kMaxPrewarmSteps)));
        for (int i = 0; i < iSteps; ++i) Update(kPrewarmStep);
    }
}

VZ_ParticleSystem::~VZ_ParticleSystem() = default;

int VZ_ParticleSystem::GetMaxParticles() const
{
    return std::clamp(m_xTemplate.GetParams().MaxParticles, 0, kParticleCap);
}

int VZ_ParticleSystem::GetBlendMode() const
{
    const int iMode = m_xTemplate.Translucency;
    return iMode >= 1 && iMode <= 7 ? iMode : 1;
}

VZ_Vector3 VZ_ParticleSystem::RandomStartPoint() const
{
    const INT iOrigin = m_xTemplate.GetParams().OriginKind;
    // Read at each birth, so new particles follow a moving entity; without an entity the fixed
    // position below is used.
    if (iOrigin == 1 && m_xDesc.pxOrigin) return m_xDesc.pxOrigin->GetPosition();
    if (iOrigin == 2) {
        const VZ_Vector3& a = m_xDesc.vBoxMin;
        const VZ_Vector3& b = m_xDesc.vBoxMax;
        return VZ_Vector3(RandomFloat(a.x, b.x), RandomFloat(a.y, b.y), RandomFloat(a.z, b.z));
    }
    return m_xDesc.vPosition;
}

void VZ_ParticleSystem::Update(float fDt)
{
    if (!(fDt > 0.0f)) return;
    fDt = std::min(fDt, kMaxFrameTime);
    const ParticleSystemParams& prm = m_xTemplate.GetParams();
    const VZ_Environment& env = VZ_Environment::Get();
    VZ_Vector3 vWind;
    env.GetWindDirection(&vWind);
    vWind = vWind * (env.GetWindFraction() * prm.WindScalar);
    const VZ_Vector3 vGravity(0.0f, -9.81f * prm.GravityScalar, 0.0f);
    const bool bFloor = (prm.HeightLimits & 1) != 0, bCeiling = (prm.HeightLimits & 2) != 0;

    for (auto it = m_xLive.begin(); it != m_xLive.end();) {
        VZ_Particle& p = *it;
        p.fAge += fDt;
        // A life that is not positive ends at once (it would divide by nothing).
        if (!(p.fLife > 0.0f) || p.fAge > p.fLife) {
            // The iterator steps on before the splice, since the moved node then belongs to the
            // spare list and the loop would carry on there.
            auto dead = it++;
            m_xSpare.splice(m_xSpare.end(), m_xLive, dead);
            continue;
        }
        const float t = p.fAge / p.fLife;
        // Mass only switches gravity on or off; it doesn't scale either acceleration.
        const VZ_Vector3 vAccel = p.fMass != 0.0f ? vWind + vGravity : vWind;
        p.vVelocity = p.vVelocity + vAccel * fDt;
        p.vPosition = p.vPosition + p.vVelocity * fDt;
        if (bFloor && p.vPosition.y < prm.MinHeight) p.vPosition.y = prm.MinHeight;
        if (bCeiling && p.vPosition.y > prm.MaxHeight) p.vPosition.y = prm.MaxHeight;
        p.fSize = p.fBirthSize + t * p.fDeathSize;
        if (p.fAge >= p.fFadeStart) {
            // A fade over no time (it starts at the end of life) is a step to the death alpha.
            const float fSpan = p.fLife - p.fFadeStart;
            // With life 2, fade start 1.5 and alpha going from 1 to 0, age 1.75 gives f = 0.5 and
            // alpha 0.5.
            const float f = fSpan > 0.0f ? (p.fAge - p.fFadeStart) / fSpan : 1.0f;
            p.fAlpha = p.fBirthAlpha + f * (p.fDeathAlpha - p.fBirthAlpha);
        }
        ++it;
    }
    // Emitting last lets records retired above be reused in this step and leaves newborns at age 0
    // until the next.
    Emit(fDt);
}

void VZ_ParticleSystem::Emit(float fDt)
{
    const ParticleSystemParams& prm = m_xTemplate.GetParams();
    const int iMax = GetMaxParticles();
    const int n = static_cast<int>(m_xLive.size());
    // Returning before time is added means a full system saves up no births to release in a burst
    // later.
    if (n >= iMax) return;
    m_fAccumulator += fDt;
    long long k = iMax;
    if (prm.CreationRate != 0.0f) {
        // 0.05 s gathered at a rate of 0.02 gives two births; a rate of zero skips this, keeps k
        // at the maximum and asks for all the room at once.
        const float f = std::floor(m_fAccumulator / prm.CreationRate);
        k = std::isfinite(f) && f > 0.0f ? static_cast<long long>(std::min(f, static_cast<float>(iMax))) : 0;
    }
    k = std::min<long long>(k, iMax - n);
    if (!prm.Regenerate) k = std::min<long long>(k, static_cast<long long>(iMax) - m_dwAllocated);
    // Returning here keeps the gathered time, so short frames add up until a birth is due.
    if (k <= 0) return;
    for (long long i = 0; i < k; ++i) {
        if (!m_xSpare.empty()) {
            m_xLive.splice(m_xLive.end(), m_xSpare, m_xSpare.begin());
        } else {
            m_xLive.emplace_back();
            ++m_dwAllocated;
        }
        // A reused record still holds its last life, so InitParticle has to set every field.
        InitParticle(m_xLive.back());
    }
    m_fAccumulator = 0.0f;
}

void VZ_ParticleSystem::InitParticle(VZ_Particle& p) const
{
    const ParticleSystemParams& prm = m_xTemplate.GetParams();
    p.vPosition = RandomStartPoint();
    VZ_Vector3 vDirection(Draw(prm.InitDirectionX), Draw(prm.InitDirectionY), Draw(prm.InitDirectionZ));
    vDirection.Normalise();
    p.vVelocity = vDirection * Draw(prm.InitSpeed);
    p.fBirthSize = Draw(prm.BirthSize);
    p.fDeathSize = Draw(prm.DeathSize);
    p.fSize = p.fBirthSize;
    p.fMass = Draw(prm.ParticleMass);
    p.fBirthAlpha = Draw(prm.BirthAlpha);
    p.fDeathAlpha = Draw(prm.DeathAlpha);
    const float r = Draw(prm.ParticleColourRed), g = Draw(prm.ParticleColourGreen), b = Draw(prm.ParticleColourBlue);
    const float s = Draw(prm.ParticleColourScalar);
    p.fRed = std::clamp(r * s, 0.0f, 1.0f);
    p.fGreen = std::clamp(g * s, 0.0f, 1.0f);
    p.fBlue = std::clamp(b * s, 0.0f, 1.0f);
    p.fAlpha = p.fBirthAlpha;
    p.fAge = 0.0f;
    p.fLife = Draw(prm.LifeExpectancy);
    // Needs fLife drawn first: FadeAlpha is a fraction of the life, so 0.75 of 2 s starts the fade
    // at 1.5 s.
    p.fFadeStart = p.fLife * Draw(prm.FadeAlpha);
}

}  // namespace VZR

// VZ_EffectHandleTable: the handle records of an effect with fixed lists of techniques and
// parameters. Ids names them: the enums TechniqueId and ParameterId (each ending in its count,
// kTechniqueCount and kParameterCount) and the tables kTechniqueNames and kParameterNames, the
// effect-file names in enum order. The effect class derives from this over its own base
// (RenderEffect or a subclass), so the ids and the accessors are the effect's own names, and
// fills the records from its GetHandles. Main thread.
#pragma once

#include "render/RenderEffect.h"

namespace VZR {

template <class Base, class Ids> class VZ_EffectHandleTable : public Base, public Ids {
public:
    using TechniqueId = typename Ids::TechniqueId;
    using ParameterId = typename Ids::ParameterId;

    using RenderEffect::GetTechnique;

    RenderEffectParameter& Parameter(ParameterId parameter) { return m_axParameters[parameter]; }
    RenderEffectTechnique& Technique(TechniqueId technique) { return m_axTechniques[technique]; }

    static const char* TechniqueName(TechniqueId technique) { return Ids::kTechniqueNames[technique]; }
    static const char* ParameterName(ParameterId parameter) { return Ids::kParameterNames[parameter]; }

protected:
    ~VZ_EffectHandleTable() = default;

    // Every technique, then every parameter, in enum order.
    void LookUpAllHandles()
    {
        this->LookUpTechniques(Ids::kTechniqueNames, m_axTechniques, Ids::kTechniqueCount);
        this->LookUpParameters(Ids::kParameterNames, m_axParameters, Ids::kParameterCount);
    }

    RenderEffectTechnique m_axTechniques[Ids::kTechniqueCount];
    RenderEffectParameter m_axParameters[Ids::kParameterCount];
};

}  // namespace VZR

// VZ_ParticleTemplateManager: the program's particle-system templates: a built-in default
// template, the templates read from the XML files of "Templates\Particle Systems" at start-up,
// and those a course brings. Placed particle systems find their template here by identifier,
// the ball's effects and the editor by name.
//
// The default template carries the template defaults and one reference that is never given
// back; it is not in the list. List templates are owned here, in the order they were added,
// and deleted only by PurgeUnused or Clear.
//
// Reached through TGlobal<VZ_ParticleTemplateManager>::Get(). Thread: main.
#pragma once

#include <memory>
#include <vector>

#include "VZTypes.h"
#include "course/features/VZ_ParticleSystemTemplate.h"
#include "foundation/TGlobal.h"
#include "foundation/VZ_UniqueID.h"

namespace VZR {

class VZ_ParticleTemplateManager : public TGlobal<VZ_ParticleTemplateManager> {
public:
    VZ_ParticleTemplateManager();
    ~VZ_ParticleTemplateManager();

    // Empties the list, keeps the folder (at most 259 characters) and reads every ".XML" file
    // in it; a file that does not load is logged and skipped. Returns how many loaded.
    int Initialise(const WCHAR* folder);
    void Clear();

    VZ_ParticleSystemTemplate* GetDefault() { return &m_xDefault; }
    const WCHAR* GetFolder() const { return m_szFolder; }
    size_t GetCount() const { return m_xTemplates.size(); }
    VZ_ParticleSystemTemplate* GetTemplate(size_t index) const;
    VZ_ParticleSystemTemplate* Add(std::unique_ptr<VZ_ParticleSystemTemplate> pxTemplate);

    // The first list template with the identifier; else the default when its identifier equals
    // it; else null.
    VZ_ParticleSystemTemplate* FindByID(const VZ_UniqueID& xID);
    // The first list template named so (ignoring the case of A to Z), or null.
    VZ_ParticleSystemTemplate* FindByName(const WCHAR* name) const;
    // Deletes the list templates nobody holds; returns how many went.
    int PurgeUnused();

private:
    VZ_ParticleSystemTemplate m_xDefault;
    std::vector<std::unique_ptr<VZ_ParticleSystemTemplate>> m_xTemplates;
    WCHAR m_szFolder[MAX_PATH] = {};
};

// The template of a placed particle system: the manager's first template with the identifier,
// else its default when the default's identifier is that one, else null. Null without a
// manager.
VZ_ParticleSystemTemplate* FindParticleTemplateByID(VZ_ParticleTemplateManager* pxManager, const VZ_UniqueID& xID);

} // namespace VZR

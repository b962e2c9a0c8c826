// VZ_ParticleTemplateLibrary: the program's particle-system templates: a built-in default
// template, the templates read from the XML files of "Templates\Particle Systems" at start-up,
// and those a course brings. Placed particle systems find their template here by identifier,
// the ball's effects and the editor by name.
//
// The default template carries the template defaults and one reference that is never given
// back; it is not in the list. List templates are owned here, in the order they were added,
// and deleted only by PurgeUnreferencedParticleTemplates or Clear.
//
// Reached through TGlobal<VZ_ParticleTemplateLibrary>::Get(). Thread: main.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "VZTypes.h"
#include "features/VZ_ParticleSystemTemplate.h"
#include "foundation/TGlobal.h"
#include "foundation/VZ_UniqueID.h"

namespace VZR {

class VZ_ParticleTemplateLibrary : public TGlobal<VZ_ParticleTemplateLibrary> {
public:
    VZ_ParticleTemplateLibrary();
    ~VZ_ParticleTemplateLibrary();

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
    int PurgeUnreferencedParticleTemplates();
    // The same over the templates from index first on (those a chooser added; the ones read at
    // start-up stay for the ball's effects, which find them by name).
    int PurgeUnusedFrom(size_t first);
    // How many templates the folder gave at start-up (the first ones of the list).
    size_t GetStartupCount() const { return m_uStartupCount; }

    // The template named so when loaded; else "folder\name.XML" read, copied into the list
    // with its identifier and marked as read from the folder. The name is a bare file name
    // (no separator, drive or "..", under 64 characters); anything else, a missing file or
    // one that does not read gives null.
    VZ_ParticleSystemTemplate* FindOrLoad(const WCHAR* name);
    // What a chooser lists: every list template by name (with the template), then each XML
    // file of the folder that reads and whose identifier no list template has (by its bare
    // file name, no template: FindOrLoad loads it when chosen).
    struct ListEntry {
        std::u16string sName;
        VZ_ParticleSystemTemplate* pxTemplate;
    };
    std::vector<ListEntry> ListForChooser();

private:
    VZ_ParticleSystemTemplate m_xDefault;
    std::vector<std::unique_ptr<VZ_ParticleSystemTemplate>> m_xTemplates;
    WCHAR m_szFolder[MAX_PATH] = {};
    size_t m_uStartupCount = 0;
};

// The template of a placed particle system: the manager's first template with the identifier,
// else its default when the default's identifier is that one, else null. Null without a
// manager.
VZ_ParticleSystemTemplate* FindParticleTemplateByID(VZ_ParticleTemplateLibrary* pxManager, const VZ_UniqueID& xID);

}  // namespace VZR

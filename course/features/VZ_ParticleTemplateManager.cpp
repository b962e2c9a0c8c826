/*
 * Keeps a list of loaded templates beside one built-in default and looks them up by identifier or
 * name. Initialise empties the list and refills it from a folder through Add. Reference counts
 * matter only to PurgeUnused; Clear ignores them.
 */
#include "course/features/VZ_ParticleTemplateManager.h"

#include "foundation/VZ_FileUtils.h"
#include "foundation/VZ_Log.h"
#include "platform/VZPlatformText.h"

namespace VZR {

VZ_ParticleTemplateManager::VZ_ParticleTemplateManager()
{
    // With the null identifier, the default is what FindByID returns for a null ID, unless a list
    // template carries that ID too.
    m_xDefault.SetID(VZ_UniqueID::GetNull());
    m_xDefault.AddRef();
}

VZ_ParticleTemplateManager::~VZ_ParticleTemplateManager() = default;

int VZ_ParticleTemplateManager::Initialise(const WCHAR* folder)
{
    Clear();
    Platform::WideCopy(m_szFolder, MAX_PATH, folder ? folder : u"");
    if (m_szFolder[0] == 0) return 0;
    const int count = CountFiles(m_szFolder, u"XML");
    WCHAR path[MAX_PATH];
    int loaded = 0;
    for (int i = 0; i < count; ++i) {
        // The folder may change after the count was taken, so a file that can no longer be fetched
        // ends the loop.
        if (!GetNthFile(m_szFolder, i, path, u"XML")) break;
        auto pxTemplate = std::make_unique<VZ_ParticleSystemTemplate>();
        if (!pxTemplate->LoadXML(path)) {
            LogMessage(u"   Particle-system template not loaded: %s\n", path);
            continue;
        }
        Add(std::move(pxTemplate));
        ++loaded;
    }
    return loaded;
}

void VZ_ParticleTemplateManager::Clear()
{
    // Destroys the templates even if they are still referenced, so pointers obtained earlier must
    // not be used afterwards.
    m_xTemplates.clear();
}

VZ_ParticleSystemTemplate* VZ_ParticleTemplateManager::GetTemplate(size_t index) const
{
    return index < m_xTemplates.size() ? m_xTemplates[index].get() : nullptr;
}

VZ_ParticleSystemTemplate* VZ_ParticleTemplateManager::Add(std::unique_ptr<VZ_ParticleSystemTemplate> pxTemplate)
{
    if (!pxTemplate) return nullptr;
    m_xTemplates.push_back(std::move(pxTemplate));
    // The pointer survives later growth of the list, because the vector moves only the owning
    // pointers and not the templates.
    return m_xTemplates.back().get();
}

VZ_ParticleSystemTemplate* VZ_ParticleTemplateManager::FindByID(const VZ_UniqueID& xID)
{
    for (const auto& t : m_xTemplates)
        if (t->GetID() == xID) return t.get();
    return m_xDefault.GetID() == xID ? &m_xDefault : nullptr;
}

VZ_ParticleSystemTemplate* VZ_ParticleTemplateManager::FindByName(const WCHAR* name) const
{
    if (!name) return nullptr;
    for (const auto& t : m_xTemplates)
        if (Platform::WideCompareNoCase(t->GetName(), name) == 0) return t.get();
    return nullptr;
}

int VZ_ParticleTemplateManager::PurgeUnused()
{
    const size_t before = m_xTemplates.size();
    // A template that was added but has no reference yet goes as well, so take a reference before
    // purging. The default is outside the list and stays.
    std::erase_if(m_xTemplates, [](const auto& t) { return t->GetRefCount() <= 0; });
    return static_cast<int>(before - m_xTemplates.size());
}

VZ_ParticleSystemTemplate* FindParticleTemplateByID(VZ_ParticleTemplateManager* pxManager, const VZ_UniqueID& xID)
{
    return pxManager ? pxManager->FindByID(xID) : nullptr;
}

} // namespace VZR

/*
 * Loads particle-system templates from a folder's XML files, owns them in one ordered list and
 * hands out raw pointers to them. A start-up pass fills the list; later loads and outside
 * additions go to the end through Add, so searches return the earliest match. Pointers stay valid
 * while the list grows, until a purge or Clear deletes the template. The built-in default lives
 * outside the list, so neither a purge nor a name search meets it.
 */
#include "features/VZ_ParticleTemplateLibrary.h"

#include <algorithm>

#include "foundation/VZ_FileUtils.h"
#include "foundation/VZ_Log.h"
#include "platform/VZPlatformText.h"

namespace VZR {

VZ_ParticleTemplateLibrary::VZ_ParticleTemplateLibrary()
{
    // With the null identifier the default becomes FindByID's answer for a null identifier, unless
    // a list template carries one too.
    m_xDefault.SetID(VZ_UniqueID::GetNull());
    m_xDefault.AddRef();
}

VZ_ParticleTemplateLibrary::~VZ_ParticleTemplateLibrary() = default;

int VZ_ParticleTemplateLibrary::Initialise(const WCHAR* folder)
{
    // The list owns its templates, so pointers handed out before this call dangle afterwards.
    Clear();
    Platform::WideCopy(m_szFolder, MAX_PATH, folder ? folder : u"");
    if (m_szFolder[0] == 0) return 0;
    const int count = CountFiles(m_szFolder, u"XML");
    WCHAR path[MAX_PATH];
    int loaded = 0;
    for (int i = 0; i < count; ++i) {
        if (!GetNthFile(m_szFolder, i, path, u"XML")) break;
        auto pxTemplate = std::make_unique<VZ_ParticleSystemTemplate>();
        if (!pxTemplate->LoadXML(path)) {
            LogMessage(u"   Particle-system template not loaded: %s\n", path);
            continue;
        }
        Add(std::move(pxTemplate));
        ++loaded;
    }
    // The list was emptied above, so this equals the loaded count: five files with one unreadable
    // give 4.
    m_uStartupCount = m_xTemplates.size();
    return loaded;
}

VZ_ParticleSystemTemplate* VZ_ParticleTemplateLibrary::FindOrLoad(const WCHAR* name)
{
    if (name == nullptr || name[0] == 0) return nullptr;
    // A name already in the list is answered here, before the file-name rules below apply.
    if (VZ_ParticleSystemTemplate* pxLoaded = FindByName(name)) return pxLoaded;
    // A bare file name only: it must not lead out of the templates folder.
    const std::u16string sName(name, Platform::WideLengthBounded(name, VZ_BaseTemplate::kNameLength));
    // The measured length stops at kNameLength, so a name that reaches it is refused rather than
    // cut short.
    if (sName.size() >= static_cast<size_t>(VZ_BaseTemplate::kNameLength) || sName == u"." || sName == u".." ||
        sName.find_first_of(u"\\/:") != std::u16string::npos || m_szFolder[0] == 0)
        return nullptr;
    WCHAR path[MAX_PATH];
    if (Platform::FormatWideBuffer(path, MAX_PATH, u"%s\\%s.%s", m_szFolder, sName.c_str(), u"XML") < 0) return nullptr;
    if (!FileExists(path)) return nullptr;
    VZ_ParticleSystemTemplate xRead;
    if (!xRead.LoadXML(path)) return nullptr;
    auto pxTemplate = std::make_unique<VZ_ParticleSystemTemplate>();
    pxTemplate->CopyFrom(xRead);
    // Set explicitly so that FindByID finds the copy under the identifier read from the file.
    pxTemplate->SetID(xRead.GetID());
    pxTemplate->SetLoaded(true);
    return Add(std::move(pxTemplate));
}

std::vector<VZ_ParticleTemplateLibrary::ListEntry> VZ_ParticleTemplateLibrary::ListForChooser()
{
    std::vector<ListEntry> xEntries;
    for (const auto& pxTemplate : m_xTemplates) xEntries.push_back({pxTemplate->GetName(), pxTemplate.get()});
    if (m_szFolder[0] == 0) return xEntries;
    const int count = CountFiles(m_szFolder, u"XML");
    WCHAR path[MAX_PATH];
    for (int i = 0; i < count; ++i) {
        if (!GetNthFile(m_szFolder, i, path, u"XML")) break;
        VZ_ParticleSystemTemplate xRead;
        if (!xRead.LoadXML(path)) continue;
        bool bListed = false;
        // Files are matched by identifier, not by name, so a renamed copy of a listed template is
        // not offered again.
        for (const auto& pxTemplate : m_xTemplates) bListed = bListed || pxTemplate->GetID() == xRead.GetID();
        if (bListed) continue;
        std::u16string sFile(path);
        const size_t uSlash = sFile.find_last_of(u"\\/");
        if (uSlash != std::u16string::npos) sFile.erase(0, uSlash + 1);
        // Only the last dot ends the name: Rain.heavy.XML is listed as Rain.heavy, and FindOrLoad
        // puts the extension back.
        const size_t uDot = sFile.find_last_of(u'.');
        if (uDot != std::u16string::npos) sFile.erase(uDot);
        xEntries.push_back({sFile, nullptr});
    }
    return xEntries;
}

void VZ_ParticleTemplateLibrary::Clear()
{
    m_xTemplates.clear();
    m_uStartupCount = 0;
}

VZ_ParticleSystemTemplate* VZ_ParticleTemplateLibrary::GetTemplate(size_t index) const
{
    return index < m_xTemplates.size() ? m_xTemplates[index].get() : nullptr;
}

// Takes ownership without looking for duplicates; a second template with the same name or
// identifier stays hidden behind the first in the searches.
VZ_ParticleSystemTemplate* VZ_ParticleTemplateLibrary::Add(std::unique_ptr<VZ_ParticleSystemTemplate> pxTemplate)
{
    if (!pxTemplate) return nullptr;
    m_xTemplates.push_back(std::move(pxTemplate));
    return m_xTemplates.back().get();
}

VZ_ParticleSystemTemplate* VZ_ParticleTemplateLibrary::FindByID(const VZ_UniqueID& xID)
{
    for (const auto& t : m_xTemplates)
        if (t->GetID() == xID) return t.get();
    return m_xDefault.GetID() == xID ? &m_xDefault : nullptr;
}

VZ_ParticleSystemTemplate* VZ_ParticleTemplateLibrary::FindByName(const WCHAR* name) const
{
    if (!name) return nullptr;
    for (const auto& t : m_xTemplates)
        if (Platform::WideCompareNoCase(t->GetName(), name) == 0) return t.get();
    return nullptr;
}

int VZ_ParticleTemplateLibrary::PurgeUnreferencedParticleTemplates()
{
    return PurgeUnusedFrom(0);
}

int VZ_ParticleTemplateLibrary::PurgeUnusedFrom(size_t first)
{
    const size_t before = m_xTemplates.size();
    // Keeps begin() + first within the list.
    if (first >= before) return 0;
    // The survivors keep their order, but their indices can shift. With five templates, first = 3
    // and only index 4 unreferenced, one goes and 1 is returned.
    m_xTemplates.erase(std::remove_if(m_xTemplates.begin() + static_cast<std::ptrdiff_t>(first), m_xTemplates.end(),
                                      [](const auto& t) { return t->GetRefCount() <= 0; }),
                       m_xTemplates.end());
    return static_cast<int>(before - m_xTemplates.size());
}

VZ_ParticleSystemTemplate* FindParticleTemplateByID(VZ_ParticleTemplateLibrary* pxManager, const VZ_UniqueID& xID)
{
    return pxManager ? pxManager->FindByID(xID) : nullptr;
}

}  // namespace VZR

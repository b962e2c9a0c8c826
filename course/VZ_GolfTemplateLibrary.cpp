/*
 * Keeps the surface templates in use in one owned list and answers lookups by identifier, by
 * equality or by name, reading an XML file only when a name is not yet in the list. Initialise has
 * to run first: it sets the folder the file lookups use and the default that FindByID falls back
 * on. Lookups return plain pointers and add no reference, so a list template that must survive a
 * purge needs an AddRef from its user or has to be made current.
 */
#include "course/VZ_GolfTemplateLibrary.h"

#include <string>

#include "foundation/VZ_FileUtils.h"
#include "foundation/VZ_Log.h"
#include "foundation/VZ_PathUtils.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_Texture.h"
#include "render/VZ_TextureManager.h"

namespace VZR {

namespace {

// Walks both strings in step and folds only a to z: 'g' (103) meets 'G' (71), while accented
// letters must match exactly. "Tee" against "Tees" ends where the shorter one does, so neither
// pointer passes its terminator. Neither may be null.
bool NamesEqualNoCaseAZ(const WCHAR* a, const WCHAR* b)
{
    auto upper = [](WCHAR c) -> WCHAR { return (c >= u'a' && c <= u'z') ? static_cast<WCHAR>(c - 32) : c; };
    for (;; ++a, ++b) {
        if (upper(*a) != upper(*b)) return false;
        if (*a == 0) return true;
    }
}

// The file's name without folder and extension.
std::u16string BaseName(const WCHAR* path)
{
    WCHAR name[MAX_PATH];
    GetFileNameFromPath(name, path);
    std::u16string base(name);
    // Only the last dot counts: "Semi.Rough.XML" gives "Semi.Rough".
    if (const size_t dot = base.rfind(u'.'); dot != std::u16string::npos) base.resize(dot);
    return base;
}

}  // namespace

VZ_GolfTemplateLibrary::~VZ_GolfTemplateLibrary() = default;

void VZ_GolfTemplateLibrary::Initialise(VZ_GolfTemplate* defaultTemplate, const WCHAR* folder)
{
    // The current template may be a list template about to go.
    m_pCurrent = nullptr;
    // Deletes the templates whatever their reference counts, so no pointer to one may be used
    // afterwards.
    m_xTemplates.clear();
    Platform::WideCopy(m_szFolder, MAX_PATH, folder ? folder : u"");
    m_pDefault = defaultTemplate;
    if (!m_pDefault) return;
    // The defaults come before Resolve because they set the texture path it loads from. The
    // reference keeps a user's Release from being the last, which would give the resources back.
    m_pDefault->SetDefaults();
    m_pDefault->SetID(VZ_UniqueID::GetNull());
    m_pDefault->AddRef();
    m_pDefault->Resolve();
}

void VZ_GolfTemplateLibrary::SetCurrent(VZ_GolfTemplate* golfTemplate)
{
    if (!golfTemplate || golfTemplate == m_pCurrent) return;
    // The new template takes hold before the old one lets go, so a texture both use does not drop
    // to a count of 0 in between.
    golfTemplate->AddRef();
    golfTemplate->Resolve();
    if (m_pCurrent) m_pCurrent->Release();
    m_pCurrent = golfTemplate;
}

VZ_GolfTemplate* VZ_GolfTemplateLibrary::GetTemplate(size_t index) const
{
    return index < m_xTemplates.size() ? m_xTemplates[index].get() : nullptr;
}

VZ_GolfTemplate* VZ_GolfTemplateLibrary::Add(std::unique_ptr<VZ_GolfTemplate> golfTemplate)
{
    if (!golfTemplate) return nullptr;
    // The list holds pointers, so growing it does not move the templates and pointers handed out
    // earlier stay valid.
    m_xTemplates.push_back(std::move(golfTemplate));
    return m_xTemplates.back().get();
}

VZ_GolfTemplate* VZ_GolfTemplateLibrary::FindOrAdd(const VZ_GolfTemplate& t, const WCHAR* name)
{
    for (const auto& existing : m_xTemplates) {
        // Equality ignores the identifier, so callers must refer to the returned template's
        // identifier, not t's.
        if (VZ_GolfTemplate::TemplatesEqual(*existing, t)) return existing.get();
    }
    auto copy = std::make_unique<VZ_GolfTemplate>();
    VZ_GolfTemplate::Assign(*copy, t);
    // Assign also copied the loaded flag, which does not apply to a copy made in memory.
    copy->SetLoaded(false);
    copy->SetName(name);
    return Add(std::move(copy));
}

VZ_GolfTemplate* VZ_GolfTemplateLibrary::FindByID(const VZ_UniqueID& id) const
{
    if (VZ_GolfTemplate* found = FindLoadedByID(id)) return found;
    if (m_pDefault && m_pDefault->GetID() == id) return m_pDefault;
    return nullptr;
}

VZ_GolfTemplate* VZ_GolfTemplateLibrary::FindLoadedByID(const VZ_UniqueID& id) const
{
    // Loading one file twice can put an identifier in the list twice; the earlier template wins.
    for (const auto& t : m_xTemplates) {
        if (t->GetID() == id) return t.get();
    }
    return nullptr;
}

VZ_GolfTemplate* VZ_GolfTemplateLibrary::FindOrLoad(const WCHAR* name)
{
    if (!name) return nullptr;
    for (const auto& t : m_xTemplates) {
        if (NamesEqualNoCaseAZ(t->GetName(), name)) return t.get();
    }
    // Names come from course files and from users: only a plain file name may be joined to
    // the folder, so nothing outside it can be reached.
    WCHAR fileName[MAX_PATH];
    if (!VZ_GolfTemplate::ToTemplateFileName(fileName, MAX_PATH, name)) {
        LogMessage(u"Surface template name \"%s\" is not a file name\n", name);
        return nullptr;
    }
    const std::u16string path = Platform::FormatWide(u"%s\\%s.%s", m_szFolder, fileName, u"XML");
    if (!FileExists(path.c_str())) return nullptr;

    // Reading into a temporary keeps a refused file from leaving a half-filled template in the
    // list.
    VZ_GolfTemplate loaded;
    if (!loaded.LoadXML(path.c_str())) {
        LogMessage(u"Surface template %s refused; the current template stays\n", path.c_str());
        return nullptr;
    }
    auto t = std::make_unique<VZ_GolfTemplate>();
    t->CopyFrom(loaded);
    t->SetID(loaded.GetID());
    t->SetLoaded(true);
    loaded.ReleaseResources();
    return Add(std::move(t));
}

void VZ_GolfTemplateLibrary::FillListBox(const AddRowFunction& addRow) const
{
    if (!addRow) return;
    for (const auto& t : m_xTemplates) addRow(t->GetName(), t.get());

    // One work template for every file, so that values a file leaves out remain from the
    // previous one.
    VZ_GolfTemplate work;
    const int count = CountFiles(m_szFolder, u"XML");
    WCHAR path[MAX_PATH];
    for (int i = 0; i < count; ++i) {
        if (!GetNthFile(m_szFolder, i, path, u"XML")) break;
        if (!work.LoadXML(path) || FindLoadedByID(work.GetID())) continue;
        // The null marks a template not loaded yet; the base name is what FindOrLoad accepts to
        // load it.
        addRow(BaseName(path).c_str(), nullptr);
    }
    work.ReleaseResources();
}

bool VZ_GolfTemplateLibrary::WriteAll(VZ_FileStream* stream) const
{
    bool ok = true;
    // The write stands left of && so that later templates are still written after one has failed.
    for (const auto& t : m_xTemplates) ok = t->WriteChunk(stream) && ok;
    return ok;
}

int PurgeUnreferencedGolfTemplates(VZ_GolfTemplateLibrary& library)
{
    auto& list = library.m_xTemplates;
    const size_t before = list.size();
    // A template just loaded has no reference yet and would go too.
    std::erase_if(list, [](const std::unique_ptr<VZ_GolfTemplate>& t) { return t->GetRefCount() == 0; });
    return static_cast<int>(before - list.size());
}

void ReplaceTextureByName(VZ_Texture*& reference, WCHAR* name)
{
    // A null name acts as an empty one: the held texture is dropped and nothing is loaded.
    const WCHAR* wanted = name != nullptr ? name : u"";
    if (reference != nullptr && Platform::WideCompareNoCase(reference->GetRelativePath(), wanted) == 0) return;
    ReleaseTextureRef(reference);
    VZ_TextureManager* manager = TGlobal<VZ_TextureManager>::Get();
    if (wanted[0] == 0 || manager == nullptr) return;
    constexpr DWORD kFlags =
        VZ_TextureManager::kOneLevel | VZ_TextureManager::kDeviceLimit | VZ_TextureManager::kNoAverageColour;
    reference = manager->GetInFolder(wanted, nullptr, kFlags);
    // name cannot be null here, as an empty wanted has already returned. With the stored path in
    // name, the next call matches the held texture at once.
    if (reference != nullptr) Platform::WideCopy(name, MAX_PATH, reference->GetRelativePath());
}

}  // namespace VZR

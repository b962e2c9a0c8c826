// VZ_GolfTemplateLibrary: the one program-wide collection of surface templates in use: the
// templates of the loaded course, those picked from XML files in the editor, and a built-in
// default template. It resolves identifiers to templates, adds a template only when no equal
// one is present, loads named templates from the XML files of its folder on demand, lists what
// is available for the editor's template chooser, and writes all its templates into a course
// file.
//
// Invariants: the default template (owned by the caller of Initialise, living for the whole
// run) carries the null identifier, one reference that is never released and no active
// variant, and is not in the list. List templates are owned here, kept in the order they were
// added, and deleted only by PurgeUnusedGolfTemplates or when the list is rebuilt.
//
// Reached through TGlobal<VZ_GolfTemplateLibrary>::Get(). Thread: main.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "VZTypes.h"
#include "course/VZ_GolfTemplate.h"
#include "foundation/TGlobal.h"
#include "foundation/VZ_UniqueID.h"

namespace VZR {

class VZ_FileStream;
class VZ_Texture;

class VZ_GolfTemplateLibrary : public TGlobal<VZ_GolfTemplateLibrary> {
public:
    VZ_GolfTemplateLibrary() = default;
    ~VZ_GolfTemplateLibrary();

    // Empties the list (deleting its templates), keeps folder (the data root's
    // "Templates\Golf", at most 259 characters) and makes defaultTemplate the default: its
    // defaults applied, the null identifier, one reference, resolved.
    void Initialise(VZ_GolfTemplate* defaultTemplate, const WCHAR* folder);

    VZ_GolfTemplate* GetDefault() const { return m_pDefault; }
    // The surface template new areas take: the default from start-up until changed. It holds
    // one reference, so a purge never deletes it; null changes nothing.
    void SetCurrent(VZ_GolfTemplate* golfTemplate);
    VZ_GolfTemplate* GetCurrent() const { return m_pCurrent; }
    const WCHAR* GetFolder() const { return m_szFolder; }
    size_t GetCount() const { return m_xTemplates.size(); }
    VZ_GolfTemplate* GetTemplate(size_t index) const;
    // Appends a template (the templates section of a loaded course fills the list so).
    VZ_GolfTemplate* Add(std::unique_ptr<VZ_GolfTemplate> golfTemplate);

    // The first list template equal to t (TemplatesEqual; its name is kept), else a copy of t
    // (every field, identifier included) named name, not marked loaded, appended.
    VZ_GolfTemplate* FindOrAdd(const VZ_GolfTemplate& t, const WCHAR* name);
    // The first list template with the identifier; else the default when its identifier
    // equals it (the null identifier); else null.
    VZ_GolfTemplate* FindByID(const VZ_UniqueID& id) const;
    // The first list template with the identifier, or null; the default is not considered.
    VZ_GolfTemplate* FindLoadedByID(const VZ_UniqueID& id) const;
    // The list template named name (ignoring the case of A to Z), else the one loaded from
    // "<folder>\<name>.XML", appended. The name is reduced to one file-name component before
    // it is joined to the folder. Null when the file is missing or does not load (logged).
    VZ_GolfTemplate* FindOrLoad(const WCHAR* name);

    // The template chooser's rows, in order: one per list template (its name, the template),
    // then one per XML file of the folder that loads and whose identifier no list template
    // carries (the file's base name, null). The UI turns each into a list-box row.
    using AddRowFunction = std::function<void(const WCHAR* text, VZ_GolfTemplate* userData)>;
    void FillListBox(const AddRowFunction& addRow) const;

    // Every list template's TMPL record, in list order; the default is not written. True when
    // every record was written whole.
    bool WriteAll(VZ_FileStream* stream) const;

private:
    friend int PurgeUnusedGolfTemplates(VZ_GolfTemplateLibrary& library);

    VZ_GolfTemplate* m_pDefault = nullptr;
    VZ_GolfTemplate* m_pCurrent = nullptr;
    std::vector<std::unique_ptr<VZ_GolfTemplate>> m_xTemplates;
    WCHAR m_szFolder[MAX_PATH] = {};
};

// Deletes every list template whose reference count is 0; returns how many went.
int PurgeUnusedGolfTemplates(VZ_GolfTemplateLibrary& library);

// A texture reference kept by name (the course's panorama textures, the editor's texture
// fields). Nothing happens when reference holds a texture whose path relative to the textures
// folder is name (ignoring case). Otherwise the held texture loses a count and the reference
// is cleared; for a non-empty name the texture of that name in the textures folder is taken
// (one mip level, the device's size limit, no average colour) and its relative path written
// back into name (MAX_PATH characters). A name that loads nothing leaves the reference null and
// the name as it was.
void ReplaceTextureByName(VZ_Texture*& reference, WCHAR* name);

}  // namespace VZR
